/*
 * Tests the page commands of the form editor: adding, renaming, moving and deleting pages, moving
 * a control to another page, and the parts hidden in the simple mode the editor opens in here.
 * Pages are stored in T_FORM.TABS as titles each ended by CRLF, and TABS_POS holds the tab
 * position. Tests set these by SQL before Open and read them back after SaveForm.
 */
#include "FormEditFixture.h"

#include "TGroupRectangle.h"
#include "UGrid.h"
#include "ULang.h"
#include "UMultisel.h"
#include "UObjSizer.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <tuple>

TEST_F(FormEditTest, PagesAreAddedRenamedMovedAndSaved)
{
    TfrmFormEdit& e = Open();
    // With a single page the tab bar is hidden and the page cannot be deleted.
    EXPECT_FALSE(e.pcForm->tabBar()->isVisible());
    EXPECT_FALSE(e.actTabsDelete->isEnabled());
    e.TabsAdd();
    e.edtTabs->setText("Second");
    // setText does not emit textEdited, so the signal is sent by hand as typing would.
    emit e.edtTabs->textEdited("Second");
    EXPECT_TRUE(e.pcForm->tabBar()->isVisible());
    EXPECT_EQ(e.pcForm->tabText(1), "Second");
    e.cbxTabsPos->setCurrentIndex(1);
    // The same holds for activated, which setCurrentIndex does not emit.
    emit e.cbxTabsPos->activated(1);
    // Moves the page just added to the front; at the top, Up is disabled.
    e.TabsUp();
    EXPECT_EQ(e.pcForm->tabText(0), "Second");
    EXPECT_FALSE(e.actTabsUp->isEnabled());
    e.SaveForm();
    EXPECT_EQ(Value("SELECT TABS & '/' & TABS_POS FROM T_FORM").toString(), "Second\r\nMain\r\n/1");
}

TEST_F(FormEditTest, AMovedPageIsTheOneSelectedAndShown)
{
    connection.Execute("UPDATE T_FORM SET TABS=:T", { { "T", "One\r\nTwo\r\nThree\r\n" } });
    TfrmFormEdit& e = Open();
    // The properties panel is set to the pages tab, and it must stay there after each move.
    e.pcProperties->setCurrentWidget(e.tsTabs);
    // From One, Two, Three, moving Three up gives One, Three, Two. Moving One down gives Three,
    // One, Two. Moving Two up gives Three, Two, One, and moving it up again gives Two, Three, One.
    // Each time the moved page stays selected and shown.
    for (const auto& [move, row, title] :
        { std::tuple { &TfrmFormEdit::TabsUp, 2, "Three" }, std::tuple { &TfrmFormEdit::TabsDown, 0, "One" },
            std::tuple { &TfrmFormEdit::TabsUp, 2, "Two" }, std::tuple { &TfrmFormEdit::TabsUp, 1, "Two" } }) {
        e.lbxTabs->setCurrentRow(row); // the form shows another page, or this one in the last move
        (e.*move)();
        QTest::qWait(150); // the panel's delayed turn to the form's pages
        const int shown = e.pcForm->currentIndex();
        EXPECT_EQ(e.lbxTabs->currentItem()->text(), title);
        EXPECT_EQ(e.pcForm->tabText(shown), title);
        EXPECT_EQ(e.lbxTabs->currentRow(), shown);
        EXPECT_TRUE(e.pcForm->currentWidget()->isVisible()) << title;
        EXPECT_EQ(e.CurrentPage(), e.pcForm->currentWidget());
        EXPECT_EQ(e.pcProperties->currentWidget(), e.tsTabs) << title;
    }
    e.SaveForm();
    EXPECT_EQ(Value("SELECT TABS FROM T_FORM").toString(), "Two\r\nThree\r\nOne\r\n");
}

TEST_F(FormEditTest, DownToOnePageTheHeaderGoesAndThePositionIsTop)
{
    connection.Execute("UPDATE T_FORM SET TABS=:T, TABS_POS=2", { { "T", "One\r\nTwo\r\n" } });
    TfrmFormEdit& e = Open();
    // TABS_POS 2 shows the tabs on the left.
    EXPECT_EQ(e.pcForm->tabPosition(), QTabWidget::West);
    e.lbxTabs->setCurrentRow(1);
    e.TabsDelete(); // an empty page goes without a question
    EXPECT_EQ(e.pcForm->count(), 1);
    EXPECT_FALSE(e.pcForm->tabBar()->isVisible());
    // Down to one page, the position returns to the top and saves as 0.
    EXPECT_EQ(e.pcForm->tabPosition(), QTabWidget::North);
    e.SaveForm();
    EXPECT_EQ(Value("SELECT TABS & '/' & TABS_POS FROM T_FORM").toString(), "One\r\n/0");
}

