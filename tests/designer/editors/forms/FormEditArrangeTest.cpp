// What marks the form editor modified: every change of a position, a size or the stacking
// order, and nothing else.
#include "FormEditFixture.h"

#include "UFieldImages.h"
#include "ULang.h"
#include "UMultisel.h"
#include "UObjSizer.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QListWidget>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

namespace {

// Key in the frmFormEdit section of the language file.
const QString Question = QStringLiteral("msgSaveConfirm");

} // namespace

TEST_F(FormEditTest, ArrangingAGroupAsksOnCloseAndYesKeepsIt)
{
    AddRow({ "A", 1, 20, 20 });
    AddRow({ "B", 1, 200, 60 });
    AddRow({ "C", 1, 300, 100 });
    const struct {
        const char* Name;
        std::function<void(TfrmFormEdit&)> Arrange;
        QString Stored; // "left,top" of A, B and C afterwards
    } cases[] = {
        { "align top", [](TfrmFormEdit& e) { e.actAlignTop->trigger(); }, "20,20 200,20 300,20" },
        { "align left", [](TfrmFormEdit& e) { e.actAlignLeft->trigger(); }, "20,20 20,60 20,100" },
        { "arrow keys", [](TfrmFormEdit& e) { QTest::keyClick(e.ZAC, Qt::Key_Down); },
            "20,30 200,70 300,110" },
        { "spacing", [](TfrmFormEdit& e) { e.actSpacedVAlign->trigger(); }, "20,20 200,60 300,100" },
    };
    for (const auto& c : cases) {
        // A new editor for each case, opened on rows reset to the same start.
        editor.reset();
        connection.Execute("UPDATE T_FORM_FIELDS SET ATOP=20, ALEFT=20 WHERE FIELD_NAME='A'");
        connection.Execute("UPDATE T_FORM_FIELDS SET ATOP=60, ALEFT=200 WHERE FIELD_NAME='B'");
        connection.Execute("UPDATE T_FORM_FIELDS SET ATOP=100, ALEFT=300 WHERE FIELD_NAME='C'");
        TfrmFormEdit& e = Open();
        e.actSelectAll->trigger();
        ASSERT_TRUE(e.Multisel->IsGroupAttached()) << c.Name;
        // The arrow-key case needs the design surface to hold the keyboard focus.
        ASSERT_TRUE(e.ZAC->hasFocus()) << c.Name;
        c.Arrange(e);
        // The three controls start 40 px apart, so even spacing moves nothing and must not mark
        // the form modified.
        const bool changed = QString(c.Stored) != "20,20 200,60 300,100";
        EXPECT_EQ(e.Modified(), changed) << c.Name;
        // Answers Yes to the save question, so the stored rows show what was arranged.
        TModalWatcher yes(QMessageBox::Yes);
        EXPECT_TRUE(e.CloseQuery()) << c.Name;
        EXPECT_EQ(yes.Texts,
            changed ? QStringList { Language.SectionText("frmFormEdit", Question) } : QStringList())
            << c.Name;
        // SQL & joins left and top into text like "200,60".
        EXPECT_EQ(Value("SELECT ALEFT & ',' & ATOP FROM T_FORM_FIELDS WHERE FIELD_NAME='A'").toString() + ' '
                + Value("SELECT ALEFT & ',' & ATOP FROM T_FORM_FIELDS WHERE FIELD_NAME='B'").toString() + ' '
                + Value("SELECT ALEFT & ',' & ATOP FROM T_FORM_FIELDS WHERE FIELD_NAME='C'").toString(),
            c.Stored)
            << c.Name;
    }
}

TEST_F(FormEditTest, AStepThatMovesNothingLeavesTheFormUnmodified)
{
    AddRow({ "NAME", 1, 20, 20 });
    AddRow({ "TOWN", 1, 20, 80 });
    TfrmFormEdit& e = Open();
    e.lvFields->setCurrentRow(1);
    // TOWN, the later row, is already the top-most control, so moving it forward changes nothing.
    e.actForward->trigger(); // TOWN, the top-most one, stays where it is
    EXPECT_FALSE(e.Modified());
    e.actBackward->trigger(); // TOWN goes under NAME
    EXPECT_TRUE(e.Modified());
}

TEST_F(FormEditTest, ChoosingAControlAtAnEdgeLeavesItWhereItIs)
{
    AddRow({ "LEFT", 1, 0, 0 });
    // A first editor is opened only to measure the surface; a control 100 px wide placed here
    // touches the right edge.
    const int right = Open().Surface()->width() - 100; // touching the right edge
    AddRow({ "RIGHT", 1, right, 60 });
    // Reopened so that RIGHT is loaded along with LEFT.
    editor.reset();
    TfrmFormEdit& reopened = Open();
    for (const char* name : { "_LEFT", "_RIGHT" }) {
        const QRect before = Control(name)->geometry();
        // Framing must not snap the control to the grid or pull it in from the edge.
        Frame(Control(name));
        EXPECT_EQ(Control(name)->geometry(), before) << name;
    }
    EXPECT_FALSE(reopened.Modified());
    TModalWatcher none;
    EXPECT_TRUE(reopened.CloseQuery());
    EXPECT_TRUE(none.Texts.isEmpty());
}

