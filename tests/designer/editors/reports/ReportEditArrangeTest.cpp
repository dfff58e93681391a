// What marks the report editor modified (every change of a position, a size or the stacking
// order, and nothing else), and where new items go.
#include "ReportEditFixture.h"

#include "ULang.h"
#include "UMultisel.h"
#include "UObjSizer.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using S = TReportSection;
using T = TDesignFieldType;

// Each case starts from A at 20,10 and B at 130,50, selects both, arranges them and then closes
// the editor, answering Yes. The save question is expected only when the case's stored positions
// differ from the starting ones. The table must then hold exactly those positions.
TEST_F(ReportEditTest, ArrangingAGroupAsksOnCloseAndYesKeepsIt)
{
    TReportItem a = Row(S::Body, 0, T::Text, "A"), b = Row(S::Body, 1, T::Text, "B");
    // Row gives every item a Top of 10. B starting 40 pixels lower is what lets aligning tops, or
    // leaving things alone, show in the stored rows.
    b.Top = 50;
    AddItems({ a, b });
    // Stored positions after each arrangement: aligning tops lifts B from 50 to A's 10. One Right
    // arrow shifts both items 10 pixels right (20 to 30 and 130 to 140). Doing nothing keeps the
    // start.
    const struct {
        const char* Name;
        std::function<void(TfrmReportEdit&)> Arrange;
        QStringList Stored; // "left,top" of A and B afterwards
    } cases[] = {
        { "align top", [](TfrmReportEdit& e) { e.actAlignTop->trigger(); }, { "20,10", "130,10" } },
        { "arrow keys", [](TfrmReportEdit& e) { QTest::keyClick(e.ZAC, Qt::Key_Right); },
            { "30,10", "140,50" } },
        { "nothing", [](TfrmReportEdit&) {}, { "20,10", "130,50" } },
    };
    for (const auto& c : cases) {
        // The previous case's editor is destroyed before the rows are reset, so each case opens a
        // new editor on freshly loaded rows.
        editor.reset();
        // The earlier case's Yes saved moved positions, so both rows are written back to the
        // starting values before each Open.
        design.Execute("UPDATE T_REPORT_FIELDS SET ATOP=10, ALEFT=20 WHERE FIELD_NAME='A'");
        design.Execute("UPDATE T_REPORT_FIELDS SET ATOP=50, ALEFT=130 WHERE FIELD_NAME='B'");
        TfrmReportEdit& e = Open();
        e.actSelectAll->trigger();
        // The arrangement only reaches both items when they are attached as a group. The arrow key
        // only reaches them while ZAC holds the focus.
        ASSERT_TRUE(e.Multisel->IsGroupAttached()) << c.Name;
        ASSERT_TRUE(e.ZAC->hasFocus()) << c.Name;
        c.Arrange(e);
        // A case counts as a change exactly when its expected rows differ from the start. For
        // "nothing" both lists are "20,10","130,50", so no question may appear.
        const bool changed = c.Stored != QStringList { "20,10", "130,50" };
        TModalWatcher yes(QMessageBox::Yes);
        EXPECT_TRUE(e.CloseQuery()) << c.Name;
        // A change must raise one box, the save confirmation from the language file. No change
        // must raise none.
        EXPECT_EQ(yes.Texts,
            changed ? QStringList { Language.SectionText("frmReportEdit", "msgSaveConfirm") } : QStringList())
            << c.Name;
        QStringList stored;
        // Builds "left,top" for A then B, in the same order as the case's Stored list.
        for (const char* name : { "A", "B" })
            stored << design
                          .Scalar(QStringLiteral(
                              "SELECT ALEFT & ',' & ATOP FROM T_REPORT_FIELDS WHERE FIELD_NAME='%1'")
                                      .arg(QLatin1String(name)))
                          .toString();
        EXPECT_EQ(stored, c.Stored) << c.Name;
    }
}

