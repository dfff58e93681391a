/*
 * Builds the query builder's scrolling diagram. TScrollBoxEx owns a TDiagramCanvas and hands its
 * paint, mouse, tooltip and drop events to std::function hooks that the owner sets; a hook left
 * empty means the event does nothing. A drag is accepted only when it carries the TableMime
 * format, and a drop passes the UTF-8 payload on as a table name together with the drop point.
 * FitChildren raises the canvas's minimum size to cover its visible child windows, so the
 * resizable scroll area can scroll to reach every one of them.
 */
#include "TScrollBoxEx.h"

#include <QDragEnterEvent>
#include <QHelpEvent>
#include <QMimeData>
#include <QPainter>
#include <QToolTip>

// The table list's drag data and the canvas's drop checks must use this same format string.
QString TScrollBoxEx::TableMime() { return QStringLiteral("application/x-zidoruvi-query-table"); }

TDiagramCanvas::TDiagramCanvas(QWidget* parent)
    : QWidget(parent)
{
    setAcceptDrops(true);
    setMouseTracking(true);
    // Qt does not erase the background before painting, because paintEvent fills every exposed
    // rect itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TDiagramCanvas::FitChildren()
{
    // A null QRect united with a geometry gives that geometry. With no visible child it stays
    // null, whose right() and bottom() are -1, so the minimum becomes 9x9.
    QRect bounds;
    for (const QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!child->isHidden())
            bounds |= child->geometry();
    // For example, a child at (100,50) sized 200x80 has right() 299 and bottom() 129, which gives
    // a minimum of 309x139 including the 10-pixel margin.
    setMinimumSize(bounds.right() + 10, bounds.bottom() + 10);
}

bool TDiagramCanvas::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        // When OnHint is unset or returns empty, any tip already shown is hidden; a tip that is
        // shown stays for at most 5000 ms.
        const QString hint = OnHint ? OnHint(help->pos()) : QString();
        if (hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), hint, this, QRect(), 5000);
        // Returning true stops QWidget from also showing its own toolTip property.
        return true;
    }
    return QWidget::event(event);
}

void TDiagramCanvas::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // Only the clip rect is filled, and the links are painted over it afterwards.
    painter.fillRect(event->rect(), palette().color(QPalette::Dark));
    if (OnPaint)
        OnPaint(painter, event->rect());
}

void TDiagramCanvas::mousePressEvent(QMouseEvent* event)
{
    if (OnMouseDown)
        OnMouseDown(event);
}

void TDiagramCanvas::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (OnDblClick)
        OnDblClick(event);
}

void TDiagramCanvas::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasFormat(TScrollBoxEx::TableMime()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TDiagramCanvas::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasFormat(TScrollBoxEx::TableMime()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TDiagramCanvas::dropEvent(QDropEvent* event)
{
    if (!event->mimeData()->hasFormat(TScrollBoxEx::TableMime()) || !OnDropTable) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction); // the table stays in the list
    event->accept();
    // The payload is decoded as UTF-8, and the point is in canvas coordinates.
    OnDropTable(QString::fromUtf8(event->mimeData()->data(TScrollBoxEx::TableMime())), event->position().toPoint());
}

TScrollBoxEx::TScrollBoxEx(QWidget* parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The canvas fills the viewport but never shrinks below the minimum that FitChildren sets, and
    // it scrolls beyond that.
    setWidgetResizable(true);
    fCanvas = new TDiagramCanvas(this);
    setWidget(fCanvas);
}
