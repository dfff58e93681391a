/*
 * Shows a data set's rows to Qt views as a table model that holds one run of rows, starting at
 * data-set row fFirst and fRows long, so a large cursor is never read in full. A TLink attached to
 * the data source turns data-set events into model changes. Opening, closing or a changed data set
 * rebuilds the run with Reset. A move keeps the current record inside the run with Follow.
 * Scrolling grows the run through fetchMore and GrowTo. Cell edits go through the source's Guard,
 * and read errors are reported once, later, through the source's HandleError.
 */
#include "TDataSetTableModel.h"

#include "Errors.h"

#include <QTimer>
#include <algorithm>

namespace zdb {

// Forwards link events to the model; every callback checks the data set again because the link may
// have none.
class TDataSetTableModel::TLink : public TDataLink {
public:
    explicit TLink(TDataSetTableModel& model) : fModel(model) {}

protected:
    void ActiveChanged() override { fModel.Reset(); }
    void DataSetChanged() override { fModel.Reset(); }
    // Only a record outside the run changes the model's rows; one inside needs nothing here.
    void CurrentChanged() override
    {
        if (const TDataSet* dataSet = DataSet())
            fModel.Follow(dataSet->CurrentRow());
    }
    void RecordChanged(const TField* field) override
    {
        if (const TDataSet* dataSet = DataSet())
            fModel.RowValuesChanged(dataSet->CurrentRow(), field);
    }
    // Re-emitted as the model's own signal so views can react to a change in the edit state or in
    // Sorting.
    void StateChanged() override { emit fModel.StateChanged(); }

private:
    TDataSetTableModel& fModel;
};

TDataSetTableModel::TDataSetTableModel(TDataSource& source, QObject* parent)
    : QAbstractTableModel(parent), fSource(source), fLink(std::make_unique<TLink>(*this))
{
    fLink->SetDataSource(&source);
}

TDataSetTableModel::~TDataSetTableModel() = default;

// The run of rows starts where it did, or around the current record when it lies beyond reach;
// it holds what it held, the current record and the rows the data set has read from the run's start.
void TDataSetTableModel::Reset(bool recentre)
{
    beginResetModel();
    fReported = false;
    TDataSet* dataSet = fLink->DataSet();
    const int current = dataSet ? dataSet->CurrentRow() : -1;
    // No current record or an inactive data set always starts the run again. So does a current
    // record more than one FetchSize past the run's end, which GrowTo would not reach.
    if (current < 0 || !dataSet->Active())
        recentre = true;
    else if (current < fFirst || current >= fFirst + fRows + FetchSize)
        recentre = true;
    if (recentre) {
        // With a FetchSize of 50, say, current row 1000 gives fFirst 975, so rows above the record
        // are in the run too. Current row 30 gives 0.
        fFirst = current < FetchSize ? 0 : current - FetchSize / 2;
        // Zeroed so the old length does not count in `wanted` for the new start.
        fRows = 0;
    }
    fEnd = false;
    int rows = 0;
    if (dataSet && dataSet->Active()) {
        const int wanted
            = std::max({ FetchSize, fRows, current + 1 - fFirst, dataSet->FetchedRowCount() - fFirst });
        try {
            rows = dataSet->FetchRows(fFirst, wanted);
        } catch (const std::exception& e) {
            ReportLater(ExceptionMessage(e));
        }
        // A short read means the cursor has ended, so canFetchMore stops asking. After a throw,
        // rows is 0 and the run is empty.
        fEnd = rows < wanted;
    }
    fRows = rows;
    endResetModel();
}

// The current record is in the model: the run grows to it, or starts again around it.
void TDataSetTableModel::Follow(int row)
{
    if (row < 0 || (row >= fFirst && row < fFirst + fRows))
        return;
    // Within one FetchSize after the run, the run grows forward. Within one FetchSize before it,
    // rows are prepended until the record is in. Anything farther rebuilds the run around the
    // record.
    if (row >= fFirst + fRows && row < fFirst + fRows + FetchSize)
        GrowTo(row + 1);
    else if (row < fFirst && row >= fFirst - FetchSize) {
        // FetchBefore returns 0 once fFirst is 0, which ends the loop.
        while (row < fFirst && FetchBefore() > 0) { }
    } else
        Reset(true);
}

void TDataSetTableModel::GrowTo(int end)
{
    TDataSet* dataSet = fLink->DataSet();
    const int from = fFirst + fRows;
    if (!dataSet || end <= from)
        return;
    int rows = 0;
    try {
        rows = dataSet->FetchRows(from, end - from);
    } catch (const std::exception& e) {
        ReportLater(ExceptionMessage(e));
    }
    // A read shorter than asked marks the end even when some rows came. After a throw nothing is
    // inserted.
    if (rows < end - from)
        fEnd = true;
    if (rows <= 0)
        return;
    // Model rows are relative to fFirst, so the new rows sit after the current fRows.
    beginInsertRows(QModelIndex(), fRows, fRows + rows - 1);
    fRows += rows;
    endInsertRows();
}

// Moves the start back by up to FetchSize rows without calling FetchRows. It returns how many rows
// were added, 0 at the top.
int TDataSetTableModel::FetchBefore()
{
    const int rows = std::min(fFirst, int(FetchSize));
    if (rows <= 0)
        return 0;
    beginInsertRows(QModelIndex(), 0, rows - 1);
    fFirst -= rows;
    fRows += rows;
    endInsertRows();
    return rows;
}

// Returns -1 for a data-set row outside the run, so callers can ignore changes to rows the view
// does not hold.
int TDataSetTableModel::ModelRow(int dataSetRow) const
{
    const int row = dataSetRow - fFirst;
    return row >= 0 && row < fRows ? row : -1;
}

bool TDataSetTableModel::canFetchMore(const QModelIndex& parent) const
{
    const TDataSet* dataSet = fLink->DataSet();
    return !parent.isValid() && dataSet && dataSet->Active() && !fEnd;
}

void TDataSetTableModel::fetchMore(const QModelIndex& parent)
{
    if (!parent.isValid())
        GrowTo(fFirst + fRows + FetchSize);
}

void TDataSetTableModel::RowValuesChanged(int dataSetRow, const TField* field)
{
    const int row = ModelRow(dataSetRow);
    if (row < 0)
        return;
    // A null field means the whole record changed, so every column is repainted. With no columns,
    // last is -1 and nothing is emitted.
    const int first = field ? field->Index() : 0;
    const int last = field ? field->Index() : columnCount() - 1;
    if (last >= 0)
        emit dataChanged(index(row, first), index(row, last));
}

void TDataSetTableModel::ReportLater(const QString& message) const
{
    if (fReported)
        return;
    // Posting with a zero timer shows the error after the current model call returns, not inside
    // painting. The `this` context drops the call if the model is gone.
    fReported = true; // once until the rows change: a grid repaints often
    TDataSource* source = &fSource;
    QTimer::singleShot(0, this, [source, message] { source->HandleError(EZidoError(message)); });
}

TField* TDataSetTableModel::FieldOf(int column) const
{
    const TDataSet* dataSet = fLink->DataSet();
    if (!dataSet || !dataSet->Active() || column < 0 || column >= dataSet->FieldCount())
        return nullptr;
    return &dataSet->Fields(column);
}

int TDataSetTableModel::rowCount(const QModelIndex& parent) const
{
    const TDataSet* dataSet = fLink->DataSet();
    if (parent.isValid() || !dataSet || !dataSet->Active())
        return 0;
    return fRows;
}

int TDataSetTableModel::columnCount(const QModelIndex& parent) const
{
    const TDataSet* dataSet = fLink->DataSet();
    if (parent.isValid() || !dataSet || !dataSet->Active())
        return 0;
    return dataSet->FieldCount();
}

QVariant TDataSetTableModel::data(const QModelIndex& index, int role) const
{
    const TField* field = FieldOf(index.column());
    if (!field || !index.isValid())
        return QVariant();
    try {
        const TRecord record = field->DataSet().RowRecord(DataSetRow(index.row()));
        switch (role) {
        case Qt::DisplayRole:
            // Boolean cells show a check box through CheckStateRole instead of text.
            if (field->Kind() == TFieldKind::Boolean)
                return QVariant();
            return field->DisplayTextOf(record);
        case Qt::EditRole:
            // Editors get the plain text, not the display text, so setData compares like with
            // like.
            return field->TextOf(record);
        case Qt::CheckStateRole:
            if (field->Kind() != TFieldKind::Boolean)
                return QVariant();
            return field->ValueOf(record).toBool() ? Qt::Checked : Qt::Unchecked;
        case Qt::TextAlignmentRole:
            if (IsNumericKind(field->Kind()))
                return int(Qt::AlignRight | Qt::AlignVCenter);
            return QVariant();
        case ValueRole:
            return field->ValueOf(record);
        default:
            return QVariant();
        }
    } catch (const std::exception& e) {
        ReportLater(ExceptionMessage(e));
    }
    return QVariant();
}

QVariant TDataSetTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        if (const TField* field = FieldOf(section))
            return field->DisplayLabel();
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return DataSetRow(section) + 1; // the record's number
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags TDataSetTableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    const TField* field = FieldOf(index.column());
    // Blob, read-only and unmodifiable fields get no edit flags, so views never call setData for
    // them.
    if (!field || fReadOnly || field->ReadOnly() || !field->DataSet().CanModify() || field->IsBlob())
        return flags;
    if (field->Kind() == TFieldKind::Boolean)
        return flags | Qt::ItemIsUserCheckable;
    return flags | Qt::ItemIsEditable;
}

