/*
 * Drives the query builder form through its own widgets: the diagram of table windows and links,
 * the column grid and its popup menus, the criteria grid, the SQL page, the link dialog and
 * document files. Each test makes a fresh shown form with ShownBuilder, then adds tables and links
 * through the helpers below, which also find a link's middle, read its tooltip and split out the
 * generated select list. Modal dialogs are answered from timers, because opening one runs its own
 * event loop and returns only once it closes. The language is global to the process, so a test
 * that switches it switches it back.
 */
#include "ExpressBuilder.h"
#include "FakeEngine.h"
#include "QueryDocumentFile.h"
#include "TCheckListBoxEx.h"
#include "TCriteriaGridView.h"
#include "TLinkDlg.h"
#include "TSQLForm.h"
#include "TSQLGridView.h"
#include "TScrollBoxEx.h"
#include "TestSupport.h"
#include "ULang.h"
#include "ULangWidgets.h"

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <Qsci/qsciscintilla.h>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A shown builder on the sample tables: T_ORDER on the left, T_CLIENT well to its right.
std::unique_ptr<TSQLForm> ShownBuilder()
{
    // Runs once per process: the translation install and the English load happen only on the first
    // call, so a test that loads another language must restore English itself.
    static const bool translated = [] {
        InstallWidgetTranslation(Language);
        Language.SetFileName(SourcePath("data/Langs/English.lng"));
        return true;
    }();
    (void)translated;
    // The caller owns the form, which goes when its pointer does.
    auto form = std::make_unique<TSQLForm>();
    form->SetDBEngine(&SampleEngine().Engine);
    // Leaves room for the drops at x = 100 and x = 500 the helpers make.
    form->resize(1000, 700);
    form->show();
    // EXPECT rather than ASSERT: gtest's fatal assertions only compile in functions that return
    // void.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    return form;
}

int Item(TSQLForm& form, const QString& alias, const QString& field)
{
    // Index of the field among that table's field names, or -1 when the table has no such field.
    return int(form.Query().Tables[form.Query().FindTable(alias)].FieldNames.indexOf(field));
}

void AddLinkedPair(TSQLForm& form)
{
    form.DropTable("T_ORDER", QPoint(100, 60));
    form.DropTable("T_CLIENT", QPoint(500, 60));
    // The first link dropped gets index 0, the index callers use to address it.
    ASSERT_EQ(form.DropLink("T_ORDER", Item(form, "T_ORDER", "CLIENT"), "T_CLIENT", Item(form, "T_CLIENT", "ID")), 0);
    // Handles the events queued by the drops before callers read the link's geometry.
    QApplication::processEvents();
}

QPoint LinkMiddle(TSQLForm& form, int link)
{
    const auto [a, b] = form.LinkSegment(link);
    // Middle of the link's two end points: (100, 50) and (300, 70) give (200, 60).
    return (a + b) / 2;
}

QString HintAt(TSQLForm& form, QPoint at)
{
    QWidget* canvas = form.Diagram->Canvas();
    // A tooltip request at a canvas point, carrying the matching global position.
    QHelpEvent help(QEvent::ToolTip, at, canvas->mapToGlobal(at));
    QApplication::sendEvent(canvas, &help);
    // Empty when no tip shows after the request.
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

void ClickCell(TSQLGridView* view, int row, int col)
{
    // Clicks the cell's centre in viewport coordinates, where the grid takes its clicks.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualItemRect(view->item(row, col)).center());
}

QStringList SelectLine(TSQLForm& form)
{
    // Second line of the generated SQL, less its first two characters, split on ", ": the select
    // list's items in order, or one empty item when the SQL has no second line.
    return form.GenerateSQL().split(QStringLiteral("\r\n")).value(1).mid(2).split(QStringLiteral(", "));
}

} // namespace

