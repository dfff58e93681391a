#pragma once

#include "Connection.h"
#include "TDataSource.h"
#include "TField.h"
#include "TQueryCursor.h"
#include "TRowSource.h"

#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <exception>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <vector>

namespace zdb {

class TSortedRows;
struct TPlainSelect;

enum class TDataSetState { Inactive, Browse, Edit, Insert };

using TBookmark = std::optional<qint64>;

struct TLocateOptions {
    bool CaseInsensitive = false;
    bool PartialKey = false; // text fields: the value begins with the searched text
};

// Rows of a table or a query with a current record, states and events. A handler of a
// Before event refuses the operation by throwing (EAbort: without a message); the data set
// is then left as it was.
class TDataSet {
public:
    explicit TDataSet(TConnection& connection);
    TDataSet(const TDataSet&) = delete;
    TDataSet& operator=(const TDataSet&) = delete;
    virtual ~TDataSet();

    TConnection& Connection() const { return fConnection; }

    using TEvent = std::function<void(TDataSet&)>;
    TEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose; // AfterOpen: before the controls are told
    TEvent BeforeScroll, AfterScroll;
    TEvent BeforeEdit, AfterEdit, BeforeInsert, AfterInsert, OnNewRecord;
    TEvent BeforePost, AfterPost, BeforeCancel, AfterCancel, BeforeDelete, AfterDelete;
    // Runs in one transaction with the delete of the current record, just before it: what it
    // writes stays only when the delete succeeds, and a throw keeps the record.
    TEvent OnDeleteRecord;

    void Open();
    void Close();
    bool Active() const { return fState != TDataSetState::Inactive; }
    void SetActive(bool active) { active ? Open() : Close(); }
    TDataSetState State() const { return fState; }
    bool CanModify() const;
    void SetReadOnly(bool readOnly) { fReadOnly = readOnly; }

    // Navigation. Bof and Eof tell that a move went past the first or the last record.
    void First();
    void Last();
    void Next();
    void Prior();
    int MoveBy(int distance); // the distance moved
    bool Bof() const { return fBof; }
    bool Eof() const { return fEof; }
    bool IsEmpty() const;
    int RecNo() const; // from 1; 0 without a record
    void SetRecNo(int recNo);
    int RecordCount() const; // records in the cursor, without a record being inserted
    TBookmark Bookmark() const;
    bool BookmarkValid(const TBookmark& bookmark) const;
    void GotoBookmark(const TBookmark& bookmark);
    bool Locate(const QStringList& fields, const QVariantList& values, TLocateOptions options = {});
    QVariant Lookup(const QStringList& keyFields, const QVariantList& keyValues, const QString& resultField) const;

    // Editing. Edit on an empty data set inserts; Post writes the record and keeps the edit
    // state with the values when it fails.
    void Edit();
    void Insert();
    void Append();
    void Post();
    void Cancel();
    void Delete();
    void CheckBrowseMode(); // posts a changed record, cancels an unchanged one
    // The controls write what is being typed into the fields (a grid's open cell editor: a
    // change there puts the data set into edit state). Post and every move do it first.
    void UpdateRecord();
    bool Modified() const { return fModified; }
    void Refresh(); // reads the rows again; the current record stays when it still exists

    // Fields of the open data set.
    int FieldCount() const { return int(fFields.size()); }
    TField& Fields(int index) const { return *fFields.at(index); }
    TField* FindField(const QString& name) const;
    TField& FieldByName(const QString& name) const; // throws when there is none
    QStringList FieldNames() const;

    // Lookup and calculated fields, made again at each open.
    void AddLookupField(const QString& name, const QString& keyField, TDataSet& lookupDataSet,
        const QString& lookupKeyField, const QString& lookupResultField);
    void AddCalculatedField(const QString& name, TFieldKind kind, TCalcFunction calc);

    // A Jet condition (with its own :parameters) on the rows; kept across a reopen.
    void SetFilter(const QString& condition, const QVariantMap& params = {});
    const QString& Filter() const { return fFilter; }
    void SetFiltered(bool filtered);
    bool Filtered() const { return fFiltered; }
    // "[NAME] ASC" or "[NAME] DESC", several joined by commas; empty: the natural order.
    void SetSort(const QString& sort);
    const QString& Sort() const { return fSort; }
    // The rows of a new sort (or of a filter or refresh while sorted) are being made away from
    // the window's thread (TQueryDataSet::SetSortAside); the data set shows the rows it had until
    // they are there. Links hear StateChanged when this starts and ends.
    bool Sorting() const { return bool(fAside); }

    // This data set shows the rows whose detail fields equal the master's fields.
    void SetMasterSource(TDataSource* master, const QStringList& masterFields, const QStringList& detailFields);

    // While disabled, controls hear nothing; enabling tells them that everything changed.
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return fDisableCount > 0; }

