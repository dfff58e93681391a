#include "TDataSetViewLink.h"

#include "Errors.h"
#include "TDataSetTableModel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QScrollBar>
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
    void StateChanged() override
    {
        const TDataSet* dataSet = DataSet();
        if (dataSet && dataSet->State() == TDataSetState::Browse)
            fOwner.CloseEditor(); // posted or cancelled: the cell shows the record
        else if (dataSet
            && (dataSet->State() == TDataSetState::Insert || dataSet->State() == TDataSetState::Edit))
            fOwner.TakeFocus();
    }
    void UpdateRecord() override { fOwner.CommitEditor(); }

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
    // An editor that the reset would hide with the focus in it hands the focus on as a Tab,
    // which moves the current row: it is closed first.
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { CloseEditor(); });
    // The view lays its rows out later; a scroll to a row that came meanwhile lays them out first.
    connect(model, &QAbstractItemModel::modelReset, this, [this] { fLayoutPending = true; });
    connect(model, &QAbstractItemModel::rowsInserted, this, [this] { fLayoutPending = true; });
    connect(view->verticalScrollBar(), &QScrollBar::actionTriggered, this,
        [this] { ScrolledTo(fView->verticalScrollBar()->sliderPosition()); });
    view->installEventFilter(this);
    fLink->SetDataSource(&model->DataSource());
}

TDataSetViewLink::~TDataSetViewLink() = default;

QWidget* TDataSetViewLink::OpenEditor() const
{
    if (!fView)
        return nullptr;
    const QModelIndex current = fView->currentIndex();
    return current.isValid() ? fView->indexWidget(current) : nullptr;
}

void TDataSetViewLink::CommitEditor()
{
    const TDataSet* dataSet = fLink->DataSet();
    QWidget* editor = fCommitting ? nullptr : OpenEditor();
    if (!editor || !dataSet || fModel->DataSetRow(fView->currentIndex().row()) != dataSet->CurrentRow())
        return;
    const int failures = fModel->EditFailures();
    fCommitting = true;
    QMetaObject::invokeMethod(fView, "commitData", Qt::DirectConnection, Q_ARG(QWidget*, editor));
    fCommitting = false;
    if (fModel->EditFailures() != failures)
        throw EAbort(); // shown already: what was typed stays in the editor
}

void TDataSetViewLink::CloseEditor()
{
    if (QWidget* editor = fCommitting ? nullptr : OpenEditor())
        QMetaObject::invokeMethod(fView, "closeEditor", Qt::DirectConnection, Q_ARG(QWidget*, editor),
            Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
}

void TDataSetViewLink::TakeFocus()
{
    if (!fView || !fView->isVisible() || !fView->isEnabled())
        return;
    const QWidget* focus = QApplication::focusWidget();
    if (focus && (focus == fView || fView->isAncestorOf(focus) || focus->window() != fView->window()))
        return;
    fView->setFocus(Qt::OtherFocusReason);
}

void TDataSetViewLink::ShowCurrent()
{
    const TDataSet* dataSet = fLink->DataSet();
    if (!fView || !fView->selectionModel() || !dataSet || !dataSet->Active())
        return;
    const int row = fModel->ModelRow(dataSet->CurrentRow());
    if (row < 0)
        return;
    if (fView->currentIndex().row() != row)
        CloseEditor();
    // the column of the current cell, else the first one shown
    const int column = std::max(fView->currentIndex().isValid() ? fView->currentIndex().column()
                                                                : fView->indexAt(QPoint(1, 1)).column(),
        0);
    fSyncing = true;
    fView->setCurrentIndex(fModel->index(row, column));
    fSyncing = false;
    if (std::exchange(fLayoutPending, false) && fView->isVisible())
        fView->doItemsLayout();
    fView->scrollTo(fModel->index(row, column));
}

void TDataSetViewLink::RowChosen(int row)
{
    TDataSet* dataSet = fLink->DataSet();
    const int target = fModel->DataSetRow(row);
    if (!dataSet || !dataSet->Active() || dataSet->CurrentRow() == target)
        return;
    if (!fModel->DataSource().Guard([dataSet, target] { dataSet->GotoRow(target); }))
        QTimer::singleShot(0, this, [this] { ShowCurrent(); }); // after the view has finished moving
}

int TDataSetViewLink::FetchBefore()
{
    const int added = fModel->FetchBefore();
    if (added > 0) {
        fView->doItemsLayout();
        fLayoutPending = false;
    }
    return added;
}

// At the top of the scroll bar: the rows before come in front, and the same rows stay in sight.
void TDataSetViewLink::ScrolledTo(int position)
{
    QScrollBar* bar = fView->verticalScrollBar();
    if (position > bar->minimum() || !fModel->CanFetchBefore())
        return;
    const int added = FetchBefore();
    const bool perItem = fView->verticalScrollMode() == QAbstractItemView::ScrollPerItem;
    bar->setSliderPosition(position + added * (perItem ? 1 : std::max(1, fView->sizeHintForRow(0))));
}

bool TDataSetViewLink::eventFilter(QObject* watched, QEvent* event)
{
    // The type first: the view's own destruction sends events here once it is a plain widget.
    if (event->type() != QEvent::KeyPress || watched != fView || !fModel->DataSource().DataSet())
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const bool control = key->modifiers().testFlag(Qt::ControlModifier);
    TDataSet* dataSet = fModel->DataSource().DataSet();
    if (control && (key->key() == Qt::Key_End || key->key() == Qt::Key_Home)) {
        const bool last = key->key() == Qt::Key_End;
        if (dataSet->Active())
            fModel->DataSource().Guard([&] { last ? dataSet->Last() : dataSet->First(); });
        return true;
    }
    if ((key->key() == Qt::Key_Up || key->key() == Qt::Key_PageUp) && fModel->CanFetchBefore()) {
        const int rowHeight = std::max(1, fView->sizeHintForRow(0));
        const int top = fView->indexAt(QPoint(1, 1)).row();
        if (fView->currentIndex().row() <= fView->viewport()->height() / rowHeight + 1) {
            const int added = FetchBefore();
            fView->scrollTo(fModel->index(std::max(top, 0) + added, 0), QAbstractItemView::PositionAtTop);
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace zdb
