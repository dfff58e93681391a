#include "TDataSetViewLink.h"

#include "TDataSetTableModel.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QTimer>
#include <algorithm>

namespace zdb {

class TDataSetViewLink::TLink : public TDataLink {
public:
    explicit TLink(TDataSetViewLink& owner) : fOwner(owner) {}

protected:
    void ActiveChanged() override { fOwner.ShowCurrent(); }
    void DataSetChanged() override { fOwner.ShowCurrent(); }
    void CurrentChanged() override { fOwner.ShowCurrent(); }

private:
    TDataSetViewLink& fOwner;
};

TDataSetViewLink::TDataSetViewLink(QAbstractItemView* view, TDataSetTableModel* model)
    : QObject(view), fView(view), fModel(model), fLink(std::make_unique<TLink>(*this))
{
    view->setModel(model);
    // The view submits at every row change; here a move of the data set does (a changed record
    // is posted, an untouched new one dropped), and a move made to follow the data set does not.
    QObject::disconnect(view->selectionModel(), SIGNAL(currentRowChanged(QModelIndex, QModelIndex)), model,
        SLOT(submit()));
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex& current) {
            if (!fSyncing && current.isValid())
                RowChosen(current.row());
        });
    fLink->SetDataSource(&model->DataSource());
}

TDataSetViewLink::~TDataSetViewLink() = default;

void TDataSetViewLink::ShowCurrent()
{
    const TDataSet* dataSet = fLink->DataSet();
    if (!fView || !fView->selectionModel() || !dataSet || !dataSet->Active())
        return;
    const int row = dataSet->CurrentRow();
    if (row < 0 || row >= fModel->rowCount())
        return;
    const int column = std::max(fView->currentIndex().column(), 0);
    fSyncing = true;
    fView->selectionModel()->setCurrentIndex(fModel->index(row, column),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    fSyncing = false;
    fView->scrollTo(fModel->index(row, column));
}

void TDataSetViewLink::RowChosen(int row)
{
    TDataSet* dataSet = fLink->DataSet();
    if (!dataSet || !dataSet->Active() || dataSet->CurrentRow() == row)
        return;
    if (!fModel->DataSource().Guard([dataSet, row] { dataSet->GotoRow(row); }))
        QTimer::singleShot(0, this, [this] { ShowCurrent(); }); // after the view has finished moving
}

} // namespace zdb
