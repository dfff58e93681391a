/*
 * Keeps a handle frame around one design control and turns mouse drags on it into new bounds for
 * that control. Attach moves the sizer onto the control's panel, fits it with FrameOfControl and
 * watches both the control and the panel for destruction. A press records the handle under the
 * pointer and a grid-snapped anchor. Moves past the drag distance only draw an inverted outline on
 * the TOverlay, which covers the whole panel. The release computes the bounds once with
 * DragBounds, applies them through SetBounds and refits, while Clicked and DoubleClicked report
 * presses that ended as clicks.
 */
#include "UObjSizer.h"

#include "Errors.h"
#include "TGraphicControl.h"
#include "ULang.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <utility>

TOverlay::TOverlay(QWidget* parent)
    : QWidget(parent)
{
    // The overlay covers the whole panel, so it must let the mouse through to the controls and the
    // sizer below.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void TOverlay::DrawOutline(const QRect& frame)
{
    // Raised so the outline shows above controls added since; the old ring and the new one are
    // both repainted, which erases the old outline.
    raise();
    QRegion dirty = OutlineRegion();
    fOutline = frame;
    update(dirty + OutlineRegion());
}

void TOverlay::ForgetOutline()
{
    if (!fOutline)
        return;
    const QRegion dirty = OutlineRegion();
    fOutline.reset();
    update(dirty);
}

QRegion TOverlay::OutlineRegion() const
{
    if (!fOutline)
        return QRegion();
    // The stored frame is in panel coordinates; it is shifted into the overlay's and turned into
    // the control's rectangle. Only the one-pixel ring is kept: for a rectangle at (10, 10) sized
    // 20 by 20, the inner one at (11, 11) sized 18 by 18 is removed.
    const QRect r = ControlOfFrame(fOutline->translated(-pos()));
    return QRegion(r) - QRegion(r.adjusted(1, 1, -1, -1));
}

void TOverlay::paintEvent(QPaintEvent*)
{
    if (!fOutline)
        return;
    QPainter painter(this);
    // Inverting the pixels under the pen keeps the outline visible on any background. One pixel is
    // taken off width and height because a rectangle drawn with a one-pixel pen covers one pixel
    // more than its size, which would leave the ring.
    painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    const QRect r = ControlOfFrame(fOutline->translated(-pos()));
    painter.drawRect(r.x(), r.y(), r.width() - 1, r.height() - 1);
}

TObjectSizer::TObjectSizer(QWidget* owner)
    : QWidget(owner)
    , fOwner(owner)
    , fOverlay(new TOverlay(this))
{
    // Starts hidden and disabled until Attach; mouse tracking lets the cursor change over the
    // handles without a button held.
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    resize(24, 24);
    setEnabled(false);
    hide();
    fOverlay->hide();
    // While the owner goes, the sizer goes with whatever panel holds it.
    if (owner)
        connect(owner, &QObject::destroyed, this, [this] { disconnect(fParentWatch); });
}

TObjectSizer::~TObjectSizer()
{
    disconnect(fChildWatch);
    disconnect(fParentWatch);
    // The QPointer is null if the overlay's panel has already deleted it, and deleting null does
    // nothing.
    delete fOverlay.data(); // it may lie on another widget
}

void TObjectSizer::SetColor(const QColor& color)
{
    fColor = color;
    update();
}

void TObjectSizer::SetLocked(bool locked)
{
    fLocked = locked;
    // Locking ends a drag in progress, so the next release changes nothing.
    if (fLocked)
        fDragging = false;
}

void TObjectSizer::Attach(TGraphicControl* control)
{
    if (!fActive || !control)
        return;
    QWidget* panel = control->parentWidget();
    if (!panel)
        throw EZidoError(Language.SectionText("ObjectSizer", "msgCannotAttach"));
    // The previous control is released first, so OnDetach comes before OnAttach, also when the
    // same control is framed again.
    if (Attached())
        Detach();

    fChild = control;
    fChildWatch = connect(control, &QObject::destroyed, this, &TObjectSizer::ChildDestroyed);
    setToolTip(control->toolTip());
    // The parent watch moves with the sizer: only the panel it lies on may send it back to its
    // owner.
    if (parentWidget() != panel) {
        disconnect(fParentWatch);
        setParent(panel);
        fParentWatch = connect(panel, &QObject::destroyed, this, &TObjectSizer::ParentDestroyed);
    }
    setGeometry(FrameOfControl(control->geometry()));
    setEnabled(true);
    show();
    raise();

    // A new overlay replaces the old one when OverlayRefresh is set or the old one was deleted
    // with its panel.
    if (fOverlayRefresh || !fOverlay) {
        delete fOverlay.data();
        fOverlay = new TOverlay(this);
    }
    MoveOverlayTo(panel);
    emit OnAttach();
}

void TObjectSizer::MoveOverlayTo(QWidget* panel)
{
    if (fOverlay->parentWidget() != panel)
        fOverlay->setParent(panel);
    // Spanning the panel from its origin gives the overlay the panel's coordinates; an outline
    // left from earlier is dropped.
    fOverlay->setGeometry(0, 0, panel->width(), panel->height());
    fOverlay->ForgetOutline();
    fOverlay->show();
}

void TObjectSizer::Detach()
{
    if (Attached())
        Release();
}

void TObjectSizer::Release()
{
    disconnect(fChildWatch);
    fChild = nullptr;
    fDragging = false;
    setEnabled(false);
    hide();
    if (fOverlay)
        fOverlay->ForgetOutline();
    emit OnDetach();
}

void TObjectSizer::ChildDestroyed()
{
    // Runs as the control is destroyed; Release skips the Attached test that Detach makes, so the
    // sizer is cleared whatever fChild reads.
    Release();
}

void TObjectSizer::ParentDestroyed()
{
    Detach();
    disconnect(fParentWatch);
    // The sizer and overlay are children of the dying panel; moving them to the owner and to the
    // sizer keeps them from being deleted with it.
    setParent(fOwner);
    hide();
    if (fOverlay) {
        fOverlay->setParent(this);
        fOverlay->hide();
    }
}

void TObjectSizer::Refit()
{
    if (Attached())
        setGeometry(FrameOfControl(fChild->geometry()));
    update();
}

void TObjectSizer::SetBounds(const QRect& frame)
{
    // A frame narrower or lower than MinFrameSize is enlarged to it, keeping its top-left corner;
    // the control gets the matching inner rectangle.
    const QRect bounds(frame.x(), frame.y(), std::max(frame.width(), MinFrameSize),
        std::max(frame.height(), MinFrameSize));
    if (fChild)
        fChild->SetBounds(ControlOfFrame(bounds));
    setGeometry(bounds);
}

void TObjectSizer::SetLeft(int left)
{
    SetBounds(QRect(left, y(), width(), height()));
}

void TObjectSizer::SetTop(int top)
{
    SetBounds(QRect(x(), top, width(), height()));
}

void TObjectSizer::SetWidth(int width)
{
    SetBounds(QRect(x(), y(), width, height()));
}

void TObjectSizer::SetHeight(int height)
{
    SetBounds(QRect(x(), y(), width(), height));
}

QRect TObjectSizer::DragBounds(QPoint p) const
{
    return ::DragBounds(fSnap, fKind, geometry(), fAnchor, p);
}

void TObjectSizer::TrackHandle(QPoint p)
{
    // Inside the frame the cursor is the drag cursor, or the forbidden cursor when locked; on a
    // handle it shows that handle's direction.
    const THandleKind kind = HandleAt(size(), p);
    Qt::CursorShape cursor = fLocked ? Qt::ForbiddenCursor : fDragCursor;
    switch (kind) {
    case THandleKind::Move:
        break;
    case THandleKind::TopLeft:
    case THandleKind::BottomRight:
        cursor = Qt::SizeFDiagCursor;
        break;
    case THandleKind::TopRight:
    case THandleKind::BottomLeft:
        cursor = Qt::SizeBDiagCursor;
        break;
    case THandleKind::Top:
    case THandleKind::Bottom:
        cursor = Qt::SizeVerCursor;
        break;
    case THandleKind::Left:
    case THandleKind::Right:
        cursor = Qt::SizeHorCursor;
        break;
    }
    setCursor(cursor);
    // The handle kind is fixed for a drag: it follows the pointer only while no drag is running.
    if (!fDragging)
        fKind = kind;
}

// p is in sizer coordinates and is kept inside the parent: for a sizer at x = 30 in a parent 200
// wide, x is clamped to -30..170.
QPoint TObjectSizer::ClampToParent(QPoint p) const
{
    if (!parentWidget())
        return p;
    return QPoint(std::clamp(p.x(), -x(), parentWidget()->width() - x()),
        std::clamp(p.y(), -y(), parentWidget()->height() - y()));
}

void TObjectSizer::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const QPoint p = event->position().toPoint();
        TrackHandle(p);
        // The anchor is snapped to the grid, so DragBounds works from grid points.
        fAnchor = GridPoint(p);
        fPressPoint = p;
        // A locked or unattached sizer only takes clicks.
        fDragging = !fLocked && Attached();
        fMoved = false;
        fClickPending = true;
    }
    QWidget::mousePressEvent(event);
    event->accept(); // the panel under the sizer must not start a rubber band
}