// A value equal to the cell's changes nothing: an editor closed untouched leaves the record as it was.
bool TDataSetTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    TField* field = FieldOf(index.column());
    if (!field || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
        return false;
    if (role != Qt::EditRole && !(role == Qt::CheckStateRole && field->Kind() == TFieldKind::Boolean))
        return false;
    // Compares with the same role's current data, text for EditRole and Qt::Checked or
    // Qt::Unchecked for check boxes.
    if (value == data(index, role))
        return true;
    const int column = field->Index();
    const int row = DataSetRow(index.row());
    const bool done = fSource.Guard([&] {
        TDataSet& dataSet = field->DataSet();
        // Moving first lets the data set finish the record it was on. Edit on an empty data set
        // inserts instead.
        dataSet.GotoRow(row);
        dataSet.Edit();
        TField& target = dataSet.Fields(column); // fields stay, but look again after the moves
        if (role == Qt::CheckStateRole)
            target.SetValue(value.toInt() == Qt::Checked);
        else
            target.SetValue(value);
    });
    // fEditFailures counts the edits that Guard reported as not done.
    fEditFailures += done ? 0 : 1;
    return done;
}

bool TDataSetTableModel::submit()
{
    TDataSet* dataSet = fLink->DataSet();
    // Nothing changed counts as submitted, so a view's submit on a row change posts only a
    // modified record.
    if (!dataSet || !dataSet->Active() || !dataSet->Modified())
        return true;
    return fSource.Guard([dataSet] { dataSet->Post(); });
}

void TDataSetTableModel::revert()
{
    TDataSet* dataSet = fLink->DataSet();
    if (dataSet && dataSet->Active())
        fSource.Guard([dataSet] { dataSet->Cancel(); });
}

} // namespace zdb
