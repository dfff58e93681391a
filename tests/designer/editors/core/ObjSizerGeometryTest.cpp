/*
 * Tests the geometry behind a control's sizing frame. It covers snapping to a grid and converting
 * between a control rect and its frame, which is 2 pixels out on the left and top and 5 larger in
 * each size. It also covers finding which handle a point is on, computing new bounds for a drag
 * with each handle under free or magnetic snapping, and placing the handle squares.
 */
#include "UObjSizerGeometry.h"

#include <gtest/gtest.h>

TEST(ObjSizerGeometry, SnapToGridTruncatesTowardZero)
{
    const struct {
        int value, step, snapped;
    } cases[] = {
        { 0, 10, 0 }, { 4, 10, 0 }, { 5, 10, 10 }, { 14, 10, 10 }, { 15, 10, 20 },
        { -4, 10, 0 }, { -5, 10, 0 }, { -14, 10, 0 }, { -15, 10, -10 }, { -16, 10, -10 }, { -25, 10, -20 },
        { 2, 5, 0 }, { 3, 5, 5 }, { 29, 20, 20 }, { 30, 20, 40 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(SnapToGrid(c.value, c.step), c.snapped) << c.value << " step " << c.step;
}

TEST(ObjSizerGeometry, GridPointIsTheFrameCornerOfASnappedControl)
{
    EXPECT_EQ(GridPoint(TSnap { false, 10, 10 }, QPoint(33, 47)), QPoint(33, 47));
    // With snapping on, each coordinate is snapped and then moved back 2 to the frame corner. For
    // example, 33 gives 30, then 28, and 47 gives 50, then 48. With steps 20 and 5, the point
    // becomes (38, 43).
    EXPECT_EQ(GridPoint(TSnap { true, 10, 10 }, QPoint(33, 47)), QPoint(28, 48));
    EXPECT_EQ(GridPoint(TSnap { true, 20, 5 }, QPoint(33, 47)), QPoint(38, 43));
    // The frame grows the control by 2 on the left and top and by 5 in each size; ControlOfFrame
    // undoes it.
    EXPECT_EQ(FrameOfControl(QRect(30, 30, 100, 40)), QRect(28, 28, 105, 45));
    EXPECT_EQ(ControlOfFrame(QRect(28, 28, 105, 45)), QRect(30, 30, 100, 40));
}

TEST(ObjSizerGeometry, HandleAt)
{
    const struct {
        QSize frame;
        QPoint p;
        THandleKind kind;
    } cases[] = {
        { QSize(105, 45), QPoint(50, 20), THandleKind::Move },
        { QSize(105, 45), QPoint(0, 0), THandleKind::TopLeft },
        { QSize(105, 45), QPoint(102, 2), THandleKind::TopRight },
        { QSize(105, 45), QPoint(2, 42), THandleKind::BottomLeft },
        { QSize(105, 45), QPoint(102, 42), THandleKind::BottomRight },
        { QSize(105, 45), QPoint(52, 1), THandleKind::Top },
        { QSize(105, 45), QPoint(1, 22), THandleKind::Left },
        { QSize(105, 45), QPoint(52, 44), THandleKind::Bottom },
        { QSize(105, 45), QPoint(104, 22), THandleKind::Right },
        { QSize(105, 45), QPoint(56, 1), THandleKind::Move }, // 3.5 from the middle: no edge, no corner
        // Small frames: the zones overlap and the later test wins.
        { QSize(15, 13), QPoint(13, 9), THandleKind::Right },
        { QSize(15, 13), QPoint(13, 12), THandleKind::BottomRight },
        { QSize(15, 13), QPoint(7, 12), THandleKind::Bottom },
        { QSize(5, 5), QPoint(0, 0), THandleKind::Left },
        { QSize(5, 5), QPoint(2, 2), THandleKind::Right },
        { QSize(5, 5), QPoint(4, 4), THandleKind::Right },
        { QSize(10, 10), QPoint(0, 9), THandleKind::BottomLeft },
    };
    for (const auto& c : cases)
        EXPECT_EQ(HandleAt(c.frame, c.p), c.kind) << c.frame.width() << "x" << c.frame.height() << " at "
                                                  << c.p.x() << "," << c.p.y();
}

TEST(ObjSizerGeometry, DragBoundsForEveryHandle)
{
    const TSnap free { false, 10, 10 };
    const QRect frame(50, 60, 100, 40);
    const QPoint anchor(0, 0), to(7, 9);
    const struct {
        THandleKind kind;
        QRect bounds;
    } cases[] = {
        { THandleKind::Move, QRect(57, 69, 100, 40) },
        { THandleKind::TopLeft, QRect(57, 69, 93, 31) },
        { THandleKind::TopRight, QRect(50, 69, 107, 31) },
        { THandleKind::BottomLeft, QRect(57, 60, 93, 49) },
        { THandleKind::BottomRight, QRect(50, 60, 107, 49) },
        { THandleKind::Top, QRect(50, 69, 100, 31) },
        { THandleKind::Left, QRect(57, 60, 93, 40) },
        { THandleKind::Bottom, QRect(50, 60, 100, 49) },
        { THandleKind::Right, QRect(50, 60, 107, 40) },
    };
    for (const auto& c : cases)
        EXPECT_EQ(DragBounds(free, c.kind, frame, anchor, to), c.bounds) << int(c.kind);
}

TEST(ObjSizerGeometry, DragBoundsKeepTheMinimumFrame)
{
    const TSnap free { false, 10, 10 };
    const QRect frame(50, 60, 100, 40);
    // Sizes stop at 5 x 5. A TopLeft drag of 200 still moves the corner to (250, 260) with a 5 x 5
    // size, and Right dragged by -95 leaves 100 - 95 = 5.
    EXPECT_EQ(DragBounds(free, THandleKind::BottomRight, frame, QPoint(0, 0), QPoint(-200, -200)),
        QRect(50, 60, 5, 5));
    EXPECT_EQ(DragBounds(free, THandleKind::TopLeft, frame, QPoint(0, 0), QPoint(200, 200)), QRect(250, 260, 5, 5));
    EXPECT_EQ(DragBounds(free, THandleKind::Right, frame, QPoint(0, 0), QPoint(-95, 0)), QRect(50, 60, 5, 40));
}

TEST(ObjSizerGeometry, MagneticDragsLandOnTheGrid)
{
    const TSnap magnetic { true, 10, 10 };
    // A click without a move still snaps the corner.
    const QPoint anchor = GridPoint(magnetic, QPoint(10, 10));
    EXPECT_EQ(DragBounds(magnetic, THandleKind::Move, QRect(31, 33, 105, 45), anchor, QPoint(10, 10)),
        QRect(28, 28, 105, 45));
    // (33, 12) snaps to (28, 8), which is 20 right of the anchor, so the frame moves from 28 to
    // 48.
    EXPECT_EQ(DragBounds(magnetic, THandleKind::Move, QRect(28, 28, 105, 45), anchor, QPoint(33, 12)),
        QRect(48, 28, 105, 45));
    // Sizes change by whole steps.
    EXPECT_EQ(DragBounds(magnetic, THandleKind::BottomRight, QRect(28, 28, 105, 45), GridPoint(magnetic, QPoint(100, 40)),
                  QPoint(126, 44)),
        QRect(28, 28, 135, 45));
}

TEST(ObjSizerGeometry, HandleSquares)
{
    // Squares are 5 x 5. Corners sit at 0 and at size - 6 (99, 39) and middles at (size - 5) / 2
    // (50, 20). The order is the corners clockwise from the top left, then the top, bottom, left
    // and right middles.
    const QList<QRect> expected = {
        QRect(0, 0, 5, 5), QRect(99, 0, 5, 5), QRect(99, 39, 5, 5), QRect(0, 39, 5, 5),
        QRect(50, 0, 5, 5), QRect(50, 39, 5, 5), QRect(0, 20, 5, 5), QRect(99, 20, 5, 5),
    };
    EXPECT_EQ(HandleRects(QSize(105, 45)), expected);
}