TEST(SQLForm, DraggingAColumnHeaderChangesTheSelectOrder)
{
    auto form = ShownBuilder();
    form->AddTable("T_CLIENT", true);
    EXPECT_EQ(SelectLine(*form).value(0), "T_CLIENT.ID as [ID]");
    QHeaderView* header = form->ColumnsGridView->horizontalHeader();
    const int y = header->height() / 2;
    // Pressed 10 px into section 1 and released 2 px into section 0, with a short first step
    // before the long move.
    const QPoint from(header->sectionViewportPosition(1) + 10, y);
    const QPoint to(header->sectionViewportPosition(0) + 2, y);
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(header->viewport(), from + QPoint(-5, 0));
    QTest::mouseMove(header->viewport(), to);
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, to);

    // The drop swaps ID and NAME in the query itself.
    EXPECT_EQ(SelectLine(*form), (QStringList { "T_CLIENT.NAME as [Name]", "T_CLIENT.ID as [ID]",
                                     "T_CLIENT.TOWN as [Town (city) name]" }));
    // The header keeps showing the query's order: column 1 on screen is the first selected.
    EXPECT_EQ(header->logicalIndex(0), 0);
    // View column 0 now holds NAME: the columns moved in the model, not only on screen.
    EXPECT_EQ(form->ColumnsGridView->item(1, 0)->text(), "NAME (Text)");
}

TEST(SQLForm, ShownFunctionAndGroupRowsOpenTheirMenus)
{
    auto form = ShownBuilder();
    form->AddTable("T_ORDER", true);
    TSQLGridView* view = form->ColumnsGridView;
    TQueryModel& query = form->Query();
    // The model counts columns one ahead of the view, hence the - 1 on every view column below.
    const int amount = query.ColumnsGrid.FindColumn("T_ORDER", "AMOUNT (Currency)");
    const int client = query.ColumnsGrid.FindColumn("T_ORDER", "CLIENT (Numeric)");

    ClickCell(view, TSQLGrid::rowShow, client - 1);
    ASSERT_TRUE(form->ppShow->isVisible());
    EXPECT_TRUE(form->mnuShow->isChecked());
    // trigger() runs the action without the click that would close the popup, so each menu is
    // hidden by hand before the next cell click.
    form->mnuShow->trigger();
    form->ppShow->hide();
    EXPECT_FALSE(query.ColumnsGrid.IsShown(client));
    EXPECT_EQ(view->item(TSQLGrid::rowShow, client - 1)->text(), "");
    // Hiding a column also takes it out of the sort source list.
    EXPECT_FALSE(query.SortSrc.contains("T_ORDER.CLIENT (Numeric)"));
    ClickCell(view, TSQLGrid::rowShow, client - 1);
    EXPECT_FALSE(form->mnuShow->isChecked());
    form->mnuShow->trigger();
    form->ppShow->hide();
    EXPECT_EQ(view->item(TSQLGrid::rowShow, client - 1)->text(), "Yes");

    ClickCell(view, TSQLGrid::rowFunction, amount - 1);
    ASSERT_TRUE(form->ppFunc->isVisible());
    EXPECT_TRUE(form->mnuNoFunction->isChecked());
    // The chosen function's name goes into the model's function row; reopening the menu checks the
    // current one.
    form->mnuSum->trigger();
    form->ppFunc->hide();
    EXPECT_EQ(query.ColumnsGrid.Cell(amount, TSQLGrid::rowFunction), "SUM");
    ClickCell(view, TSQLGrid::rowFunction, amount - 1);
    EXPECT_TRUE(form->mnuSum->isChecked());
    form->mnuCount->trigger();
    form->ppFunc->hide();
    EXPECT_EQ(view->item(TSQLGrid::rowFunction, amount - 1)->text(), "COUNT");

    ClickCell(view, TSQLGrid::rowGroup, client - 1);
    ASSERT_TRUE(form->ppGroup->isVisible());
    EXPECT_FALSE(form->mnuGroup->isChecked());
    // Grouping is toggled the same way, and the reopened menu shows it checked.
    form->mnuGroup->trigger();
    form->ppGroup->hide();
    EXPECT_TRUE(query.ColumnsGrid.IsGrouped(client));
    ClickCell(view, TSQLGrid::rowGroup, client - 1);
    EXPECT_TRUE(form->mnuGroup->isChecked());
    form->ppGroup->hide();
}

