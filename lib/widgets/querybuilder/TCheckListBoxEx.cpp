/*
 * Builds one table window of the query diagram: a raised frame with a caption bar and close box, a
 * checkable field list below it and a size grip in its corner. A field is dragged out of one list
 * as custom MIME data holding its window's alias and row, and the target list asks its CanDrop and
 * Drop callbacks, which the owner sets, whether to link the two fields. Moving, resizing or
 * scrolling the window all emit OnMoved so the owner can redraw the links. A user's tick becomes
 * OnItemCheck, while AddItem and SetChecked block the list's signals so that changes made from
 * code are not reported back.
 */
#include "TCheckListBoxEx.h"

#include "TQueryTable.h"

#include <QDrag>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSizeGrip>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

// The only format these lists write and accept; a drag with any other data is refused on entry.
const QString FieldMime = QStringLiteral("application/x-zidoruvi-query-field");

// Linked items in bold, the selection in teal, long texts cut with an ellipsis and shown
// whole in a tip.
class TFieldDelegate : public QStyledItemDelegate {
public:
    explicit TFieldDelegate(TFieldList* list)
        : QStyledItemDelegate(list)
        , fList(list)
    {
    }

    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // value() gives false for a row beyond Linked, so such a row is drawn in normal weight.
        option->font.setBold(fList->Linked.value(index.row()));
        option->textElideMode = Qt::ElideRight;
        option->palette.setColor(QPalette::Highlight, QColor(Qt::darkCyan));
    }

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
        const QModelIndex& index) override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        // Room for the text is the item width less 2 px, the check box and 8 px: a 120 px item
        // with a 13 px box leaves 97 px. A tip is shown only when the text needs more than that.
        const int room = option.rect.width() - 2 - view->style()->pixelMetric(QStyle::PM_IndicatorWidth) - 8;
        if (QFontMetrics(opt.font).horizontalAdvance(opt.text) <= room)
            return false;
        // The tip lasts 2500 ms and closes when the cursor leaves the item's rectangle.
        QToolTip::showText(event->globalPos(), opt.text, view, option.rect, 2500);
        return true;
    }

private:
    TFieldList* fList;
};

} // namespace

TFieldList::TFieldList(QWidget* parent)
    : QListWidget(parent)
{
    setItemDelegate(new TFieldDelegate(this));
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::CopyAction); // a move would take the item from its window
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

QStringList TFieldList::mimeTypes() const { return { FieldMime }; }

QMimeData* TFieldList::mimeData(const QList<QListWidgetItem*>& items) const
{
    auto* data = new QMimeData;
    if (!items.isEmpty())
        data->setData(FieldMime, (Alias + u'\n' + QString::number(row(items.first()))).toUtf8());
    return data;
}

bool TFieldList::Accepts(QDropEvent* event, int& sourceItem, QString& sourceAlias, int& item) const
{
    if (!event->mimeData()->hasFormat(FieldMime))
        return false;
    const QString text = QString::fromUtf8(event->mimeData()->data(FieldMime));
    sourceAlias = text.section(u'\n', 0, 0);
    // section(1) takes all the text after the first newline; toInt gives 0 when that is not a
    // number.
    sourceItem = text.section(u'\n', 1).toInt();
    // Over empty space below the items indexAt gives row -1, and the drop is refused.
    item = indexAt(event->position().toPoint()).row();
    // A list with no CanDrop set refuses every drop.
    return item >= 0 && CanDrop && CanDrop(sourceAlias, sourceItem, item);
}