bool TObjectSizer::PastDragDistance(QPoint p)
{
    // Once past the distance, a drag stays a drag even if the pointer comes back near the press
    // point.
    fMoved = fMoved || (p - fPressPoint).manhattanLength() >= QApplication::startDragDistance();
    return fMoved;
}

void TObjectSizer::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    TrackHandle(p);
    // Only the outline follows the pointer; the control keeps its bounds until the release.
    if (fDragging && PastDragDistance(p) && fOverlay)
        fOverlay->DrawOutline(DragBounds(ClampToParent(p)));
    QWidget::mouseMoveEvent(event);
    event->accept();
}

void TObjectSizer::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const QPoint p = event->position().toPoint();
    const bool inside = rect().contains(p);
    // The exchange ends the drag in every case; bounds change only when the pointer went past the
    // drag distance.
    if (std::exchange(fDragging, false) && PastDragDistance(p)) {
        SetBounds(DragBounds(ClampToParent(p)));
        if (fOverlay)
            fOverlay->ForgetOutline();
        Refit(); // the control may have refused part of the change
        emit OnEndDrag();
    }
    QWidget::mouseReleaseEvent(event);
    event->accept();
    // Clicked needs a pending press and a release inside the frame, so it also follows a finished
    // drag that ends inside.
    if (std::exchange(fClickPending, false) && inside)
        emit Clicked();
}

void TObjectSizer::mouseDoubleClickEvent(QMouseEvent* event)
{
    // No drag and no click: the press of a double click only reports the double click.
    if (event->button() == Qt::LeftButton) {
        fClickPending = false;
        emit DoubleClicked();
    }
}

void TObjectSizer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Only the handle squares are drawn, in the sizer's colour.
    for (const QRect& handle : HandleRects(size()))
        painter.fillRect(handle, fColor);
}
