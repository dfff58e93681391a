/*
 * Shows the query's criteria as a one-column table whose cells edit through a line edit with a
 * button beside it. The delegate makes each editor. A click on the editor's button commits the
 * text, closes the editor, then raises OnEditButtonClick. Show refills the rows with the grid's
 * signals blocked, so CriterionEdited only comes from edits made in a cell. A drag of a row header
 * is put back on screen and only reported, as CriterionMoved.
 */
#include "TCriteriaGridView.h"

#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>

namespace {

class TExpDelegate : public QStyledItemDelegate {
public:
    explicit TExpDelegate(TCriteriaGridView* grid)
        : QStyledItemDelegate(grid)
        , fGrid(grid)
    {
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        auto* editor = new TExpEdit(parent);
        const int row = index.row();
        // createEditor is const, but commitData and closeEditor are signals emitted on the
        // delegate itself.
        auto* self = const_cast<TExpDelegate*>(this);
        QObject::connect(editor, &TExpEdit::EditButtonClick, fGrid, [self, editor, row] {
            // The typed text first goes to the criterion, and the editor away, then the
            // builder opens on it.
            emit self->commitData(editor);
            emit self->closeEditor(editor);
            // Deferred to the event loop so the editor's close is handled before the builder
            // opens. The row goes out from 1 with column 1, so criterion row 0 is reported as (1,
            // 1).
            QTimer::singleShot(0, self->fGrid, [grid = self->fGrid, row] { emit grid->OnEditButtonClick(1, row + 1); });
        });
        return editor;
    }

private:
    TCriteriaGridView* fGrid;
};

} // namespace

TExpEdit::TExpEdit(QWidget* parent)
    : QLineEdit(parent)
{
    fButton = new QToolButton(this);
    fButton->setObjectName(QStringLiteral("btnExpression"));
    fButton->setText(QStringLiteral("..."));
    fButton->setCursor(Qt::ArrowCursor);
    connect(fButton, &QToolButton::clicked, this, &TExpEdit::EditButtonClick);
    // Keeps the text out of the 22-pixel strip that resizeEvent gives the button.
    setTextMargins(0, 0, 22, 0);
}

void TExpEdit::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    // For a 200-pixel-wide edit, the button covers x 178 to 200 at full height.
    fButton->setGeometry(width() - 22, 0, 22, height());
}

TCriteriaGridView::TCriteriaGridView(QWidget* parent)
    : QTableWidget(1, 1, parent)
{
    setObjectName(QStringLiteral("CriteriaGrid"));
    setItemDelegate(new TExpDelegate(this));
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->hide();
    verticalHeader()->setSectionsMovable(true);
    verticalHeader()->setMinimumWidth(30);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 5);
    setEditTriggers(QAbstractItemView::AllEditTriggers); // a click or a typed key opens the criterion
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(verticalHeader(), &QHeaderView::sectionMoved, this, &TCriteriaGridView::SectionMoved);
    // Show blocks this signal while it sets texts, so only edits made in a cell are reported.
    connect(this, &QTableWidget::itemChanged, this,
        [this](QTableWidgetItem* item) { emit CriterionEdited(item->row(), item->text()); });
}

TCriteriaGridView::~TCriteriaGridView() { hide(); }

void TCriteriaGridView::Show(const QStringList& criteria, const QStringList& labels)
{
    const QSignalBlocker block(this);
    // The current row is kept only if it still exists; with current row 3 and two criteria left,
    // no row is made current.
    const int current = currentRow();
    setRowCount(int(criteria.size()));
    for (int row = 0; row < criteria.size(); ++row) {
        // Existing items are reused and only their text changes; new rows get new items.
        if (QTableWidgetItem* cell = item(row, 0))
            cell->setText(criteria[row]);
        else
            setItem(row, 0, new QTableWidgetItem(criteria[row]));
    }
    setVerticalHeaderLabels(labels);
    if (current >= 0 && current < rowCount())
        setCurrentCell(current, 0);
}

void TCriteriaGridView::EditRow(int row)
{
    if (QTableWidgetItem* cell = item(row, 0)) {
        setFocus(Qt::OtherFocusReason);
        setCurrentItem(cell);
        // Skipped while an editor is already open, so it is not opened a second time.
        if (state() != EditingState)
            editItem(cell);
    }
}

void TCriteriaGridView::SectionMoved(int, int oldVisual, int newVisual)
{
    {
        const QSignalBlocker block(verticalHeader());
        // Blocked so that putting the section back does not raise sectionMoved and re-enter this
        // method. A drag from visual 0 to 2 is reported as (0, 2).
        verticalHeader()->moveSection(newVisual, oldVisual);
    }
    emit CriterionMoved(oldVisual, newVisual);
}