TEST_F(ReportEditTest, ChoosingAnItemIsNoChangeButAStepIs)
{
    AddItems({ Row(S::Body, 0, T::Text, "A"), Row(S::Body, 1, T::Text, "B") });
    Open();
    // B has NOrder 1, after A's 0, so it already sits at the top of the stacking order.
    Frame(Item(S::Body, "_B"));
    editor->StepItem(true); // the top-most one stays
    EXPECT_FALSE(editor->Modified());
    TModalWatcher none;
    EXPECT_TRUE(editor->CloseQuery());
    EXPECT_TRUE(none.Texts.isEmpty());
    // Stepping B down really reorders the section, so this step alone marks the editor modified.
    editor->StepItem(false);
    EXPECT_TRUE(editor->Modified());
}

// A second click on the framed item, inside or on a handle, leaves it where it is; a button of
// the floating tool bar acts on it.
TEST_F(ReportEditTest, ClicksWithoutMotionLeaveTheItemAndTheToolBarActsOnIt)
{
    TReportItem name = Row(S::Body, 0, T::Text, "Name");
    name.Left = 69;
    name.Top = 36;
    AddItems({ name, Row(S::Body, 1, T::Text, "Town") });
    Open();
    TControlField* item = Item(S::Body, "_Name");
    const QRect before = item->geometry();
    // The first click on the item's centre frames it and puts the sizer around it.
    MouseClickAt(editor->ActivePanel(), before.center());
    ASSERT_EQ(editor->FramedItem(), item);
    const QSize frame = editor->ObjectSizer->size();
    // Centre, near the top-left corner, near the bottom-right corner and near the bottom edge's
    // middle of the sizer. None of these clicks may move or resize the item.
    for (const QPoint at : { QPoint(frame.width() / 2, frame.height() / 2), QPoint(2, 2),
             QPoint(frame.width() - 3, frame.height() - 3), QPoint(frame.width() / 2, frame.height() - 2) }) {
        MouseClickAt(editor->ObjectSizer, at);
        EXPECT_EQ(item->geometry(), before) << at.x() << ',' << at.y();
    }
    EXPECT_FALSE(editor->Modified());

    // The forward button of the floating tool bar raises the framed item. Name starts under Town
    // (order 0 against 1), so afterwards it must be last in the section's list.
    auto* forward = editor->pnTools->findChild<QToolButton*>("btnForwardTools");
    ASSERT_TRUE(forward && forward->isVisible());
    MouseClickAt(forward, forward->rect().center());
    EXPECT_EQ(editor->Items(S::Body).last(), item);
    EXPECT_TRUE(editor->Modified());
}

// A new table report's header is 5 pixels high: an item added there makes it as high as the
// item, the next goes beside it, and none covers another or hides.
TEST_F(ReportEditTest, NewItemsOnAShortSectionCoverNothingAndShow)
{
    Open();
    editor->pcMain->setCurrentWidget(editor->tsHeader);
    ASSERT_EQ(editor->ActivePanel(), editor->pnReportHeader);
    // A 5-pixel header is lower than any item, so the first one added must make it grow.
    ASSERT_EQ(editor->pnReportHeader->height(), 5);
    // One text per label question: "Title" for the first AddItem, "Date" for the second.
    Labels = { "Title", "Date" };
    editor->AddItem(T::Label);
    const QList<TControlField*> first = editor->Items(S::Header);
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(editor->pnReportHeader->height(), first[0]->height());
    // the framed item's floating tools show beside it, in a row where the section is too low
    // for their column: each of their buttons in sight
    const QWidget* tools = editor->findChild<QWidget*>("pnTools");
    ASSERT_TRUE(tools && tools->isVisible());
    const QList<QToolButton*> buttons = tools->findChildren<QToolButton*>();
    ASSERT_EQ(buttons.size(), 3);
    for (const QToolButton* button : buttons) {
        // Each tool button's rectangle in header coordinates must overlap the header, end within
        // its width and not start above its top.
        const QRect at(button->mapTo(editor->pnReportHeader, QPoint()), button->size());
        EXPECT_TRUE(editor->pnReportHeader->rect().intersects(at)) << button->objectName().toStdString();
        EXPECT_LE(at.right(), editor->pnReportHeader->width()) << button->objectName().toStdString();
        EXPECT_GE(at.top(), 0) << button->objectName().toStdString();
    }
    editor->AddItem(T::Label);
    // FieldButtons().value(1) is the CLIENTS.NAME column. value gives null when there is no such
    // button, hence the ASSERT.
    QToolButton* column = editor->FieldButtons().value(1);
    ASSERT_TRUE(column);
    QTest::mouseClick(column, Qt::LeftButton);
    const QList<TControlField*> items = editor->Items(S::Header);
    ASSERT_EQ(items.size(), 3);
    for (int i = 0; i < items.size(); ++i) {
        // All three items lie inside the grown header and none overlaps an item added before it.
        EXPECT_TRUE(editor->pnReportHeader->rect().contains(items[i]->geometry())) << i;
        for (int j = 0; j < i; ++j)
            EXPECT_FALSE(items[i]->geometry().intersects(items[j]->geometry())) << i << " over " << j;
    }
    EXPECT_FALSE(items.last()->visibleRegion().isEmpty());
    EXPECT_EQ(editor->spSectionHeight->value(), editor->pnReportHeader->height());
    editor->SaveReport();
    // The grown height is what SaveReport writes to AHEIGHT_HEAD.
    EXPECT_EQ(design.Scalar("SELECT AHEIGHT_HEAD FROM T_REPORT").toInt(), editor->pnReportHeader->height());
}