    // Rows as a grid shows them: the record being inserted has a row of its own.
    int RowCount() const;
    // Rows read from the first on, so that a grid grows by them instead of reading every row first.
    int FetchedRowCount() const;
    bool AllRowsFetched() const;
    // Reads the rows first.. first + count - 1 as far as there are; returns how many there are.
    int FetchRows(int first, int count);
    int CountAllRows() const;  // the number of records, by one count
    // One row per record to step through, to count them a few at a time (TRowCounter); none
    // when CountAllRows is cheap or knows the number already.
    std::optional<TStatement> CountingSteps() const;
    int CurrentRow() const; // -1 without a record
    TRecord RowRecord(int row) const;
    void GotoRow(int row);
    TRecord CurrentRecord() const;

protected:
    // The rows for the current settings; `where` and `params` hold the filter and the
    // master link, `orderBy` the sort (Jet texts, empty when none).
    virtual std::unique_ptr<TRowSource> OpenSource(const QString& where, const QVariantMap& params,
        const QString& orderBy) = 0;
    // The same rows made away from the window's thread, when this data set does so for a reopen;
    // `ready` is called once they are there. None: OpenSource makes them at once.
    virtual std::unique_ptr<TSortedRows> OpenAside(const QString& where, const QVariantMap& params,
        const QString& orderBy, std::function<void(std::exception_ptr error)> ready);

private:
    friend class TField;
    friend class TDataSource;
    class TMasterLink;
    struct TDerivedDef {
        QString Name;
        TFieldClass Class;
        TFieldKind Kind;
        TLookupDef Lookup;
        TCalcFunction Calc;
    };

    void CheckActive() const;
    void CheckEditing() const;
    void CheckCanModify() const;
    void Fire(const TEvent& event);
    void Notify(TDataSource::TEvent event, const TField* field = nullptr);
    void OpenCursor();
    void CreateFields();
    void ClearBuffer();
    void Reposition(int pos);
    void BeginInsert(bool append);
    void MasterChanged();
    QString WhereText(QVariantMap& params) const;
    QString OrderText() const;
    void Reopen(bool keepRecord);
    void Adopt(std::unique_ptr<TRowSource> source, bool keepRecord);
    void AsideReady(bool keepRecord, std::exception_ptr error);
    bool Matches(const TRecord& record, const std::vector<TField*>& fields, const std::vector<QVariant>& values,
        TLocateOptions options) const;
    int Find(const QStringList& fields, const QVariantList& values, TLocateOptions options) const;
    const QVariant* CurrentStorage() const;
    void SetStorage(TField& field, const QVariant& stored);
    void AddSource(TDataSource* source);
    void RemoveSource(TDataSource* source);

    TConnection& fConnection;
    std::unique_ptr<TRowSource> fSource;
    std::vector<std::unique_ptr<TField>> fFields;
    std::list<TDerivedDef> fDerived;
    TDataSetState fState = TDataSetState::Inactive;
    bool fReadOnly = false;

    int fPos = -1; // current position in the cursor
    bool fBof = true;
    bool fEof = true;
    const QVariant* fCurrent = nullptr; // the current row, held by the cursor
    std::vector<QVariant> fBuffer;  // the record being edited or inserted
    std::vector<QVariant> fOld;
    std::vector<bool> fAssigned;
    bool fModified = false;
    int fInsertPos = -1;

    QString fFilter;
    QVariantMap fFilterParams;
    bool fFiltered = false;
    QString fSort;
    QString fSourceSort; // the order of the rows held
    std::unique_ptr<TSortedRows> fAside;

    std::unique_ptr<TMasterLink> fMasterLink;
    QStringList fMasterFields, fDetailFields;
    QVariantList fMasterValues;

    std::vector<TDataSource*> fSources;
    int fDisableCount = 0;
    bool fSuppressed = false;
};

// A table opened by name: every column, updatable.
class TTableDataSet : public TDataSet {
public:
    using TDataSet::TDataSet;
    void SetTableName(const QString& name);
    const QString& TableName() const { return fTableName; }

protected:
    std::unique_ptr<TRowSource> OpenSource(const QString& where, const QVariantMap& params,
        const QString& orderBy) override;

private:
    QString fTableName;
};

// A query with :named parameters: read-only, except a plain select of one table.
class TQueryDataSet : public TDataSet {
public:
    using TDataSet::TDataSet;
    ~TQueryDataSet() override;
    void SetSQL(const QString& sql);
    const QString& SQL() const { return fSQL; }
    QStringList ParamNames() const; // as the text writes them
    void SetParamValue(const QString& name, const QVariant& value);
    QVariant ParamValue(const QString& name) const;
    const QVariantMap& ParamValues() const { return fParams; }
    void ClearParams() { fParams.clear(); }
    // A sort of its own, set once the data set is open, is made away from the window's thread
    // (Sorting), by a second connection when one can read the file; a query of one table sorts
    // at once.
    void SetSortAside(bool aside) { fSortAside = aside; }

protected:
    std::unique_ptr<TRowSource> OpenSource(const QString& where, const QVariantMap& params,
        const QString& orderBy) override;
    std::unique_ptr<TSortedRows> OpenAside(const QString& where, const QVariantMap& params,
        const QString& orderBy, std::function<void(std::exception_ptr error)> ready) override;

private:
    std::optional<TPlainSelect> PlainTable() const; // a select of one table of the file
    TQueryText QueryText(const QString& where, const QVariantMap& params, const QString& orderBy) const;

    QString fSQL;
    QVariantMap fParams;
    bool fSortAside = false;
};

// Columns of a table as the data layer sees them; throws when there is no such table.
QList<TSourceColumn> TableColumns(TConnection& connection, const QString& table);

} // namespace zdb
