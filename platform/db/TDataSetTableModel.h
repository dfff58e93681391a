#pragma once

#include "TDataSet.h"
#include "TDataSource.h"

#include <QAbstractTableModel>

namespace zdb {

// A grid's view of a data set: one column per field, one row per record (and one for the
// record being inserted). Rows are read only when the view asks for them: the model holds the
// rows read so far and grows by fetchMore (and to the current record), so nothing is counted
// before the first paint. An edit puts the
// data set into edit state through its events; submit() posts a changed record, revert()
// cancels. Errors of these operations go to the data source's OnError.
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

private:
    class TLink;
    void Reset();
    void GrowTo(int rows);
    void RowValuesChanged(int row, const TField* field);
    void ReportLater(const QString& message) const;

    TDataSource& fSource;
    std::unique_ptr<TLink> fLink;
    bool fReadOnly = false;
    int fRows = 0;
    mutable bool fReported = false;
};

} // namespace zdb