TEST_F(ReportEditTest, EachNewItemIsPlacedClearOfTheLastOne)
{
    // End sits apart at 400,120, so the first new item must start at the usual place rather than
    // next to End.
    TReportItem end = Row(S::Body, 0, T::Label, "End");
    end.Left = 400;
    end.Top = 120;
    AddItems({ end });
    Open();
    QToolButton* name = editor->FieldButtons().value(1);
    ASSERT_TRUE(name);
    // Six column items plus the "Total" label make 8 items with End.
    for (int i = 0; i < 6; ++i)
        QTest::mouseClick(name, Qt::LeftButton);
    Labels = { "Total" };
    editor->AddItem(T::Label);
    const QList<TControlField*> items = editor->Items(S::Body);
    ASSERT_EQ(items.size(), 8);
    EXPECT_EQ(items[1]->pos(), QPoint(30, 30)); // the first where new items start, not by End
    // Every pair of items is checked, so no new item may cover End or any earlier new one.
    for (int i = 1; i < items.size(); ++i)
        for (int j = 0; j < i; ++j)
            EXPECT_FALSE(items[i]->geometry().intersects(items[j]->geometry())) << i << " over " << j;
    for (TControlField* item : items)
        EXPECT_LE(item->x() + item->width(), editor->ActivePanel()->width()) << item->Name().toStdString();
    EXPECT_EQ(items[2]->y(), items[1]->y()); // a row first
}

TEST_F(ReportEditTest, ANewItemTakesTheFirstRowWithRoomAndComesIntoSight)
{
    TReportItem band = Row(S::Body, 0, T::Shape, "Band"); // across the top of the page
    band.Left = 0;
    band.Top = 20;
    // Band covers the page's width from y 20 to 120 (20 + 100). Foot at 800 makes the section tall
    // enough to need scrolling.
    band.Width = 590;
    band.Height = 100;
    TReportItem foot = Row(S::Body, 1, T::Label, "Foot"); // at the page's bottom
    foot.Left = 20;
    foot.Top = 800;
    AddItems({ band, foot });
    Open();
    Labels = { "Total" };
    editor->AddItem(T::Label);
    const QList<TControlField*> items = editor->Items(S::Body);
    ASSERT_EQ(items.size(), 3);
    const TControlField* added = items.last();
    EXPECT_FALSE(added->geometry().intersects(items[0]->geometry()));
    // The first free row starts 10 pixels under Band's bottom edge of 120, giving 130. Foot's
    // lower edge is not where the new item goes.
    EXPECT_EQ(added->y(), 130) << "just below the band, not below every item";
    EXPECT_TRUE(editor->ActivePanel()->rect().contains(added->geometry()));
    // A non-empty visible region means the editor scrolled the new item into view.
    EXPECT_FALSE(added->visibleRegion().isEmpty()) << "scrolled into sight";
}