TEST(SQLForm, CaptionsAreTypedWithoutSquareBrackets)
{
    auto form = ShownBuilder();
    form->AddTable("T_CLIENT", true);
    // View column 1 is model column 2, the one read back below.
    ClickCell(form->ColumnsGridView, TSQLGrid::rowCaption, 1);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    // Ctrl+A selects what the editor opened with, so the typing replaces it.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, "Full [name]");
    QTest::keyClick(editor, Qt::Key_Return);
    // The square brackets typed are dropped from the stored caption and the view follows;
    // WaitUntil allows for the commit arriving later.
    EXPECT_TRUE(WaitUntil([&] { return form->Query().ColumnsGrid.Cell(2, TSQLGrid::rowCaption) == "Full name"; }));
    EXPECT_TRUE(WaitUntil([&] { return form->ColumnsGridView->item(TSQLGrid::rowCaption, 1)->text() == "Full name"; }));

    // A key typed on a selected caption opens it with that key.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the last editor goes
    form->ColumnsGridView->setCurrentCell(TSQLGrid::rowCaption, 0);
    // A key on the selected caption opens an editor already holding that key.
    QTest::keyClick(form->ColumnsGridView, Qt::Key_N);
    auto* typed
        = qobject_cast<QLineEdit*>(form->ColumnsGridView->indexWidget(form->ColumnsGridView->currentIndex()));
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->text(), "n");
}

TEST(SQLForm, LinkHintsNeedNoSharedHandler)
{
    {
        auto first = ShownBuilder();
        auto second = ShownBuilder();
        AddLinkedPair(*first);
        AddLinkedPair(*second);
        // The first form goes while the second lives, and the third is made after both are gone:
        // each must still show its own link's hint.
        first.reset();
        EXPECT_EQ(HintAt(*second, LinkMiddle(*second, 0)), "T_ORDER.CLIENT (Numeric) = T_CLIENT.ID (Numeric)");
    }
    auto third = ShownBuilder();
    AddLinkedPair(*third);
    const QPoint middle = LinkMiddle(*third, 0);
    EXPECT_EQ(HintAt(*third, middle), "T_ORDER.CLIENT (Numeric) = T_CLIENT.ID (Numeric)");
    // 30 px below the middle is off the line, so the request hides the tip; the wait allows for it
    // closing later.
    HintAt(*third, middle + QPoint(0, 30)); // away from the line: the tip goes
    EXPECT_TRUE(WaitUntil([] { return !QToolTip::isVisible(); }));
}

TEST(SQLForm, RightClickNearALinkSelectsItAndOpensTheLinkMenu)
{
    auto form = ShownBuilder();
    AddLinkedPair(*form);
    QWidget* canvas = form->Diagram->Canvas();
    const QPoint middle = LinkMiddle(*form, 0);
    // 5 px from the line still hits it; at 20 px the click deselects (-1) and opens no menu.
    QTest::mouseClick(canvas, Qt::RightButton, {}, middle + QPoint(0, 5));
    EXPECT_EQ(form->SelectedLink, 0);
    EXPECT_TRUE(form->ppLink->isVisible());
    form->ppLink->hide();
    QTest::mouseClick(canvas, Qt::RightButton, {}, middle + QPoint(0, 20));
    EXPECT_EQ(form->SelectedLink, -1);
    EXPECT_FALSE(form->ppLink->isVisible());

    // A left click on the middle selects link 0 for the break command, which also clears every
    // Linked mark in T_ORDER's field list.
    QTest::mouseClick(canvas, Qt::LeftButton, {}, middle);
    form->mnuBreakConnect->trigger();
    EXPECT_TRUE(form->Query().Links.isEmpty());
    EXPECT_FALSE(form->TableWindow("T_ORDER")->List()->Linked.contains(true));
}

