/*
 * Tests multi-selection on a design surface: rubber bands, Shift-driven multi-select mode,
 * keyboard moves and resizes, and group scaling and alignment. Every test shares one fixture,
 * which holds a surface with three Shape fields, a magnetic sizer with 10-pixel steps and a
 * TMultisel tied to both. One caught control is framed by the sizer alone, while several get their
 * Selected flag and a group rectangle around their union. Keys go to a focused edit inside the
 * surface; a second edit outside it checks that keys from elsewhere are ignored.
 */
#include "TDesignSurface.h"
#include "TGroupRectangle.h"
#include "UControlField.h"
#include "UMultisel.h"
#include "UObjSizer.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class MultiselTest : public ::testing::Test {
protected:
    MultiselTest()
    {
        form.resize(600, 400);
        surface = new TDesignSurface(&form);
        surface->setGeometry(0, 0, 400, 300);
        // The sizer is a child of the form, not of the surface; with magnetic steps of 10, its key
        // moves and resizes go by 10 pixels.
        sizer = new TObjectSizer(&form);
        sizer->SetMagnetic(true);
        sizer->SetMagneticStepX(10);
        sizer->SetMagneticStepY(10);
        // The 1 by 1 edit inside the surface holds the focus after show, so the keys Key sends by
        // default arrive while focus is within the surface.
        target = new QLineEdit(surface);
        target->setObjectName(QStringLiteral("ZAC"));
        target->setGeometry(0, 0, 1, 1);
        // other sits on the form outside the surface and takes the focus in tests whose keys must
        // be ignored.
        other = new QLineEdit(&form);
        other->setObjectName(QStringLiteral("edtOther"));
        other->setGeometry(420, 10, 100, 20);
        multisel = new TMultisel(&form, sizer);
        multisel->SetContainer(surface);
        a = Field(QRect(50, 50, 40, 30));
        b = Field(QRect(120, 60, 30, 40));
        c = Field(QRect(300, 200, 50, 50));
        form.show();
        target->setFocus();
    }

    TControlField* Field(const QRect& bounds)
    {
        auto* field = new TControlField(surface);
        field->SetFieldType(TDesignFieldType::Shape);
        field->SetBounds(bounds);
        field->show();
        return field;
    }

    void Band(QPoint from, QPoint to)
    {
        QTest::mousePress(surface, Qt::LeftButton, {}, from);
        QTest::mouseMove(surface, to);
        QTest::mouseRelease(surface, Qt::LeftButton, {}, to);
    }

    // Lists the surface's design controls whose Selected flag is set, in the order DesignControls
    // returns them.
    QList<TGraphicControlMultiSel*> Selected() const
    {
        QList<TGraphicControlMultiSel*> selected;
        for (TGraphicControlMultiSel* control : surface->DesignControls())
            if (control->Selected())
                selected << control;
        return selected;
    }

    void Key(int key, Qt::KeyboardModifiers modifiers = {}, QWidget* to = nullptr)
    {
        QTest::keyClick(to ? to : target, Qt::Key(key), modifiers);
    }

    QWidget form;
    TDesignSurface* surface;
    TObjectSizer* sizer;
    QLineEdit* target;
    QLineEdit* other;
    TMultisel* multisel;
    TControlField *a, *b, *c;
};

} // namespace

TEST_F(MultiselTest, BandDrawnEitherWaySelectsTheSameControls)
{
    // The band from (40,40) to (200,150) holds all of a (50..90 by 50..80) and all of b (120..150
    // by 60..100) but not c, so the group is their union, 50..150 by 50..100.
    Band(QPoint(40, 40), QPoint(200, 150));
    EXPECT_EQ(Selected(), (QList<TGraphicControlMultiSel*> { a, b }));
    // Banding stays true after the release until EndRubberBand is called.
    EXPECT_TRUE(multisel->Banding());
    EXPECT_TRUE(multisel->IsGroupAttached());
    const QRect group = multisel->GroupRectangle()->geometry();
    EXPECT_EQ(group, QRect(50, 50, 100, 50));

    multisel->EndRubberBand();
    // Clearing the selection also detaches the sizer and hides the group rectangle.
    multisel->ClearSelection();
    EXPECT_TRUE(Selected().isEmpty());
    EXPECT_FALSE(sizer->Attached());
    EXPECT_TRUE(multisel->GroupRectangle()->isHidden());

    // Drawn from bottom right to top left, the band gives the same selection and the same group.
    Band(QPoint(200, 150), QPoint(40, 40));
    EXPECT_EQ(Selected(), (QList<TGraphicControlMultiSel*> { a, b }));
    EXPECT_EQ(multisel->GroupRectangle()->geometry(), group);
}

