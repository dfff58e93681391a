/*
 * Tests the object sizer, the frame that moves and resizes one design control. The frame sits 2
 * pixels up and left of the control and is 5 pixels larger in each direction. While dragging, the
 * sizer draws only an outline on an overlay that covers the surface, and it applies the move or
 * resize on release. The sizer and overlay are moved onto the framed control's parent on attach.
 * Tests cover clicks versus drags, limits at the parent's edge and at minimum sizes, locking,
 * double clicks, and the framed control or its surface being deleted.
 */
#include "TDesignSurface.h"
#include "UControlField.h"
#include "UObjSizer.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A move without a button, sent straight to the widget.
void Hover(QWidget* widget, QPoint p)
{
    // sendEvent runs the handler before returning, so the cursor it sets can be read on the next
    // line.
    QMouseEvent move(QEvent::MouseMove, p, widget->mapToGlobal(p), Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(widget, &move);
}

class ObjSizerTest : public ::testing::Test {
protected:
    ObjSizerTest()
    {
        form.resize(500, 400);
        surface = new TDesignSurface(&form);
        surface->setGeometry(0, 0, 400, 300);
        // The sizer starts on the form; Attach moves it onto the framed control's parent.
        sizer = new TObjectSizer(&form);
        sizer->SetMagnetic(true);
        sizer->SetMagneticStepX(10);
        sizer->SetMagneticStepY(10);
        form.show();
    }

    TControlField* Field(TDesignFieldType type, const QRect& bounds)
    {
        auto* field = new TControlField(surface);
        field->SetFieldType(type);
        field->SetBounds(bounds);
        field->show();
        return field;
    }

    // Press, move and release on the sizer itself, in the sizer's own coordinates.
    void Drag(QPoint from, QPoint to)
    {
        QTest::mousePress(sizer, Qt::LeftButton, {}, from);
        QTest::mouseMove(sizer, to);
        QTest::mouseRelease(sizer, Qt::LeftButton, {}, to);
    }

    QWidget form;
    TDesignSurface* surface;
    TObjectSizer* sizer;
};

} // namespace

TEST_F(ObjSizerTest, AttachFramesTheControl)
{
    TControlField* field = Field(TDesignFieldType::Shape, QRect(40, 50, 100, 75));
    QSignalSpy attached(sizer, &TObjectSizer::OnAttach);
    sizer->Attach(field);
    EXPECT_TRUE(sizer->Attached());
    EXPECT_EQ(sizer->parentWidget(), surface);
    // The control (40,50,100,75) gets the frame (38,48,105,80).
    EXPECT_EQ(sizer->geometry(), QRect(38, 48, 105, 80));
    EXPECT_TRUE(sizer->isVisible());
    // The overlay that shows drag outlines is put on the surface too, and it covers all of it.
    EXPECT_EQ(sizer->Overlay()->parentWidget(), surface);
    EXPECT_EQ(sizer->Overlay()->geometry(), surface->rect());
    EXPECT_EQ(attached.count(), 1);

    // Code moves the control through the sizer.
    sizer->SetLeft(98);
    // A left of 98 puts the control at 98 + 2 = 100.
    EXPECT_EQ(field->pos(), QPoint(100, 50));
}

// A press and release without motion, inside the frame or on a handle, is a click: the control
// stays where it is, off the grid; a drag shorter than the platform's drag distance too.
TEST_F(ObjSizerTest, ClickWithoutMovingLeavesTheControl)
{
    TControlField* field = Field(TDesignFieldType::Shape, QRect(33, 47, 100, 75));
    sizer->Attach(field); // frame 105 x 80
    QSignalSpy endDrag(sizer, &TObjectSizer::OnEndDrag);
    QSignalSpy clicked(sizer, &TObjectSizer::Clicked);
    // nudge is one pixel short of the platform's drag distance, so the last case still counts as a
    // click.
    const QPoint nudge(QApplication::startDragDistance() - 1, 0);
    const struct {
        const char* Name;
        QPoint From, To;
    } cases[] = { { "inside", QPoint(50, 30), QPoint(50, 30) },
        { "corner", QPoint(103, 78), QPoint(103, 78) }, { "edge", QPoint(52, 2), QPoint(52, 2) },
        { "short drag", QPoint(50, 30), QPoint(50, 30) + nudge } };
    // (103,78) is the bottom-right handle of the 105 by 80 frame, and (52,2) is the middle of its
    // top edge.
    for (const auto& c : cases) {
        Drag(c.From, c.To);
        EXPECT_EQ(field->geometry(), QRect(33, 47, 100, 75)) << c.Name;
        EXPECT_EQ(sizer->geometry(), QRect(31, 45, 105, 80)) << c.Name;
        EXPECT_FALSE(sizer->Overlay()->Outline()) << c.Name;
    }
    // No case ends a drag; each one emits Clicked, four in all.
    EXPECT_EQ(endDrag.count(), 0);
    EXPECT_EQ(clicked.count(), 4);

    Drag(QPoint(50, 30), QPoint(50, 30) + nudge + QPoint(1, 0)); // a drag: snapped
    // Once it counts as a drag, the magnet snaps the control to the step of 10: y 47, with no
    // vertical move, rounds to 50.
    EXPECT_EQ(field->pos(), QPoint(40, 50));
    EXPECT_EQ(endDrag.count(), 1);
}

