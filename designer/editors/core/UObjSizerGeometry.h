#pragma once

// The arithmetic of the object sizer: snapping, the frame around a control, which handle a
// point is on, and the bounds a drag leads to. Rectangles are (left, top, width, height).
#include <QList>
#include <QPoint>
#include <QRect>

// What a drag started at a place of the frame does.
enum class THandleKind {
    Move = 0,
    TopLeft = 1,
    TopRight = 2,
    BottomLeft = 3,
    BottomRight = 4,
    Top = 5,
    Left = 6,
    Bottom = 7,
    Right = 8,
};

struct TSnap {
    bool Magnetic = false;
    int StepX = 20;
    int StepY = 20;
};

// The frame of a control of size 0: no drag or key makes a frame smaller.
inline constexpr int MinFrameSize = 5;

// Int((value + step / 2) / step) * step, truncating toward zero.
int SnapToGrid(int value, int step);
// Both coordinates snapped, less 2 (a snapped control corner made a frame corner); unchanged
// when not magnetic.
QPoint GridPoint(const TSnap& snap, QPoint p);

// The frame is 2 pixels larger on the left and top, 3 on the right and bottom.
QRect FrameOfControl(const QRect& control);
QRect ControlOfFrame(const QRect& frame);

// The handle under `p` (frame client coordinates); where zones overlap the later test wins.
THandleKind HandleAt(QSize frame, QPoint p);

// The frame bounds a drag of `kind` from `anchor` (already a grid point) to `p` gives.
QRect DragBounds(const TSnap& snap, THandleKind kind, const QRect& frame, QPoint anchor, QPoint p);

// The eight 5 x 5 handle squares painted on a frame of this size.
QList<QRect> HandleRects(QSize frame);