// A click on a control frames it; a second one, inside the frame or on a handle, without
// motion, leaves it where it is, off the grid or at the page's edge: nothing to save.
TEST_F(FormEditTest, ClicksWithoutMotionLeaveTheControlWhereItIs)
{
    // A position off the grid, which a click must not round.
    AddRow({ "NAME", 1, 69, 36 });
    const int right = Open().Surface()->width() - 100;
    AddRow({ "RIGHT", 1, right, 120 });
    editor.reset();
    TfrmFormEdit& e = Open();
    for (const char* name : { "_NAME", "_RIGHT" }) {
        TControlField* control = Control(name);
        const QRect before = control->geometry();
        MouseClickAt(e.Surface(), before.center()); // frames it
        ASSERT_EQ(e.FramedControl(), control) << name;
        const QSize frame = e.ObjectSizer->size();
        const struct {
            const char* Name;
            QPoint At; // in the frame
        } clicks[] = { { "inside", QPoint(frame.width() / 2, frame.height() / 2) },
            { "top-left", QPoint(2, 2) }, { "bottom-right", QPoint(frame.width() - 3, frame.height() - 3) },
            { "right edge", QPoint(frame.width() - 2, frame.height() / 2) } };
        for (const auto& c : clicks) {
            MouseClickAt(e.ObjectSizer, c.At);
            EXPECT_EQ(control->geometry(), before) << name << ' ' << c.Name;
            EXPECT_EQ(e.FramedControl(), control) << name << ' ' << c.Name;
        }
    }
    EXPECT_FALSE(e.Modified());
    TModalWatcher none;
    EXPECT_TRUE(e.CloseQuery());
    EXPECT_TRUE(none.Texts.isEmpty());
}

// Each button of the floating tool bar, clicked with the mouse, acts on the framed control.
TEST_F(FormEditTest, TheFloatingToolBarActsOnTheFramedControl)
{
    AddRow({ "A", 1, 20, 20, 100, 39, 0, 0 });
    AddRow({ "B", 1, 300, 20, 100, 39, 0, 1 });
    const struct {
        const char* Button;
        const char* Framed;
        std::function<bool(TfrmFormEdit&, TControlField*)> Done;
    } cases[] = {
        { "btnHideFieldTools", "_A", [](TfrmFormEdit&, TControlField* c) { return c->isHidden(); } },
        { "btnToggleLockTools", "_A", [](TfrmFormEdit&, TControlField* c) { return c->Locked(); } },
        { "btnForwardTools", "_A",
            [](TfrmFormEdit& e, TControlField* c) { return e.Surface()->DesignControls().last() == c; } },
        { "btnBackwardTools", "_B",
            [](TfrmFormEdit& e, TControlField* c) { return e.Surface()->DesignControls().first() == c; } },
    };
    for (const auto& c : cases) {
        // Each button is tried on a newly opened editor.
        editor.reset();
        TfrmFormEdit& e = Open();
        TControlField* control = Control(c.Framed);
        MouseClickAt(e.Surface(), control->geometry().center());
        ASSERT_EQ(e.FramedControl(), control) << c.Button;
        // Found by object name, then clicked with the mouse so the button's own click path runs.
        auto* button = e.pnTools->findChild<QToolButton*>(c.Button);
        ASSERT_TRUE(button && button->isVisible()) << c.Button;
        EXPECT_TRUE(button->isEnabled()) << c.Button;
        MouseClickAt(button, button->rect().center());
        EXPECT_TRUE(c.Done(e, control)) << c.Button;
        EXPECT_TRUE(e.Modified()) << c.Button;
    }
}

TEST_F(FormEditTest, ATextMadeTallerIsListedAsAMemoAndItsToolsFollowIt)
{
    AddRow({ "NOTES", 1, 20, 20 });
    TfrmFormEdit& e = Open();
    Frame(Control("_NOTES"));
    ASSERT_TRUE(e.pnTools->isVisible());
    // The list icon before the change, for comparison.
    const QImage text = e.lvFields->item(0)->icon().pixmap(16).toImage();
    // A text field made 80 px tall is turned into a memo.
    e.spHeight->setValue(80); // typed into the property panel
    e.spLeft->setValue(150);
    EXPECT_EQ(Control("_NOTES")->FieldType(), TDesignFieldType::Memo);
    EXPECT_NE(e.lvFields->item(0)->icon().pixmap(16).toImage(), text);
    EXPECT_EQ(e.lvFields->item(0)->icon().pixmap(16).toImage(),
        QIcon(FieldTypeIcon(TDesignFieldType::Memo, TIconSize::Small)).pixmap(16).toImage());
    // The tool panel is placed just right of the frame after the frame moved left to 150.
    EXPECT_EQ(e.pnTools->x(), e.ObjectSizer->geometry().right() + 1); // beside the moved frame
    EXPECT_TRUE(e.Modified());
}