TEST_F(MultiselTest, BandThatCatchesOneOrNoControl)
{
    // Only c lies in this band: a single catch is framed by the sizer directly, and its Selected
    // flag stays false.
    Band(QPoint(290, 190), QPoint(390, 290));
    EXPECT_EQ(sizer->ChildControl(), c);
    EXPECT_FALSE(c->Selected());
    EXPECT_TRUE(multisel->Banding());
    multisel->EndRubberBand();

    // This band holds no control, so banding ends at once and no group shows.
    Band(QPoint(200, 10), QPoint(250, 40));
    EXPECT_FALSE(multisel->Banding());
    EXPECT_TRUE(multisel->GroupRectangle()->isHidden());
}

TEST_F(MultiselTest, PressOnAnUnframedControlStartsABand)
{
    // From inside a to past b: b's corner is in the band, a's is not.
    Band(QPoint(60, 60), QPoint(200, 150));
    EXPECT_EQ(sizer->ChildControl(), b);
}

TEST_F(MultiselTest, DraggingTheFramedControlDrawsNoBand)
{
    sizer->Attach(a);
    // Across b's corner: a band would select it.
    QTest::mousePress(sizer, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(sizer, QPoint(150, 100));
    EXPECT_FALSE(multisel->Banding());
    QTest::mouseRelease(sizer, Qt::LeftButton, {}, QPoint(150, 100));
    EXPECT_EQ(sizer->ChildControl(), a);
    EXPECT_TRUE(Selected().isEmpty());
    // a moves by the pointer's (140,90), from (50,50) to (190,140), which is already on the 10
    // step.
    EXPECT_EQ(a->pos(), QPoint(190, 140));
}

TEST_F(MultiselTest, ShiftArrowsResizeAndStopAtTheMinimum)
{
    TControlField* small = Field(QRect(200, 20, 20, 20));
    sizer->Attach(small); // frame 25 x 25
    // Pressing Shift enters multi-select mode and flags the framed control as selected.
    QTest::keyPress(target, Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_TRUE(multisel->MultiSelectMode());
    EXPECT_TRUE(small->Selected());
    // Shift+Left narrows the control by the 10 step, from 20 to 10 to 0, and further presses never
    // take the width below 0.
    for (int i = 0; i < 4; ++i) {
        QTest::keyPress(target, Qt::Key_Left, Qt::ShiftModifier);
        EXPECT_GE(small->width(), 0);
    }
    // Shift+Down adds 10 to the height, from 20 to 30; the frame stays 5 wider than the control.
    QTest::keyPress(target, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(sizer->width(), 5);
    EXPECT_EQ(small->geometry(), QRect(200, 20, 0, 30));
    // Releasing Shift leaves the mode and clears the flag but keeps the control framed at (200-2,
    // 20-2, 0+5, 30+5).
    QTest::keyRelease(target, Qt::Key_Shift, {});
    EXPECT_FALSE(multisel->MultiSelectMode());
    EXPECT_FALSE(small->Selected());
    EXPECT_EQ(sizer->ChildControl(), small);
    EXPECT_EQ(sizer->geometry(), QRect(198, 18, 5, 35));
}

TEST_F(MultiselTest, ArrowsMoveByTheStepOrByOnePixel)
{
    a->SetLocked(true);
    sizer->SetLocked(true); // keys move a locked control all the same
    sizer->Attach(a);
    // Magnetic moves go by the step of 10: (50,50) becomes (60,60).
    Key(Qt::Key_Right);
    Key(Qt::Key_Down);
    EXPECT_EQ(a->pos(), QPoint(60, 60));
    // Without the magnet each key moves one pixel: one left and two up give (59,58), framed at
    // (57,56).
    sizer->SetMagnetic(false);
    Key(Qt::Key_Left);
    Key(Qt::Key_Up);
    Key(Qt::Key_Up);
    EXPECT_EQ(a->pos(), QPoint(59, 58));
    EXPECT_EQ(sizer->geometry(), QRect(57, 56, 45, 35));
}

TEST_F(MultiselTest, KeysOfAnotherControlAreNotTaken)
{
    sizer->Attach(a);
    other->setFocus();
    // This key is sent to a widget outside the surface and is not taken.
    Key(Qt::Key_Right, {}, other);
    Key(Qt::Key_Right); // the target's own key, but the form's focus is elsewhere
    EXPECT_EQ(a->pos(), QPoint(50, 50));
    QTest::keyPress(other, Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_FALSE(multisel->MultiSelectMode());
}

TEST_F(MultiselTest, ShiftWhileAttachingBuildsAGroup)
{
    // As the editors do: an attach in multi-select mode switches the control's flag.
    QObject::connect(sizer, &TObjectSizer::OnAttach, [this] {
        auto* field = qobject_cast<TControlField*>(sizer->ChildControl());
        if (!field)
            return;
        if (multisel->MultiSelectMode())
            field->SetSelected(!field->Selected());
        else
            multisel->ClearSelection();
    });
    // Attached outside the mode, a is not flagged, because the handler clears the selection.
    sizer->Attach(a);
    // Shift flags the framed a, and attaching c while in the mode makes the handler toggle c on.
    QTest::keyPress(target, Qt::Key_Shift, Qt::ShiftModifier);
    sizer->Attach(c);
    // On release the two flagged controls form a group spanning 50..350 by 50..250.
    QTest::keyRelease(target, Qt::Key_Shift, {});
    EXPECT_EQ(Selected(), (QList<TGraphicControlMultiSel*> { a, c }));
    EXPECT_TRUE(multisel->IsGroupAttached());
    EXPECT_EQ(multisel->GroupRectangle()->geometry(), QRect(50, 50, 300, 200));
}

TEST_F(MultiselTest, SizerScalesTheGroup)
{
    // SelectAll flags all three controls and remembers their union, 50..350 by 50..250.
    multisel->SelectAll();
    ASSERT_TRUE(multisel->IsGroupAttached());
    EXPECT_EQ(multisel->RememberedGroup(), QRect(50, 50, 300, 200));
    sizer->SetBounds(QRect(18, 48, 605, 205)); // the group is now 600 wide, 200 high, at x 20
    // ScaleGroup maps each control from the remembered rect to the new one: x doubles from the
    // left edge and y is unchanged. For b that gives 20 + (120-50)*2 = 160, with width 30*2 = 60.
    multisel->ScaleGroup();
    EXPECT_EQ(a->geometry(), QRect(20, 50, 80, 30));
    EXPECT_EQ(b->geometry(), QRect(160, 60, 60, 40));
    EXPECT_EQ(c->geometry(), QRect(520, 200, 100, 50));
    // The new group becomes the remembered one for the next scale.
    EXPECT_EQ(multisel->RememberedGroup(), QRect(20, 50, 600, 200));
}

TEST_F(MultiselTest, AlignmentInGroupAndSingleMode)
{
    multisel->SelectAll();
    // AlignTop moves each control to the group's top at 50; the group then becomes 50 high, the
    // height of the tallest control, c.
    multisel->AlignTop();
    EXPECT_EQ(a->y(), 50);
    EXPECT_EQ(b->y(), 50);
    EXPECT_EQ(c->y(), 50);
    EXPECT_TRUE(multisel->IsGroupAttached());
    EXPECT_EQ(multisel->GroupRectangle()->geometry(), QRect(50, 50, 300, 50));

    multisel->ClearSelection();
    sizer->Attach(b);
    // With a single framed control, AlignRight places it against the container's right edge: 400 -
    // 30 = 370.
    multisel->AlignRight();
    EXPECT_EQ(b->x(), 370);
    EXPECT_EQ(sizer->geometry(), QRect(368, 48, 35, 45));
    multisel->AlignMiddles(); // nothing on a single control
    EXPECT_EQ(b->pos(), QPoint(370, 50));
}

TEST_F(MultiselTest, SpacingTwoControlsChangesNothing)
{
    a->SetSelected(true);
    c->SetSelected(true);
    // Flags set directly only count in the group after UpdateGroup.
    multisel->UpdateGroup();
    multisel->SpaceHorizontally();
    multisel->SpaceVertically();
    EXPECT_EQ(a->pos(), QPoint(50, 50));
    EXPECT_EQ(c->pos(), QPoint(300, 200));
}

TEST_F(MultiselTest, NothingHappensWithoutAContainer)
{
    // With no container, every call below returns without effect: a stays at (50,50) and keeps its
    // flag even through ClearSelection, and the sizer stays detached.
    multisel->SetContainer(nullptr);
    a->SetSelected(true);
    b->SetSelected(true);
    multisel->UpdateGroup();
    multisel->SelectAll();
    multisel->AlignLeft();
    multisel->ScaleGroup();
    multisel->ClearSelection();
    EXPECT_FALSE(sizer->Attached());
    EXPECT_EQ(a->pos(), QPoint(50, 50));
    EXPECT_TRUE(a->Selected());
}
