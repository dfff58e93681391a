#pragma once

#include "TDataSet.h"
#include "TDataSource.h"

#include <QAbstractTableModel>

namespace zdb {

// A grid's view of a data set: one column per field, one row per record (and one for the
// record being inserted). The model holds a run of the data set's rows, read only when the
// view asks for them: it grows by fetchMore at its end and by FetchBefore at its start, and
// follows the current record: a record far from the rows held (the last of a million) starts
// a new run around it, so nothing is counted before the first paint and a jump reads only the
// rows it shows. An edit puts the data set into edit state through its events; submit() posts
// a changed record, revert() cancels. Errors of these operations go to the data source's OnError.
class TDataSetTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int FetchSize = 256;

    enum TRole {
        ValueRole = Qt::UserRole + 1, // the typed value (QVariant of TField::Value)
    };

    explicit TDataSetTableModel(TDataSource& source, QObject* parent = nullptr);
    ~TDataSetTableModel() override;

    TDataSource& DataSource() const { return fSource; }
    TField* FieldOf(int column) const;
    void SetReadOnly(bool readOnly) { fReadOnly = readOnly; }

    // The data set's row shown in a row of the model, and back (-1: not held).
    int DataSetRow(int row) const { return fFirst + row; }
    int ModelRow(int dataSetRow) const;
    // Rows of the data set before the first one held; FetchBefore puts some of them in front.
    bool CanFetchBefore() const { return fFirst > 0; }
    int FetchBefore(); // the rows put in front
    // Edits given to setData that were refused (and reported), counted.
    int EditFailures() const { return fEditFailures; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    bool submit() override;
    void revert() override;

signals:
    void StateChanged(); // of the data set: its state, or whether it is sorting

private:
    class TLink;
    void Reset(bool recentre = false);
    void Follow(int row);
    void GrowTo(int end);
    void RowValuesChanged(int row, const TField* field);
    void ReportLater(const QString& message) const;

    TDataSource& fSource;
    std::unique_ptr<TLink> fLink;
    bool fReadOnly = false;
    int fFirst = 0; // the data set's row in the model's first row
    int fRows = 0;
    bool fEnd = false; // the data set has no row after the model's last
    int fEditFailures = 0;
    mutable bool fReported = false;
};

} // namespace zdb