TEST(SQLForm, LinkDialogSetsTheOperatorAndTheTypeOfThePair)
{
    auto form = ShownBuilder();
    AddLinkedPair(*form);
    // A second link between the same pair, at index 1; the dialog edits the selected link.
    form->DropLink("T_ORDER", Item(*form, "T_ORDER", "ID"), "T_CLIENT", Item(*form, "T_CLIENT", "ID"));
    form->SelectedLink = 1;
    // Runs inside the dialog's modal loop, once OpenLinkDialog has opened it.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<TLinkDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Link Options");
        const QList<QRadioButton*> radios = dialog->findChildren<QRadioButton*>();
        ASSERT_EQ(radios.size(), 10);
        // Ten radios for operators and join types; radios 0 and 6 start checked.
        EXPECT_TRUE(radios[0]->isChecked() && radios[6]->isChecked());
        radios[3]->click(); // >=
        radios[8]->click(); // RIGHT OUTER JOIN
        dialog->findChild<QPushButton*>("btnOK")->click();
    });
    form->OpenLinkDialog();
    // The operator changes only on link 1, while the join type goes to both links of the pair.
    EXPECT_EQ(form->Query().Links[1].JoinOperator, 3);
    EXPECT_EQ(form->Query().Links[1].JoinType, 2);
    EXPECT_EQ(form->Query().Links[0].JoinType, 2);
    EXPECT_EQ(form->Query().Links[0].JoinOperator, 0);
}

TEST(SQLForm, LinkDialogShowsItsTextsWholeInBothLanguages)
{
    for (const char* language : { "data/Langs/English.lng", "data/Langs/Français.lng" }) {
        auto form = ShownBuilder();
        // Set after ShownBuilder, whose English load happens only on its first call.
        Language.SetFileName(SourcePath(language));
        AddLinkedPair(*form);
        form->SelectedLink = 0;
        QTimer::singleShot(0, [language] {
            auto* dialog = qobject_cast<TLinkDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            for (const QRadioButton* radio : dialog->findChildren<QRadioButton*>()) {
                // Each radio must be at least its hinted width and end inside the dialog, in
                // either language.
                EXPECT_GE(radio->width(), radio->sizeHint().width())
                    << language << radio->text().toStdString();
                EXPECT_TRUE(dialog->rect().contains(radio->mapTo(dialog, radio->rect().bottomRight())))
                    << language << radio->text().toStdString();
            }
            // reject() ends the dialog, so OpenLinkDialog returns and the loop goes on.
            dialog->reject();
        });
        form->OpenLinkDialog();
    }
    // Back to English for the tests that follow, since the language is global.
    Language.SetFileName(SourcePath("data/Langs/English.lng"));
}

TEST(SQLForm, TheSqlPageFollowsEveryChangeOfTheDiagram)
{
    auto form = ShownBuilder();
    form->AddTable("T_ORDER", true);
    form->DropTable("T_CLIENT", QPoint(500, 60));
    form->pcMain->setCurrentWidget(form->tsSQL);
    const QString before = form->mSQL->text();
    ASSERT_FALSE(before.isEmpty());
    ASSERT_EQ(form->DropLink(
                  "T_ORDER", Item(*form, "T_ORDER", "CLIENT"), "T_CLIENT", Item(*form, "T_CLIENT", "ID")),
        0);
    // The SQL page is refreshed while it stays current.
    EXPECT_NE(form->mSQL->text(), before); // the join, without leaving the page
    EXPECT_EQ(form->mSQL->text(), form->GenerateSQL());
    form->SelectedLink = 0;
    form->mnuBreakConnect->trigger();
    // Breaking the link gives back exactly the text from before it.
    EXPECT_EQ(form->mSQL->text(), before);
}

TEST(SQLForm, ClosingAWindowWithCheckedFieldsAsksFirst)
{
    auto form = ShownBuilder();
    form->AddTable("T_CLIENT", true);
    form->DropTable("T_PRODUCT", QPoint(400, 60));
    QToolButton* close = form->TableWindow("T_CLIENT")->findChild<QToolButton*>("btnClose");
    {
        // The watcher answers No, so both tables stay; its Texts hold the question asked.
        TModalWatcher no(QMessageBox::No);
        close->click();
        EXPECT_EQ(no.Texts, QStringList { Language.SectionText("SQLForm", "msgCloseTableConfirm") });
    }
    EXPECT_EQ(form->Query().Tables.size(), 2);
    {
        TModalWatcher yes(QMessageBox::Yes);
        close->click();
    }
    EXPECT_EQ(form->Query().FindTable("T_CLIENT"), -1);
    // Closing the only table with checked fields empties the column grid and the sort list.
    EXPECT_TRUE(form->Query().ColumnsGrid.IsEmpty());
    EXPECT_TRUE(form->Query().SortSrc.isEmpty());
    {
        TModalWatcher watcher(QMessageBox::No);
        form->TableWindow("T_PRODUCT")->findChild<QToolButton*>("btnClose")->click();
        EXPECT_TRUE(watcher.Texts.isEmpty()); // nothing checked: no question
    }
    EXPECT_TRUE(form->Query().Tables.isEmpty());
}

