#include "TDataSetTableModel.h"

#include "Errors.h"

#include <QTimer>
#include <algorithm>

namespace zdb {

class TDataSetTableModel::TLink : public TDataLink {
public:
    explicit TLink(TDataSetTableModel& model) : fModel(model) {}

protected:
    void ActiveChanged() override { fModel.Reset(); }
    void DataSetChanged() override { fModel.Reset(); }
    void CurrentChanged() override
    {
        if (const TDataSet* dataSet = DataSet())
            fModel.GrowTo(dataSet->CurrentRow() + 1);
    }
    void RecordChanged(const TField* field) override
    {
        if (const TDataSet* dataSet = DataSet())
            fModel.RowValuesChanged(dataSet->CurrentRow(), field);
    }

private:
    TDataSetTableModel& fModel;
};

TDataSetTableModel::TDataSetTableModel(TDataSource& source, QObject* parent)
    : QAbstractTableModel(parent), fSource(source), fLink(std::make_unique<TLink>(*this))
{
    fLink->SetDataSource(&source);
}

TDataSetTableModel::~TDataSetTableModel() = default;

void TDataSetTableModel::Reset()
{
    beginResetModel();
    fReported = false;
    const TDataSet* dataSet = fLink->DataSet();
    fRows = dataSet ? std::max(dataSet->FetchedRowCount(), dataSet->CurrentRow() + 1) : 0;
    endResetModel();
}

void TDataSetTableModel::GrowTo(int rows)
{
    if (rows <= fRows)
        return;
    beginInsertRows(QModelIndex(), fRows, rows - 1);
    fRows = rows;
    endInsertRows();
}

bool TDataSetTableModel::canFetchMore(const QModelIndex& parent) const
{
    const TDataSet* dataSet = fLink->DataSet();
    return !parent.isValid() && dataSet && dataSet->Active()
        && (!dataSet->AllRowsFetched() || dataSet->FetchedRowCount() > fRows);
}

void TDataSetTableModel::fetchMore(const QModelIndex& parent)
{
    TDataSet* dataSet = fLink->DataSet();
    if (parent.isValid() || !dataSet)
        return;
    try {
        dataSet->FetchRows(fRows + FetchSize);
        GrowTo(dataSet->FetchedRowCount());
    } catch (const std::exception& e) {
        ReportLater(ExceptionMessage(e));
    }
}

void TDataSetTableModel::RowValuesChanged(int row, const TField* field)
{
    if (row < 0 || row >= rowCount())
        return;
    const int first = field ? field->Index() : 0;
    const int last = field ? field->Index() : columnCount() - 1;
    if (last >= 0)
        emit dataChanged(index(row, first), index(row, last));
}

void TDataSetTableModel::ReportLater(const QString& message) const
{
    if (fReported)
        return;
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
        const TRecord record = field->DataSet().RowRecord(index.row());
        switch (role) {
        case Qt::DisplayRole:
            if (field->Kind() == TFieldKind::Boolean)
                return QVariant();
            return field->DisplayTextOf(record);
        case Qt::EditRole:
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
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags TDataSetTableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    const TField* field = FieldOf(index.column());
    if (!field || fReadOnly || field->ReadOnly() || !field->DataSet().CanModify() || field->IsBlob())
        return flags;
    if (field->Kind() == TFieldKind::Boolean)
        return flags | Qt::ItemIsUserCheckable;
    return flags | Qt::ItemIsEditable;
}

bool TDataSetTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    TField* field = FieldOf(index.column());
    if (!field || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
        return false;
    if (role != Qt::EditRole && !(role == Qt::CheckStateRole && field->Kind() == TFieldKind::Boolean))
        return false;
    const QString name = field->FieldName();
    return fSource.Guard([&] {
        TDataSet& dataSet = field->DataSet();
        dataSet.GotoRow(index.row());
        dataSet.Edit();
        TField& target = dataSet.FieldByName(name); // fields stay, but look again after the moves
        if (role == Qt::CheckStateRole)
            target.SetValue(value.toInt() == Qt::Checked);
        else
            target.SetValue(value);
    });
}

bool TDataSetTableModel::submit()
{
    TDataSet* dataSet = fLink->DataSet();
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