TEST_F(FormEditTest, DeletingAPageThatHoldsTheSelection)
{
    connection.Execute("UPDATE T_FORM SET TABS=:T", { { "T", "One\r\nTwo\r\nThree\r\n" } });
    // A2 and B2 are on the second page and C3 on the third.
    AddRow({ "A2", 1, 10, 10, 100, 39, 1, 0 });
    AddRow({ "B2", 1, 10, 100, 100, 39, 1, 1 });
    AddRow({ "C3", 1, 10, 10, 100, 39, 2, 0 });
    TfrmFormEdit& e = Open();
    e.pcForm->setCurrentIndex(1);
    e.lbxTabs->setCurrentRow(1);
    e.actSelectAll->trigger(); // the group rectangle frames both
    ASSERT_TRUE(e.Multisel->IsGroupAttached());
    {
        TModalWatcher no(QMessageBox::No);
        e.TabsDelete();
        // A page holding fields is deleted only after a question; No keeps all three pages.
        EXPECT_EQ(no.Texts, QStringList { Language.SectionText("frmFormEdit", "msgTabsDeleteConfirm") });
        EXPECT_EQ(e.pcForm->count(), 3);
    }
    // The sizer frames the group; the floating panel and the keyboard target were last on A2.
    Frame(Control("_A2"));
    e.actSelectAll->trigger();
    ASSERT_TRUE(e.Multisel->IsGroupAttached());
    // These helpers are watched through QPointer, so their destruction would show as null.
    const QList<QPointer<QWidget>> helpers { e.ObjectSizer, e.ObjectSizer->Overlay(), e.ZAC, e.Grid, e.pnTools,
        e.Multisel->GroupRectangle() };
    TModalWatcher yes(QMessageBox::Yes);
    e.TabsDelete();
    EXPECT_EQ(e.pcForm->count(), 2);
    // Deleting the page removes its controls and detaches the sizer, and the first page becomes
    // current.
    EXPECT_EQ(Control("_A2"), nullptr);
    EXPECT_FALSE(e.ObjectSizer->Attached());
    EXPECT_EQ(e.lbxTabs->currentRow(), 0);
    EXPECT_EQ(e.CurrentPage(), e.Pages()[0]);
    for (const QPointer<QWidget>& helper : helpers)
        EXPECT_FALSE(helper.isNull()); // moved off the page before it went
    // Now with a single control framed on the page that goes.
    e.pcForm->setCurrentIndex(1);
    e.lbxTabs->setCurrentRow(1);
    Frame(Control("_C3"));
    // The third page is now at index 1; the Yes watcher still answers its question.
    e.TabsDelete();
    EXPECT_EQ(e.pcForm->count(), 1);
    for (const QPointer<QWidget>& helper : helpers)
        EXPECT_FALSE(helper.isNull());
    Type({ "Amount" });
    e.AddField(TDesignFieldType::Numeric);
    EXPECT_EQ(e.FramedControl(), Control("_AMOUNT"));
    // A field added afterwards is framed, with the sizer on the remaining page.
    EXPECT_EQ(e.ObjectSizer->parentWidget(), e.Pages()[0]);
    e.SaveForm();
    EXPECT_EQ(CountRows("1=1"), 1);
}

TEST_F(FormEditTest, AControlMovedToTheSecondPageIsSavedThere)
{
    connection.Execute("UPDATE T_FORM SET TABS=:T", { { "T", "One\r\nTwo\r\n" } });
    AddRow({ "NAME", 1, 30, 40 });
    TfrmFormEdit& e = Open();
    Frame(Control("_NAME"));
    e.UpdateActions();
    EXPECT_TRUE(e.btnChangePage->isEnabled());
    // The control goes to the second page at the same position, which is then shown, and it stays
    // framed.
    e.MoveToPage(1);
    EXPECT_EQ(e.pcForm->currentIndex(), 1);
    EXPECT_EQ(Control("_NAME")->parentWidget(), e.Pages()[1]);
    EXPECT_EQ(Control("_NAME")->pos(), QPoint(30, 40));
    EXPECT_EQ(e.FramedControl(), Control("_NAME"));
    e.SaveForm();
    EXPECT_EQ(CountRows("PARENT_TAB=1"), 1);
}

TEST_F(FormEditTest, SimpleModeHidesTheActionsTabAndTheButtonTool)
{
    TfrmFormEdit& e = Open();
    EXPECT_FALSE(e.pcMain->tabBar()->isVisible());
    // The add-button tool is hidden, as is the main tab bar above.
    EXPECT_FALSE(e.pnFixedControls->findChild<QToolButton*>("btnAddButton")->isVisible());
    EXPECT_FALSE(e.actHelp->isEnabled()); // no main window's help
}

TEST_F(FormEditTest, TheActionsTabKeepsTheFormsActionsWithoutItsPage)
{
    connection.Execute("UPDATE T_FORM SET XML_ACTION='<xml/>', JS_ACTION='run();'");
    TfrmFormEdit& e = Open();
    e.pcMain->setCurrentWidget(e.tsAction);
    // Opening the actions tab raises one error, yet both stored actions are kept through the save.
    EXPECT_EQ(Errors.size(), 1); // no package beside the test program
    e.pcMain->setCurrentWidget(e.tsVisual);
    EXPECT_FALSE(e.Modified());
    e.SaveForm();
    EXPECT_EQ(Value("SELECT XML_ACTION & JS_ACTION FROM T_FORM").toString(), "<xml/>run();");
}