TEST(SQLForm, MovedCriteriaRowsMoveTheCriteria)
{
    auto form = ShownBuilder();
    TQueryModel& query = form->Query();
    query.SetCriterion(0, "a");
    query.AddCriterion();
    query.SetCriterion(1, "b");
    query.CriteriaType = 2;
    form->Refresh();
    // Moving header row 0 below row 1 reorders the criteria in the query.
    form->CriteriaGridView->verticalHeader()->moveSection(0, 1);
    EXPECT_EQ(query.Criteria, (QStringList { "b", "a" }));
    const QAbstractItemModel* rows = form->CriteriaGridView->model();
    // The row labels follow position, not the criterion: after the move row 0 still reads NOT and
    // row 1 OR.
    EXPECT_EQ(rows->headerData(0, Qt::Vertical).toString(), "NOT");
    EXPECT_EQ(rows->headerData(1, Qt::Vertical).toString(), "OR");
    EXPECT_EQ(form->CriteriaGridView->item(0, 0)->text(), "b");
}

TEST(SQLForm, SqlPageShowsTheTextOrWhyThereIsNone)
{
    auto form = ShownBuilder();
    form->pcMain->setCurrentWidget(form->tsSQL);
    // With no table the page holds the reason as an SQL comment, and generating is disabled.
    EXPECT_EQ(form->mSQL->text(), "--" + Language.SectionText("TSQLGrid", "msgOneFieldTableIsRequired"));
    EXPECT_FALSE(form->actGenerateSQL->isEnabled());
    form->pcMain->setCurrentWidget(form->tsColumns);
    form->AddTable("T_PRODUCT", true);
    EXPECT_TRUE(form->actGenerateSQL->isEnabled());
    // Generating switches to the SQL page and fills it.
    form->actGenerateSQL->trigger();
    EXPECT_EQ(form->pcMain->currentWidget(), form->tsSQL);
    EXPECT_EQ(form->mSQL->text(), form->GenerateSQL());
    EXPECT_TRUE(form->actAccept->isEnabled());
    EXPECT_TRUE(form->actFileSave->isEnabled());
}

TEST(SQLForm, DocumentFileLoadsIntoTheViews)
{
    auto source = ShownBuilder();
    source->AddTable("T_CLIENT", true);
    TTestDir dir;
    WriteQueryDocumentFile(dir.Path("q.VQB"), source->SaveToText());
    EXPECT_EQ(source->mSQL->text(), source->GenerateSQL());
    auto form = ShownBuilder();
    form->AddTable("T_PRODUCT", true);
    // Loading replaces the form's tables: T_PRODUCT goes, T_CLIENT returns with its three columns
    // in the sort list, and the SQL page is left empty.
    form->LoadFromFile(dir.Path("q.VQB"));
    ASSERT_NE(form->TableWindow("T_CLIENT"), nullptr);
    EXPECT_EQ(form->TableWindow("T_PRODUCT"), nullptr);
    EXPECT_EQ(form->lbxSortSrc->count(), 3);
    EXPECT_TRUE(form->mSQL->text().isEmpty());
}