TEST_F(ObjSizerTest, MoveDragShowsOnlyTheOutlineUntilRelease)
{
    sizer->SetMagnetic(false);
    TControlField* field = Field(TDesignFieldType::Shape, QRect(40, 50, 100, 75));
    sizer->Attach(field);
    QTest::mousePress(sizer, Qt::LeftButton, {}, QPoint(50, 30));
    // A move of (30,20) draws the outline at (38+30, 48+20) while the control stays where it was.
    QTest::mouseMove(sizer, QPoint(80, 50));
    EXPECT_EQ(field->pos(), QPoint(40, 50));
    ASSERT_TRUE(sizer->Overlay()->Outline());
    EXPECT_EQ(*sizer->Overlay()->Outline(), QRect(68, 68, 105, 80));
    QTest::mouseRelease(sizer, Qt::LeftButton, {}, QPoint(80, 50));
    // Only the release moves the control: (40,50) plus (30,20).
    EXPECT_EQ(field->pos(), QPoint(70, 70));
    EXPECT_FALSE(sizer->Overlay()->Outline());
}

TEST_F(ObjSizerTest, DragPastTheParentsEdgeStopsThere)
{
    sizer->SetMagnetic(false);
    TControlField* field = Field(TDesignFieldType::Shape, QRect(300, 200, 50, 50));
    sizer->Attach(field); // frame at (298, 198)
    QTest::mousePress(sizer, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(sizer, QPoint(900, 900));
    // The pointer is held at (400, 300) of the surface: the frame moves by 92 and 92.
    ASSERT_TRUE(sizer->Overlay()->Outline());
    EXPECT_EQ(sizer->Overlay()->Outline()->topLeft(), QPoint(390, 290));
    // The other way, the pointer is held at (0,0): a move of (-308,-208) from the press at surface
    // point (308,208) puts the frame at (-10,-10).
    QTest::mouseMove(sizer, QPoint(-900, -900));
    EXPECT_EQ(sizer->Overlay()->Outline()->topLeft(), QPoint(-10, -10));
    QTest::mouseRelease(sizer, Qt::LeftButton, {}, QPoint(-900, -900));
    // The control lands 2 pixels inside the frame, at (-8,-8), partly outside the surface.
    EXPECT_EQ(field->pos(), QPoint(-8, -8));
}

TEST_F(ObjSizerTest, ResizeStopsAtTheMinimumAndTheControlsOwnLimits)
{
    sizer->SetMagnetic(false);
    TControlField* shape = Field(TDesignFieldType::Shape, QRect(100, 100, 100, 75));
    sizer->Attach(shape); // frame 105 x 80
    // Dragging the bottom-right handle far past the top left stops at a 0 by 0 control inside the
    // 5 by 5 minimum frame.
    Drag(QPoint(103, 78), QPoint(-300, -300));
    EXPECT_EQ(shape->geometry(), QRect(100, 100, 0, 0));
    EXPECT_EQ(sizer->geometry(), QRect(98, 98, 5, 5));

    // A Text control refuses to go below its height of 39; the frame refits to it.
    TControlField* text = Field(TDesignFieldType::Text, QRect(100, 200, 100, 60));
    sizer->Attach(text);
    // (52,64) is the bottom handle of the 105 by 65 frame; pulling it up 54 pixels would leave a
    // height of 6.
    Drag(QPoint(52, 64), QPoint(52, 10));
    EXPECT_EQ(text->height(), 39);
    EXPECT_EQ(sizer->height(), 44);
}

TEST_F(ObjSizerTest, LockedFrameTakesNoDragButShowsTheResizeCursors)
{
    TControlField* field = Field(TDesignFieldType::Shape, QRect(40, 50, 100, 75));
    sizer->SetDragCursor(Qt::SizeAllCursor);
    sizer->SetLocked(true);
    sizer->Attach(field);
    // While locked, the inside shows the forbidden cursor instead of the drag cursor, but a handle
    // keeps its resize cursor.
    Hover(sizer, QPoint(50, 30));
    EXPECT_EQ(sizer->cursor().shape(), Qt::ForbiddenCursor);
    Hover(sizer, QPoint(103, 78));
    EXPECT_EQ(sizer->cursor().shape(), Qt::SizeFDiagCursor);
    Drag(QPoint(50, 30), QPoint(150, 130));
    // The drag changes nothing on a locked frame.
    EXPECT_EQ(field->pos(), QPoint(40, 50));
    sizer->SetLocked(false);
    Hover(sizer, QPoint(50, 30));
    EXPECT_EQ(sizer->cursor().shape(), Qt::SizeAllCursor);
}

TEST_F(ObjSizerTest, DoubleClickGivesNoSecondClickAndNoDrag)
{
    TControlField* field = Field(TDesignFieldType::Shape, QRect(30, 50, 100, 75));
    sizer->Attach(field);
    QSignalSpy clicked(sizer, &TObjectSizer::Clicked);
    QSignalSpy doubleClicked(sizer, &TObjectSizer::DoubleClicked);
    QSignalSpy endDrag(sizer, &TObjectSizer::OnEndDrag);
    const QPoint p(50, 30);
    // Press, release, double-click, release is the order a double click arrives in; its second
    // press counts neither as a click nor as the start of a drag.
    QTest::mouseClick(sizer, Qt::LeftButton, {}, p);
    QMouseEvent dblClick(QEvent::MouseButtonDblClick, p, sizer->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(sizer, &dblClick);
    QTest::mouseRelease(sizer, Qt::LeftButton, {}, p);
    EXPECT_EQ(doubleClicked.count(), 1);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(endDrag.count(), 0);
}

TEST_F(ObjSizerTest, DeletingTheFramedControlDetaches)
{
    TControlField* field = Field(TDesignFieldType::Shape, QRect(40, 50, 100, 75));
    sizer->Attach(field);
    QSignalSpy detached(sizer, &TObjectSizer::OnDetach);
    // Deleting the control detaches the sizer at once and hides it, with one OnDetach.
    delete field;
    EXPECT_FALSE(sizer->Attached());
    EXPECT_FALSE(sizer->isVisible());
    EXPECT_EQ(detached.count(), 1);
    sizer->SetBounds(QRect(0, 0, 50, 50)); // touches no freed control
    sizer->Refit();
    // Detach on a sizer that is already detached sends no second OnDetach.
    sizer->Detach();
    EXPECT_EQ(detached.count(), 1);
}

TEST_F(ObjSizerTest, SizerOutlivesTheSurfaceItFramedOn)
{
    TControlField* field = Field(TDesignFieldType::Shape, QRect(40, 50, 100, 75));
    sizer->Attach(field);
    QPointer<TObjectSizer> alive(sizer);
    QPointer<TOverlay> overlay(sizer->Overlay());
    // While attached, the sizer and overlay are children of the surface; deleting the surface puts
    // the sizer back on the form, detached, and both stay alive.
    delete surface;
    ASSERT_TRUE(alive);
    ASSERT_TRUE(overlay);
    EXPECT_EQ(sizer->parentWidget(), &form);
    EXPECT_FALSE(sizer->Attached());

    auto* other = new TDesignSurface(&form);
    auto* next = new TControlField(other);
    next->SetFieldType(TDesignFieldType::Label);
    // A later attach moves the sizer and overlay onto the new control's surface.
    sizer->Attach(next);
    EXPECT_EQ(sizer->parentWidget(), other);
    EXPECT_EQ(sizer->Overlay()->parentWidget(), other);
}

TEST_F(ObjSizerTest, AttachRules)
{
    TControlField loose(nullptr); // no owner, no parent
    // Attach throws EZidoError for a control with no parent and leaves the sizer detached.
    EXPECT_THROW(sizer->Attach(&loose), EZidoError);
    EXPECT_FALSE(sizer->Attached());

    TControlField* field = Field(TDesignFieldType::Shape, QRect(40, 50, 100, 75));
    // An inactive sizer ignores Attach.
    sizer->SetActive(false);
    sizer->Attach(field);
    EXPECT_FALSE(sizer->Attached());
    sizer->SetActive(true);

    // With overlay refresh on, each Attach destroys the previous overlay and makes a new one.
    sizer->SetOverlayRefresh(true);
    sizer->Attach(field);
    QPointer<TOverlay> first(sizer->Overlay());
    sizer->Attach(field);
    EXPECT_FALSE(first);
    EXPECT_NE(sizer->Overlay(), nullptr);
}
