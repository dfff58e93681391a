/*
 * Shows the query's column grid in a table widget: grid column n, counted from 1, is table column
 * n-1, and each grid row has a table row. Show rebuilds every item with signals blocked. Caption
 * cells are the only ones that can be editable, and only when the grid is not empty; their edits
 * come out as CaptionEdited. Cell clicks come out as CellClicked, and a header drag is put back on
 * screen and reported as ColumnMoved. Each of these signals gives its column from 1.
 */
#include "TSQLGridView.h"

#include "TSQLGrid.h"
#include "ULang.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>

namespace {

class TCaptionDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* editor = new QLineEdit(parent);
        // Captions accept any text without square brackets or line breaks.
        editor->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^\\[\\]\\r\\n]*")), editor));
        return editor;
    }
};

} // namespace

TSQLGridView::TSQLGridView(QWidget* parent)
    : QTableWidget(TSQLGrid::RowCount, 1, parent)
{
    setObjectName(QStringLiteral("ColumnsGrid"));
    // Only the caption row gets the validating editor.
    setItemDelegateForRow(TSQLGrid::rowCaption, new TCaptionDelegate(this));
    // No double-click trigger; clicks come out as CellClicked from mouseReleaseEvent.
    setEditTriggers(
        QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed); // and a click, below
    setSelectionMode(QAbstractItemView::SingleSelection);
    horizontalHeader()->setSectionsMovable(true);
    const int rowHeight = fontMetrics().height() + 5;
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(rowHeight);
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this, &TSQLGridView::SectionMoved);
    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (item->row() == TSQLGrid::rowCaption)
            emit CaptionEdited(item->column() + 1, item->text());
    });
}

void TSQLGridView::Show(const TSQLGrid& grid)
{
    const QSignalBlocker block(this);
    // Set on every Show, so the labels follow the current language.
    setVerticalHeaderLabels({
        Language.SectionText("TSQLGrid", "resGridTable"),
        Language.SectionText("TSQLGrid", "resGridField"),
        Language.SectionText("TSQLGrid", "resGridFieldAlias"),
        Language.SectionText("TSQLGrid", "resGridShow"),
        Language.SectionText("TSQLGrid", "resGridFunction"),
        Language.SectionText("TSQLGrid", "resGridGroup"),
    });
    // Grid column 0 is not shown: a ColCount of 4 gives three table columns, headed "1" to "3".
    setColumnCount(grid.ColCount() - 1);
    QStringList numbers;
    for (int col = 1; col < grid.ColCount(); ++col) {
        numbers << QString::number(col);
        for (int row = 0; row < TSQLGrid::RowCount; ++row) {
            auto* item = new QTableWidgetItem(grid.Cell(col, row));
            // Cells are read-only by default; a caption becomes editable only when the grid is not
            // empty.
            Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            if (row == TSQLGrid::rowCaption && !grid.IsEmpty())
                flags |= Qt::ItemIsEditable;
            item->setFlags(flags);
            setItem(row, col - 1, item);
        }
        const QFontMetrics metrics = fontMetrics();
        // The wider of the table and field texts plus 13 pixels: 60 and 80 give 93.
        const int wide = std::max(metrics.horizontalAdvance(grid.Cell(col, TSQLGrid::rowTable)),
                             metrics.horizontalAdvance(grid.Cell(col, TSQLGrid::rowField)))
            + 5 + 8;
        setColumnWidth(col - 1, grid.IsEmpty() ? horizontalHeader()->defaultSectionSize() : wide);
    }
    setHorizontalHeaderLabels(numbers);
}

void TSQLGridView::EditCaption(int col)
{
    // col counts from 1. The editor opens only when the cell exists and is an editable caption.
    if (QTableWidgetItem* cell = item(TSQLGrid::rowCaption, col - 1); cell && (cell->flags() & Qt::ItemIsEditable))
        editItem(cell);
}

void TSQLGridView::mouseReleaseEvent(QMouseEvent* event)
{
    // The cell is found before the base handling runs.
    const QModelIndex index = indexAt(event->position().toPoint());
    QTableWidget::mouseReleaseEvent(event);
    // Set for any button, -1 outside the cells; CellClicked goes out for the left button only,
    // with the global position.
    ClickedColumn = index.isValid() ? index.column() + 1 : -1;
    if (index.isValid() && event->button() == Qt::LeftButton)
        emit CellClicked(index.column() + 1, index.row(), event->globalPosition().toPoint());
}

void TSQLGridView::SectionMoved(int, int oldVisual, int newVisual)
{
    // The header shows the query's order: put the section back and move the column itself.
    {
        const QSignalBlocker block(horizontalHeader());
        // Blocked so that putting the section back does not re-enter this method. A drag from
        // visual 0 to 2 is reported as (1, 3).
        horizontalHeader()->moveSection(newVisual, oldVisual);
    }
    emit ColumnMoved(oldVisual + 1, newVisual + 1);
}