TEST(SQLForm, CriteriaEllipsisOpensTheExpressionBuilderOnTheTypedText)
{
    auto form = ShownBuilder();
    form->AddTable("T_PRODUCT", true);
    form->pcMain->setCurrentWidget(form->tsCriteria);
    TCriteriaGridView* grid = form->CriteriaGridView;
    grid->EditRow(0);
    auto* editor = grid->findChild<TExpEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText("T_PRODUCT.ID > 1 ");
    // Answered from a timer: the builder runs its own event loop.
    QTimer answer;
    // Polls every 20 ms until the builder is the active modal widget, then stops so it answers
    // only once.
    QObject::connect(&answer, &QTimer::timeout, [&answer] {
        auto* builder = qobject_cast<TExpBuilder*>(QApplication::activeModalWidget());
        if (!builder)
            return;
        answer.stop();
        EXPECT_EQ(builder->Memo1->toPlainText(), "T_PRODUCT.ID > 1 ");
        // Button10 appends "AND " after the typed text, so OK gives "T_PRODUCT.ID > 1 " + "AND " +
        // "T_PRODUCT.ID < 9".
        QTest::mouseClick(builder->findChild<QPushButton*>("Button10"), Qt::LeftButton);
        builder->Memo1->insertPlainText("T_PRODUCT.ID < 9");
        QTest::mouseClick(builder->btnOK, Qt::LeftButton);
    });
    answer.start(20);
    // The click returns only once the builder has closed.
    QTest::mouseClick(editor->EditButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return form->Query().Criteria[0] == "T_PRODUCT.ID > 1 AND T_PRODUCT.ID < 9"; }));
    EXPECT_EQ(grid->item(0, 0)->text(), "T_PRODUCT.ID > 1 AND T_PRODUCT.ID < 9");
}

TEST(SQLForm, TheCriteriaCommandsWaitForACriterion)
{
    auto form = ShownBuilder();
    auto* remove = form->findChild<QPushButton*>("btnDelCriteria");
    auto* clear = form->findChild<QPushButton*>("btnClearCriteria");
    ASSERT_TRUE(remove && clear);
    EXPECT_FALSE(remove->isEnabled());
    EXPECT_FALSE(clear->isEnabled());
    // Refresh lets the buttons see the new criterion.
    form->Query().SetCriterion(0, "a");
    form->Refresh();
    EXPECT_TRUE(remove->isEnabled());
    EXPECT_TRUE(clear->isEnabled());
    QTest::mouseClick(clear, Qt::LeftButton);
    // Clearing leaves one empty criterion rather than an empty list, and disables both buttons
    // again.
    EXPECT_EQ(form->Query().Criteria, QStringList { "" });
    EXPECT_FALSE(remove->isEnabled());
    EXPECT_FALSE(clear->isEnabled());
}

// A new criterion opens at once with the focus in it, a click opens a criterion, typing on a
// selected one opens it with what was typed, and Return commits it.
TEST(SQLForm, ACriterionOpensOnAClickOrOnTypingAndReturnCommitsIt)
{
    auto form = ShownBuilder();
    // Activated so the new editor can take the keyboard focus checked below.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->pcMain->setCurrentWidget(form->tsCriteria);
    TCriteriaGridView* grid = form->CriteriaGridView;
    // The open criterion editor, or null when none is open.
    const auto editor = [grid] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // closed editors go
        return grid->findChild<TExpEdit*>();
    };
    // Adding a criterion appends row 2 and opens it at once with the focus.
    QTest::mouseClick(form->findChild<QPushButton*>("btnAddCiteria"), Qt::LeftButton);
    ASSERT_EQ(grid->rowCount(), 2);
    ASSERT_NE(editor(), nullptr);
    EXPECT_TRUE(editor()->hasFocus());
    QTest::keyClicks(editor(), "B > 1");
    QTest::keyClick(editor(), Qt::Key_Return);
    QApplication::processEvents();
    // Return commits into the new second criterion and closes the editor; the first stays empty.
    EXPECT_EQ(form->Query().Criteria, (QStringList { "", "B > 1" }));
    EXPECT_EQ(editor(), nullptr);

    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(0, 0)).center());
    ASSERT_NE(editor(), nullptr);
    // Escape closes the editor.
    QTest::keyClick(editor(), Qt::Key_Escape);
    ASSERT_EQ(editor(), nullptr);
    // A key on the selected cell opens it holding that key.
    QTest::keyClick(grid, Qt::Key_A);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->text(), "a");
}