void TFieldList::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasFormat(FieldMime))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TFieldList::dragMoveEvent(QDragMoveEvent* event)
{
    int sourceItem = -1, item = -1;
    QString sourceAlias;
    if (Accepts(event, sourceItem, sourceAlias, item)) {
        // The current row follows the drag, so the target field is shown.
        setCurrentRow(item);
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void TFieldList::dropEvent(QDropEvent* event)
{
    int sourceItem = -1, item = -1;
    QString sourceAlias;
    if (Accepts(event, sourceItem, sourceAlias, item) && Drop) {
        // A copy leaves the source item in its own window.
        event->setDropAction(Qt::CopyAction);
        event->accept();
        Drop(sourceAlias, sourceItem, item);
    } else {
        event->ignore();
    }
}

TCheckListBoxEx::TCheckListBoxEx(QWidget* parent)
    : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);

    auto* bar = new QWidget(this);
    // The bar is 2 px shorter than TableFrameHeight, which fits it into the frame's 1 px margins;
    // a press in the top TableFrameHeight pixels starts a drag.
    bar->setFixedHeight(TableFrameHeight - 2);
    bar->setAutoFillBackground(true);
    QPalette barColours = bar->palette();
    barColours.setColor(QPalette::Window, barColours.color(QPalette::Highlight));
    barColours.setColor(QPalette::WindowText, barColours.color(QPalette::HighlightedText));
    bar->setPalette(barColours);
    bar->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(4, 0, 1, 0);
    barLayout->setSpacing(2);
    fCaption = new QLabel(bar);
    // Presses on the caption pass through to the frame below it, which starts the drag.
    fCaption->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont bold = fCaption->font();
    bold.setBold(true);
    fCaption->setFont(bold);
    barLayout->addWidget(fCaption, 1);
    auto* close = new QToolButton(bar);
    close->setObjectName(QStringLiteral("btnClose"));
    close->setAutoRaise(true);
    close->setFixedSize(TableFrameHeight - 4, TableFrameHeight - 4);
    close->setText(QStringLiteral("\u00d7"));
    barLayout->addWidget(close);
    connect(close, &QToolButton::clicked, this, &TCheckListBoxEx::OnCloseTable);
    layout->addWidget(bar);

    fList = new TFieldList(this);
    fList->setFrameShape(QFrame::NoFrame);
    layout->addWidget(fList, 1);
    auto* grip = new QSizeGrip(this);
    grip->setFixedSize(10, 10);
    // The grip is not in the layout; resizeEvent places it and raise keeps it above the list.
    grip->raise();
    connect(fList, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        emit OnItemCheck(fList->row(item), item->checkState() == Qt::Checked);
    });
    // Scrolling moves the field rows, and with them the ends of the links, so it is reported as a
    // move.
    connect(fList->verticalScrollBar(), &QScrollBar::valueChanged, this, &TCheckListBoxEx::OnMoved);
    setMinimumSize(80, 60);
    resize(TableWindowWidth, TableWindowHeight);
}

void TCheckListBoxEx::SetTableName(const QString& name)
{
    TableName = name;
    // The alias starts as the table name; call SetAlias after this to give the window another one.
    SetAlias(name);
}

void TCheckListBoxEx::SetAlias(const QString& alias)
{
    Alias = alias;
    fList->Alias = alias;
    fCaption->setText(TableCaption(TableName, alias));
}

void TCheckListBoxEx::AddItem(const QString& text)
{
    auto* item = new QListWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled
        | Qt::ItemIsDropEnabled);
    item->setCheckState(Qt::Unchecked);
    // Each row is 15 px high.
    item->setSizeHint(QSize(0, 13 + 2));
    // Adding the unchecked item does not emit itemChanged, so no OnItemCheck is sent.
    const QSignalBlocker block(fList);
    fList->addItem(item);
    // Linked is kept as long as the item list.
    fList->Linked.resize(fList->count());
}

void TCheckListBoxEx::SetChecked(int item, bool checked)
{
    if (QListWidgetItem* it = fList->item(item)) {
        const QSignalBlocker block(fList);
        it->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
}

void TCheckListBoxEx::SetLinked(int item, bool linked)
{
    // Out-of-range items and unchanged values are ignored, so the list repaints only on a real
    // change.
    if (item < 0 || item >= fList->Linked.size() || fList->Linked[item] == linked)
        return;
    fList->Linked[item] = linked;
    fList->viewport()->update();
}

QRect TCheckListBoxEx::ClientRect() const
{
    const QWidget* view = fList->viewport();
    // Mapped to the parent, the canvas the links are drawn on.
    return QRect(view->mapTo(parentWidget(), QPoint(0, 0)), view->size());
}

QRect TCheckListBoxEx::ItemRect(int item) const
{
    const QRect rect = fList->visualItemRect(fList->item(item));
    return QRect(fList->viewport()->mapTo(parentWidget(), rect.topLeft()), rect.size());
}

void TCheckListBoxEx::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && event->position().y() < TableFrameHeight) {
        fDragging = true;
        // The offset from the window's corner is kept so the window does not jump to the cursor.
        fDragOffset = event->position().toPoint();
        raise();
    }
    QFrame::mousePressEvent(event);
}

void TCheckListBoxEx::mouseMoveEvent(QMouseEvent* event)
{
    if (fDragging) {
        QPoint to = mapToParent(event->position().toPoint()) - fDragOffset;
        // Clamped at 0 so the window cannot be dragged past the canvas's top or left edge.
        move(QPoint(std::max(0, to.x()), std::max(0, to.y())));
    }
    QFrame::mouseMoveEvent(event);
}

void TCheckListBoxEx::mouseReleaseEvent(QMouseEvent* event)
{
    fDragging = false;
    QFrame::mouseReleaseEvent(event);
}

void TCheckListBoxEx::moveEvent(QMoveEvent* event)
{
    QFrame::moveEvent(event);
    emit OnMoved();
}

void TCheckListBoxEx::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    if (auto* grip = findChild<QSizeGrip*>())
        grip->move(width() - grip->width(), height() - grip->height());
    emit OnMoved();
}
