#pragma once

#include <exception>
#include <functional>
#include <vector>

namespace zdb {

class TDataSet;
class TDataSource;
class TField;

// Something that follows a data set through a data source: a grid model, a bound control,
// a detail data set. The data set tells its links what changed.
class TDataLink {
public:
    TDataLink() = default;
    TDataLink(const TDataLink&) = delete;
    TDataLink& operator=(const TDataLink&) = delete;
    virtual ~TDataLink();

    void SetDataSource(TDataSource* source);
    TDataSource* DataSource() const { return fSource; }
    TDataSet* DataSet() const;
    bool Active() const; // linked to an open data set

protected:
    friend class TDataSource;
    // Controls hear nothing while their data set disables controls; other links always do.
    virtual bool IsControl() const { return true; }
    virtual void ActiveChanged() {}
    virtual void DataSetChanged() {}             // rows, their order or count may have changed
    virtual void CurrentChanged() {}             // another record became current
    virtual void RecordChanged(const TField*) {} // a value of the current record; null: any
    virtual void StateChanged() {}
    virtual void UpdateRecord() {}               // write what is being typed into the fields

private:
    TDataSource* fSource = nullptr;
};

// Between a data set and what shows it. Also the one place where controls hand the errors
// of the data set operations they start (a refused edit, a failed post...).
class TDataSource {
public:
    explicit TDataSource(TDataSet* dataSet = nullptr);
    TDataSource(const TDataSource&) = delete;
    TDataSource& operator=(const TDataSource&) = delete;
    ~TDataSource();

    TDataSet* DataSet() const { return fDataSet; }
    void SetDataSet(TDataSet* dataSet);

    // The current record moved or one of its values changed (field: that one; null: any).
    std::function<void(TDataSource&, const TField* field)> OnDataChange;
    std::function<void(TDataSource&)> OnStateChange;
    // Receives every error of an operation started through Guard; EAbort never arrives.
    std::function<void(const std::exception&)> OnError;
    // Whether controls may start a change of the record shown (none: they may); a record being
    // edited or inserted may always be typed into. Controls that may not are read-only.
    std::function<bool()> MayEdit;

    // Runs the action; an exception goes to OnError instead of the caller. True on success.
    bool Guard(const std::function<void()>& action);
    void HandleError(const std::exception& error);

private:
    friend class TDataSet;
    friend class TDataLink;
    enum class TEvent { ActiveChanged, DataSetChanged, CurrentChanged, RecordChanged, StateChanged, UpdateRecord };
    void Notify(TEvent event, const TField* field, bool controlsDisabled);
    void AddLink(TDataLink* link);
    void RemoveLink(TDataLink* link);

    TDataSet* fDataSet = nullptr;
    std::vector<TDataLink*> fLinks;
};

} // namespace zdb
