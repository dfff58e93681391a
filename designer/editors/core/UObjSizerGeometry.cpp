/*
 * Geometry of the sizing frame around a control: grid snapping, conversion between a control's
 * rectangle and its frame, which handle a point falls on, the frame's bounds during a drag, and
 * the handle squares to paint. The frame lies 2 pixels outside the control at left and top, so
 * GridPoint subtracts 2 after snapping, which puts a snapped frame's control on the grid.
 */
#include "UObjSizerGeometry.h"

#include <algorithm>
#include <cmath>

int SnapToGrid(int value, int step)
{
    // Adding half a step and truncating rounds to the nearest multiple: 7 with step 10 gives 10
    // and 4 gives 0. Negative values round toward zero, so -7 gives 0.
    return static_cast<int>(std::trunc((value + step / 2.0) / step)) * step;
}

QPoint GridPoint(const TSnap& snap, QPoint p)
{
    if (!snap.Magnetic)
        return p;
    // Example: (7, 14) with steps of 10 gives (8, 8).
    return QPoint(SnapToGrid(p.x(), snap.StepX) - 2, SnapToGrid(p.y(), snap.StepY) - 2);
}

QRect FrameOfControl(const QRect& control)
{
    // ControlOfFrame undoes this exactly: the frame is 2 pixels out at left and top and 3 at right
    // and bottom.
    return QRect(control.x() - 2, control.y() - 2, control.width() + 5, control.height() + 5);
}

QRect ControlOfFrame(const QRect& frame)
{
    return QRect(frame.x() + 2, frame.y() + 2, frame.width() - 5, frame.height() - 5);
}

THandleKind HandleAt(QSize frame, QPoint p)
{
    const int x = p.x(), y = p.y();
    const int l = 0, t = 0, r = frame.width(), b = frame.height();
    const auto near = [](double a, double c, double d) { return std::abs(a - c) < d; };
    THandleKind kind = THandleKind::Move;
    // Later tests override earlier ones, so on a small frame a mid-edge handle wins over a corner.
    // A point near no handle means Move. In a 100 × 50 frame, (50, 2) gives Top.
    if (near(x, l, 5) && near(y, t, 5))
        kind = THandleKind::TopLeft;
    if (near(x, r, 5) && near(y, b, 5))
        kind = THandleKind::BottomRight;
    if (near(x, r, 5) && near(y, t, 5))
        kind = THandleKind::TopRight;
    if (near(x, l, 5) && near(y, b, 5))
        kind = THandleKind::BottomLeft;
    if (near(x, r / 2.0, 3) && near(y, t, 5))
        kind = THandleKind::Top;
    if (near(x, r / 2.0, 3) && near(y, b, 5))
        kind = THandleKind::Bottom;
    if (near(y, b / 2.0, 3) && near(x, l, 5))
        kind = THandleKind::Left;
    if (near(y, b / 2.0, 3) && near(x, r, 5))
        kind = THandleKind::Right;
    return kind;
}

QRect DragBounds(const TSnap& snap, THandleKind kind, const QRect& frame, QPoint anchor, QPoint p)
{
    const QPoint g = GridPoint(snap, p);
    // The movement is measured from the anchor to the snapped pointer.
    const int dx = g.x() - anchor.x(), dy = g.y() - anchor.y();
    int left = frame.x(), top = frame.y(), width = frame.width(), height = frame.height();
    switch (kind) {
    case THandleKind::Move:
        left += dx, top += dy;
        break;
    // Left and top handles shrink the size by what they move, so the opposite edge stays where it
    // is.
    case THandleKind::TopLeft:
        left += dx, top += dy, width -= dx, height -= dy;
        break;
    case THandleKind::TopRight:
        top += dy, width += dx, height -= dy;
        break;
    case THandleKind::BottomLeft:
        left += dx, width -= dx, height += dy;
        break;
    case THandleKind::BottomRight:
        width += dx, height += dy;
        break;
    case THandleKind::Top:
        top += dy, height -= dy;
        break;
    case THandleKind::Left:
        left += dx, width -= dx;
        break;
    case THandleKind::Bottom:
        height += dy;
        break;
    case THandleKind::Right:
        width += dx;
        break;
    }
    // The clamp raises only width and height; a left or top already moved stays moved.
    width = std::max(width, MinFrameSize);
    height = std::max(height, MinFrameSize);
    // The corner is snapped again. Example without snapping: frame (10, 10, 50, 40), anchor (60,
    // 50), pointer (70, 45), BottomRight gives (10, 10, 60, 35).
    const QPoint corner = GridPoint(snap, QPoint(left, top));
    return QRect(corner.x(), corner.y(), width, height);
}

QList<QRect> HandleRects(QSize frame)
{
    // r and b are the last pixel. The squares come in this order: the corners from top-left
    // clockwise, then top, bottom, left and right. For a 100-wide frame, the top square spans x 47
    // to 52.
    const int r = frame.width() - 1, b = frame.height() - 1;
    const int mx = r / 2, my = b / 2;
    const auto square = [](int x1, int y1, int x2, int y2) { return QRect(x1, y1, x2 - x1, y2 - y1); };
    return {
        square(0, 0, 5, 5),
        square(r - 5, 0, r, 5),
        square(r - 5, b - 5, r, b),
        square(0, b - 5, 5, b),
        square(mx - 2, 0, mx + 3, 5),
        square(mx - 2, b - 5, mx + 3, b),
        square(0, my - 2, 5, my + 3),
        square(r - 5, my - 2, r, my + 3),
    };
}
