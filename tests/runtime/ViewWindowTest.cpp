/*
 * Runs view windows, and views embedded in forms, against a small application of clients and their
 * orders. The tests check captions and column styles, row counts, scrolling and sorting over a
 * million rows, parameter dialogs, double-click navigation, and the main window's record commands
 * and status panel. TViewApp builds the design and data databases: a language file, four views,
 * the links from ORDER's columns and CLIENT's view fields to CLIENT's keys, then three clients and
 * five orders. ViewWindow puts each TfrmView in a QMdiArea with a TStubHost that notes requested
 * forms instead of opening them. FormViews closes the fixture's connections and starts a full
 * TfrmMain on the same files.
 */
#include "ErrorDisplay.h"
#include "FormActions.h"
#include "FormFixture.h"
#include "TDBGridEx.h"
#include "TDataSetTableModel.h"
#include "UForm.h"
#include "UIView.h"
#include "ULang.h"
#include "UMain.h"
#include "USQLParameters.h"
#include "SkinManager.h"
#include "UView.h"
#include "StandaloneViewHost.h"

#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <ctime>
#include <gtest/gtest.h>

namespace {

// Orders of clients: the client's name, age and first day are the keys that the order's
// CLIENT, CAGE and DAY refer to.
const QList<TFormDef> kForms = {
    { "CLIENT", { { "NAME", 1 }, { "AGE", 2 }, { "SINCE", 6 }, { "VNAME", 17 }, { "VAGE", 17 }, { "VSINCE", 17 },
                    { "VBROKEN", 17 } } },
    { "ORDER", { { "CLIENT", 5 }, { "CAGE", 2 }, { "DAY", 6 }, { "AMOUNT", 3 }, { "PAID", 9 }, { "PHOTO", 7 },
                   { "NOTE", 1 } } },
};

// View 1 selects every ORDER column under a caption of its own, ordered by ID, so record N is
// order N. With the five orders inserted below, the status line reads 1/5.
const char* const kOrders = "SELECT\r\n  [ORDER].ID as [ID], [ORDER].CLIENT as [Client], [ORDER].CAGE as [Age], "
                            "[ORDER].DAY as [Day], [ORDER].AMOUNT as [Amount], [ORDER].PAID as [Paid], "
                            "[ORDER].PHOTO as [Photo], [ORDER].NOTE as [Note]\r\nFROM\r\n  [ORDER]\r\nORDER BY\r\n  "
                            "[ORDER].ID ASC";
// View 2 reads the same table through the alias T_1 with DISTINCT, and selects no CLIENT column.
const char* const kDistinctAlias
    = "SELECT\r\n  DISTINCT T_1.ID as [ID], T_1.AMOUNT as [Amount]\r\nFROM\r\n  [ORDER] T_1\r\nORDER BY\r\n  T_1.ID ASC";
// View 4 holds two ID columns from different tables, each under its own caption, with the client
// joined by its name. It has no ORDER BY.
const char* const kTwinIds
    = "SELECT\r\n  [ORDER].ID as [Order no], CLIENT.ID as [Client no], [ORDER].[NOTE] as [Note]\r\n"
      "FROM\r\n  ([ORDER]\r\n    INNER JOIN CLIENT ON ( [ORDER].CLIENT = CLIENT.NAME ))";
// View 3 has the :least parameter, which brings up the parameter dialog. With 20 typed, orders 2
// (amount 20) and 4 (amount 100) pass; with 100, only order 4 passes.
const char* const kAtLeast = "SELECT\r\n  [ORDER].ID as [ID], [ORDER].AMOUNT as [Amount]\r\nFROM\r\n  [ORDER]\r\nWHERE\r\n"
                             "  ( [ORDER].AMOUNT >= :least )";

// Builds the whole application in the fixture's folder. Constructing it leaves both databases
// filled and the data connection open. Destroying it clears the language file name set here.
class TViewApp {
public:
    TViewApp() : App(kForms)
    {
        // The tests look for the second message, with %1 filled by the field and %2 by the view
        // caption, as in "cannot filter CLIENT of View 2".
        App.Dir.WriteFile("views.lng", "[frmForm]\nmsgLinkedFiedNotFoundInChildTable=no link\n"
                                      "msgViewFieldNotFoundInView=cannot filter %1 of %2\n");
        Language.SetFileName(App.Dir.Path("views.lng"));
        // Views get IDs 1 to 4 in the order of this list, with captions "View 1" to "View 4":
        // kOrders is 1, kDistinctAlias 2, kAtLeast 3 and kTwinIds 4. The tests open views by these
        // numbers.
        int id = 0;
        for (const char* sql : { kOrders, kDistinctAlias, kAtLeast, kTwinIds })
            App.Design.Execute("INSERT INTO T_VIEW (PK_VIEW, CAPTION, CATEGORY, NORDER, FVISIBLE, QUERY_SQL) "
                               "VALUES (:ID, :C, 'Views', :ID, -1, :SQL)",
                { { "ID", ++id }, { "C", QStringLiteral("View %1").arg(id) }, { "SQL", QString(sql) } });
        // Each ORDER column is linked to the CLIENT key it holds: the name, the age and the first
        // day.
        const std::pair<const char*, const char*> links[]
            = { { "CLIENT", "NAME" }, { "CAGE", "AGE" }, { "DAY", "SINCE" } };
        for (const auto& [column, key] : links)
            App.SetField("ORDER", column, { { "FK_FORM_FIELD", App.FieldId("CLIENT", key) }, { "LIST_TYPE", 2 } });
        // The four view fields of CLIENT each point to one of its keys. VBROKEN points to NAME
        // like VNAME and differs only in VALUES. The message expected for it names View 2, whose
        // query has no CLIENT column.
        const std::pair<const char*, const char*> views[]
            = { { "VNAME", "NAME" }, { "VAGE", "AGE" }, { "VSINCE", "SINCE" }, { "VBROKEN", "NAME" } };
        for (const auto& [field, key] : views)
            App.SetField("CLIENT", field,
                { { "FK_FORM_FIELD", App.FieldId("CLIENT", key) }, { "VALUES", field == QString("VBROKEN") ? "2" : "1" },
                    { "AWIDTH", 300 }, { "AHEIGHT", 150 } });
        // Rows go in only after the data database is opened. The third client has NULL for every
        // key, so its embedded views show no orders.
        App.OpenData();
        for (const char* client : { "('O''Brien', 42, '2024-01-05 00:00:00')", "('Smith', 7, '2024-02-01 00:00:00')",
                 "(NULL, NULL, NULL)" })
            App.Data.Execute(QStringLiteral("INSERT INTO CLIENT (NAME, AGE, SINCE) VALUES %1").arg(client));
        // Doubled quotes store the apostrophe of O'Brien. The fifth order's client text holds
        // quotes and an OR clause and matches no client. Only the second order has a photo.
        const char* const orders[] = {
            "('O''Brien', 42, '2024-01-05 00:00:00', 10.5, -1, NULL, 'first')",
            "('Smith', 7, '2024-02-01 00:00:00', 20, 0, :PHOTO, 'second')",
            "('O''Brien', 42, '2024-01-05 00:00:00', 7.25, -1, NULL, 'third')",
            "('Smith', 7, '2024-02-01 00:00:00', 100, 0, NULL, 'fourth')",
            "('x'' OR ''a''=''a', 0, NULL, 3, 0, NULL, 'fifth')",
        };
        // Only the row containing :PHOTO gets a bound value, a 4 by 4 PNG; the other rows pass an
        // empty map.
        for (const char* order : orders)
            App.Data.Execute(
                QStringLiteral("INSERT INTO [ORDER] (CLIENT, CAGE, [DAY], AMOUNT, PAID, PHOTO, [NOTE]) VALUES %1")
                    .arg(order),
                QString(order).contains(":PHOTO") ? QVariantMap { { "PHOTO", TestPng(4, 4) } } : QVariantMap {});
    }
    // Resets the language file name that the constructor pointed at views.lng.
    ~TViewApp() { Language.SetFileName(QString()); }

    TFormFixture App;
};

// A view window alone: every form opened is noted.
class TStubHost : public TStandaloneViewHost {
public:
    // Shares the fixture's design and data connections with every view window it hosts.
    explicit TStubHost(TFormFixture& app) : TStandaloneViewHost(app.Design, app.Data) {}
    // Notes "table id" for each form a double-click asks for and opens no window. Tests then
    // compare Opened with strings such as "ORDER 4".
    QWidget* OpenFormAt(const QString& table, qint64 id) override
    {
        Opened << QStringLiteral("%1 %2").arg(table).arg(id);
        return nullptr;
    }
    QStringList Opened;
};

// Collects the text of one field for query rows 0 to RowCount() - 1, read through RowRecord. An
// inactive query gives an empty list.
QStringList Column(TfrmIView& view, const char* field)
{
    QStringList values;
    zdb::TQueryDataSet& query = view.qryExecView;
    if (!query.Active())
        return values;
    for (int row = 0; row < query.RowCount(); ++row)
        values << query.FieldByName(field).TextOf(query.RowRecord(row));
    return values;
}

// Clicks a button of the parameter dialog once it is up (none: closes it), after typing `value`
// in its first edit.
void AnswerParameters(const char* button, const QString& value = QString())
{
    // Polling from a timer lets the answer arrive while the modal dialog runs its own event loop.
    // The timer therefore has to be armed before the window or view that shows the dialog. It
    // checks every 10 ms and does nothing until a TfrmSQLParameters is the active modal widget.
    auto timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [=] {
        auto dialog = qobject_cast<TfrmSQLParameters*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // The timer is stopped and scheduled for deletion before the click, so it answers only one
        // dialog.
        timer->deleteLater();
        timer->stop();
        if (!value.isEmpty())
            dialog->Edits().first()->setText(value);
        if (button)
            dialog->findChild<QPushButton*>(button)->click();
        else
            dialog->close();
    });
    timer->start(10);
}

// The middle of a row in the first visible column; for -1, below the last row.
QPoint RowPoint(TDBGridEx& grid, int row)
{
    // Skips hidden leading columns, such as ID, so the point falls inside a cell that is shown.
    int column = 0;
    while (grid.isColumnHidden(column))
        ++column;
    if (row >= 0)
        return grid.visualRect(grid.Model().index(row, column)).center();
    // For -1, the point lies 5 pixels under the last row's cell. The check fails the test if that
    // point is outside the viewport, where the click would miss the grid.
    const QRect last = grid.visualRect(grid.Model().index(grid.Model().rowCount() - 1, column));
    EXPECT_LT(last.bottom() + 5, grid.viewport()->height());
    return QPoint(last.center().x(), last.bottom() + 5);
}

class ViewWindow : public ::testing::Test {
protected:
    // Each call makes a new window that deletes itself when closed. The area is sized and shown
    // first, and the window is then shown and sized to 800 by 600, so the grid has real rows to
    // hit.
    TfrmView* Open(int viewId)
    {
        auto window = new TfrmView(fHost, viewId);
        window->setAttribute(Qt::WA_DeleteOnClose);
        fArea.addSubWindow(window);
        fArea.resize(900, 900);
        fArea.show();
        window->show();
        window->resize(800, 600);
        return window;
    }

    void DoubleClick(TfrmIView& view, int row)
    {
        // Double-clicks in the grid's viewport at the point RowPoint gives for the row.
        QTest::mouseDClick(view.dbgItems->viewport(), Qt::LeftButton, {}, RowPoint(*view.dbgItems, row));
    }

    // Members are built in declaration order: the application, then the host on its connections,
    // then the area. They are destroyed in reverse, so the area and its windows go before the host
    // they use.
    TViewApp fApp;
    TStubHost fHost { fApp.App };
    QMdiArea fArea;
};

} // namespace

TEST_F(ViewWindow, ShowsTheCaptionsHidesTheIdAndStylesTheColumns)
{
    TfrmView* window = Open(1);
    TfrmIView& view = *window->View();
    // The row count arrives apart from the query, so the test waits for both an active query and a
    // non-empty Position.
    ASSERT_TRUE(WaitUntil([&] { return view.qryExecView.Active() && !fHost.Position.isEmpty(); }));
    EXPECT_TRUE(fHost.Errors.isEmpty()) << fHost.Errors.join("\n").toStdString();
    EXPECT_EQ(fHost.Position, "1/5");
    // The view shows a SELECT's result and cannot be modified.
    EXPECT_FALSE(view.qryExecView.CanModify());

    TDBGridEx& grid = *view.dbgItems;
    const struct {
        const char* Field;
        const char* Caption;
        bool Visible;
        TDBColumnStyle Style;
    } columns[] = {
        { "ID", "ID", false, TDBColumnStyle::csNone },
        { "CLIENT", "Client", true, TDBColumnStyle::csNone },
        { "PAID", "Paid", true, TDBColumnStyle::csCheckBox },
        { "PHOTO", "Photo", true, TDBColumnStyle::csImage },
        { "NOTE", "Note", true, TDBColumnStyle::csNone },
    };
    for (const auto& c : columns) {
        TDBColumnEx* column = grid.ColumnByField(c.Field);
        ASSERT_NE(column, nullptr) << c.Field;
        EXPECT_EQ(column->Caption, c.Caption);
        EXPECT_EQ(column->Visible(), c.Visible) << c.Field;
        EXPECT_EQ(column->Style, c.Style) << c.Field;
        // Every listed column is at most 200 pixels wide; the check below pins NOTE at exactly
        // 200.
        EXPECT_LE(column->Width, 200) << c.Field;
    }
    EXPECT_EQ(grid.ColumnByField("NOTE")->Width, 200); // a 255-character text, narrowed
    EXPECT_TRUE(view.qryExecView.FieldByName("AMOUNT").Currency());
}

TEST_F(ViewWindow, CtrlEndShowsTheLastOfAMillionRowsWithoutReadingThemIntoTheGrid)
{
    // A recursive query adds orders 6 to 1000000 in one statement. With the fixture's five, the
    // view holds IDs 1 to 1000000.
    fApp.App.Data
        .PrepareNative("WITH RECURSIVE n(i) AS (SELECT 6 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000) "
                       "INSERT INTO [ORDER] (ID, AMOUNT, [NOTE]) SELECT i, i, 'order ' || i FROM n")
        .Execute();
    TfrmIView& view = *Open(1)->View();
    TDBGridEx& grid = *view.dbgItems;
    ASSERT_TRUE(WaitUntil([&] { return fHost.Position == "1/1000000"; })) << fHost.Position.toStdString();
    const int note = view.qryExecView.FieldByName("NOTE").Index();
    const auto shown
        = [&] { return grid.currentIndex().sibling(grid.currentIndex().row(), note).data().toString(); };

    // Ctrl+End reaches the last record. The model holds fewer than 1000 rows and the query has
    // fetched fewer than 1000, so the rows before the last were not all read.
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(fHost.Position, "1000000/1000000");
    EXPECT_EQ(shown(), "order 1000000");
    EXPECT_TRUE(grid.viewport()->rect().intersects(grid.visualRect(grid.currentIndex())));
    EXPECT_LT(grid.Model().rowCount(), 1000);
    EXPECT_LT(view.qryExecView.FetchedRowCount(), 1000);

    // Scrolled to its top, the grid gets the rows before in front; Up goes on from there.
    const int first = grid.Model().DataSetRow(0);
    // first is the query row at grid row 0 before scrolling. After SliderToMinimum, that record
    // must still be the top visible row, while grid row 0 now maps to an earlier query row.
    grid.verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(grid.Model().DataSetRow(grid.rowAt(0)), first); // in sight still
    EXPECT_LT(grid.Model().DataSetRow(0), first);
    // DataSetRow counts from 0 and RecNo from 1, so Up from query row first lands on RecNo first.
    // Since rows are ordered by ID, that record's note is "order first": with first at 999500, Up
    // shows "order 999500".
    grid.setCurrentIndex(grid.indexAt(QPoint(1, 1)));
    QTest::keyClick(&grid, Qt::Key_Up);
    EXPECT_EQ(view.qryExecView.RecNo(), first);
    EXPECT_EQ(shown(), QStringLiteral("order %1").arg(first));

    // Ctrl+Home returns to record 1 at grid row 0.
    QTest::keyClick(&grid, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(fHost.Position, "1/1000000");
    EXPECT_EQ(grid.currentIndex().row(), 0);
    EXPECT_TRUE(fHost.Errors.isEmpty()) << fHost.Errors.join("\n").toStdString();
}

TEST_F(ViewWindow, TheCountFollowsARunAgainAndEndsWithItsWindow)
{
    // Fills IDs 6 to 300000, so the view counts 300000 rows.
    fApp.App.Data
        .PrepareNative("WITH RECURSIVE n(i) AS (SELECT 6 UNION ALL SELECT i + 1 FROM n WHERE i < 300000) "
                       "INSERT INTO [ORDER] (ID, AMOUNT) SELECT i, i FROM n")
        .Execute();
    TfrmIView& view = *Open(1)->View();
    ASSERT_TRUE(WaitUntil([&] { return view.qryExecView.Active(); }));
    QTest::qWait(5); // counting
    // Deleting IDs 299991 to 300000 leaves 299990 rows. The rerun must report that total, not the
    // one the first count was working toward.
    fApp.App.Data.Execute("DELETE FROM [ORDER] WHERE ID > 299990");
    view.FormActivate(); // runs again: the count of the first run is dropped
    ASSERT_TRUE(WaitUntil([&] { return fHost.Position == "1/299990"; })) << fHost.Position.toStdString();

    // A second window is closed while it counts. The QPointer turns null once the window is
    // deleted.
    QPointer<TfrmView> closed = Open(1);
    ASSERT_TRUE(WaitUntil([&] { return closed->View()->qryExecView.Active(); }));
    QTest::qWait(5);
    closed->close();
    // Runs the deferred deletion now, so WA_DeleteOnClose has destroyed the window before the wait
    // below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(closed);
    QTest::qWait(50); // a slice of the count would come now
    // Any slice of the count delivered for the deleted window would show up here.
    EXPECT_TRUE(fHost.Errors.isEmpty()) << fHost.Errors.join("\n").toStdString();
}

// The status line counts what a filter of the column menu leaves, and shows no stale total meanwhile.
TEST_F(ViewWindow, TheCountFollowsAFilterOfTheColumnMenu)
{
    TfrmIView& view = *Open(1)->View();
    ASSERT_TRUE(WaitUntil([&] { return fHost.Position == "1/5"; })) << fHost.Position.toStdString();
    TDBGridEx& grid = *view.dbgItems;
    // Builds the filter menu of the CLIENT column; its actions are titled by the column's values,
    // Smith among them.
    grid.BuildColumnMenu(grid.ColumnIndexOf("CLIENT"));
    QAction* smith = nullptr;
    for (QAction* action : grid.ColumnMenu().actions())
        if (action->text() == "Smith")
            smith = action;
    ASSERT_NE(smith, nullptr);
    smith->trigger();
    EXPECT_NE(fHost.Position, "1/5");
    // Smith has orders 2 and 4, so the new count is 2, and Next moves to 2/2.
    ASSERT_TRUE(WaitUntil([&] { return fHost.Position == "1/2"; })) << fHost.Position.toStdString();
    view.qryExecView.Next();
    EXPECT_EQ(fHost.Position, "2/2");
    EXPECT_TRUE(fHost.Errors.isEmpty()) << fHost.Errors.join("\n").toStdString();
}

namespace {

// The time this thread has run, in seconds: what the window's thread spends itself, whatever
// else the machine runs.
double ThreadSeconds()
{
    // CLOCK_THREAD_CPUTIME_ID gives the CPU time of the calling thread alone. The seconds and
    // nanoseconds are joined into one double.
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + now.tv_nsec / 1e9;
}

} // namespace

// A click on a title sorts a million rows away from the window: the loop never works long
// between two events and never waits on the sort, the grid tells it sorts and shows the rows it
// had meanwhile, then the rows in the new order. (The sort alone takes a second or more.)
TEST_F(ViewWindow, AMillionRowsSortByATitleWithoutHoldingTheWindow)
{
    // AMOUNT is 1000000 - i, so order 1000000 has the lowest amount, 0, and order 6 the highest,
    // 999994.
    fApp.App.Data
        .PrepareNative("WITH RECURSIVE n(i) AS (SELECT 6 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000) "
                       "INSERT INTO [ORDER] (ID, AMOUNT, [NOTE]) SELECT i, 1000000 - i, 'order ' || i FROM n")
        .Execute();
    TfrmIView& view = *Open(1)->View();
    TDBGridEx& grid = *view.dbgItems;
    ASSERT_TRUE(WaitUntil([&] { return fHost.Position == "1/1000000"; }, 30000)) << fHost.Position.toStdString();
    // lbSorting is the label that shows while a sort runs.
    const QLabel* mark = grid.findChild<QLabel*>("lbSorting");
    ASSERT_NE(mark, nullptr);
    const auto firstNote = [&] { return grid.Model().index(0, view.qryExecView.FieldByName("NOTE").Index()).data().toString(); };
    QHeaderView* header = grid.horizontalHeader();
    const int amount = view.qryExecView.FieldByName("AMOUNT").Index();
    // The click point is 10 pixels into the AMOUNT title, halfway down the header.
    const QPoint title(header->sectionViewportPosition(amount) + 10, header->height() / 2);

    // The first click sorts ascending, so amount 0 of order 1000000 leads. The second sorts
    // descending, so 999994 of order 6 leads.
    for (const char* first : { "order 1000000", "order 6" }) { // ascending, then descending
        SCOPED_TRACE(first);
        double longestWork = 0, longestPause = 0;
        bool sawMark = false, sawRows = false;
        QElapsedTimer tick;
        double worked = ThreadSeconds();
        QTimer ticks;
        // A zero-interval timer fires whenever the loop is free. Each tick records the thread CPU
        // time used since the last tick as work, and the wall time between ticks as a pause. It
        // also notes whether the mark and any rows were seen while Sorting() held.
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            const double now = ThreadSeconds();
            longestWork = std::max(longestWork, now - worked);
            longestPause = std::max(longestPause, tick.restart() / 1000.0);
            worked = now;
            sawMark = sawMark || mark->isVisible();
            sawRows = sawRows || (view.qryExecView.Sorting() && grid.Model().rowCount() > 0);
        });
        tick.start();
        ticks.start(0);
        // The click is posted to the loop, so it happens with the ticks already running.
        QTimer::singleShot(0, [&] { QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, title); });
        // Waits up to 5 s for the sort to start, then up to 60 s for it to end.
        ASSERT_TRUE(WaitUntil([&] { return view.qryExecView.Sorting(); }, 5000));
        ASSERT_TRUE(WaitUntil([&] { return !view.qryExecView.Sorting(); }, 60000));
        ticks.stop();
        // No stretch of more than 0.1 s of this thread's CPU may pass between two ticks.
        EXPECT_LT(longestWork, 0.1);
        EXPECT_LT(longestPause, 0.5); // a loaded machine's own pauses, but no wait on the sort
        EXPECT_TRUE(sawMark);
        EXPECT_TRUE(sawRows);
        EXPECT_FALSE(mark->isVisible());
        EXPECT_EQ(firstNote(), first);
        // After sorting, the view is back on the first of the same million records.
        EXPECT_EQ(fHost.Position, "1/1000000");
    }
    EXPECT_TRUE(fHost.Errors.isEmpty()) << fHost.Errors.join("\n").toStdString();
}

TEST_F(ViewWindow, TwinColumnsKeepTheirOwnCaptionsAndFilters)
{
    TfrmIView& view = *Open(4)->View();
    ASSERT_TRUE(WaitUntil([&] { return view.qryExecView.Active(); }));
    TDBGridEx& grid = *view.dbgItems;
    // Both ID columns stay, each under the caption its own alias gives, with the note third.
    ASSERT_EQ(grid.ColumnCount(), 3);
    EXPECT_EQ(grid.Column(0).Caption, "Order no");
    EXPECT_EQ(grid.Column(1).Caption, "Client no");
    EXPECT_EQ(grid.Model().headerData(1, Qt::Horizontal).toString(), "Client no");
    // Client no 2 is Smith, whose orders are 2 and 4, "second" and "fourth". Filtering on the
    // order's ID of 2 would leave only "second".
    grid.ApplyFilterItem(1, 2, "2"); // Smith
    EXPECT_EQ(Column(view, "NOTE"), QStringList({ "second", "fourth" }));
    // The caption of the filtered column is unchanged.
    EXPECT_EQ(grid.Column(1).Caption, "Client no");
    EXPECT_TRUE(fHost.Errors.isEmpty()) << fHost.Errors.join("\n").toStdString();
}

TEST_F(ViewWindow, ARefreshRunsTheQueryAgainAtTheSameRow)
{
    TfrmIView& view = *Open(1)->View();
    ASSERT_TRUE(WaitUntil([&] { return view.qryExecView.Active(); }));
    // MoveBy(2) from record 1 lands on record 3, which is order 3.
    view.qryExecView.MoveBy(2);
    fApp.App.Data.Execute("UPDATE [ORDER] SET [NOTE]='changed' WHERE ID=3");
    // FormActivate runs the query again, comes back to record 3 and reads its changed note.
    view.FormActivate();
    EXPECT_EQ(view.qryExecView.RecNo(), 3);
    EXPECT_EQ(view.qryExecView.FieldByName("NOTE").AsString(), "changed");

    // With the host closing, activation runs nothing, so the deleted order 1 is still among the 5
    // rows.
    fHost.Closing = true;
    fApp.App.Data.Execute("DELETE FROM [ORDER] WHERE ID=1");
    view.FormActivate(); // the application is closing: nothing runs
    EXPECT_EQ(Column(view, "ID").size(), 5);
}

TEST_F(ViewWindow, ADoubleClickOpensTheFormOfTheRowThroughDistinctAndAlias)
{
    // Views 1 and 2 both carry ID. Grid row 3 is the fourth order, so the host is asked for ORDER
    // 4.
    for (int viewId : { 1, 2 }) {
        fHost.Opened.clear();
        TfrmIView& view = *Open(viewId)->View();
        ASSERT_TRUE(WaitUntil([&] { return view.qryExecView.Active(); }));
        // Renders the grid once before row rectangles are read for the click.
        view.dbgItems->grab();
        DoubleClick(view, 3);
        EXPECT_EQ(fHost.Opened, QStringList { "ORDER 4" }) << viewId;
        DoubleClick(view, -1); // below the rows
        EXPECT_EQ(fHost.Opened.size(), 1) << viewId;
    }
}

TEST_F(ViewWindow, CancelledParametersCloseTheWindowAndRunNothing)
{
    // The answer is armed before the window opens, because the dialog comes up as the view shows.
    AnswerParameters("btnCancel");
    QPointer<TfrmView> window = Open(3);
    TfrmIView* view = window->View();
    // Cancel closes the window, and WA_DeleteOnClose deletes it.
    ASSERT_TRUE(WaitUntil([&] { return !window; }));
    EXPECT_TRUE(fHost.Errors.isEmpty());

    // A view built outside any window goes through show and activate by hand. After a cancel, its
    // query stays closed and it is not prepared.
    auto alone = std::make_unique<TfrmIView>(fHost, 3);
    AnswerParameters("btnCancel");
    alone->FormShow();
    alone->FormActivate();
    EXPECT_FALSE(alone->qryExecView.Active());
    EXPECT_FALSE(alone->Prepared());
    (void)view;
}

TEST_F(ViewWindow, TypedParametersAreUsedAndAClosedDialogRunsWithEmptyValues)
{
    AnswerParameters("btnOK", "20");
    TfrmIView& typed = *Open(3)->View();
    ASSERT_TRUE(WaitUntil([&] { return typed.qryExecView.Active(); }));
    // Amount at least 20 leaves orders 2 and 4.
    EXPECT_EQ(Column(typed, "ID"), (QStringList { "2", "4" }));

    // Closing the dialog drops the typed 20: the parameter is left empty and the query returns no
    // rows.
    AnswerParameters(nullptr, "20");
    TfrmIView& closed = *Open(3)->View();
    ASSERT_TRUE(WaitUntil([&] { return closed.qryExecView.Active(); }));
    EXPECT_EQ(closed.qryExecView.ParamValue("least"), QString());
    EXPECT_TRUE(Column(closed, "ID").isEmpty());

    // A value set on the host beforehand, under the name LEAST, answers the parameter, and no
    // dialog answer is armed here. Only order 4 has an amount of at least 100, and the stored
    // values are emptied afterwards.
    fHost.Parameters.ParamValues.Set("LEAST", "100");
    TfrmIView& scripted = *Open(3)->View();
    ASSERT_TRUE(WaitUntil([&] { return scripted.qryExecView.Active(); }));
    EXPECT_EQ(Column(scripted, "ID"), QStringList { "4" });
    EXPECT_TRUE(fHost.Parameters.ParamValues.IsEmpty());
}

namespace {

// The runtime on the same application, with its forms and views.
class FormViews : public ::testing::Test {
protected:
    // The fixture's connections are closed before TfrmMain starts on the fixture's app.res and
    // default.asz. The registration and action calls come before show(), and the constructor waits
    // until the window reports a login.
    FormViews()
    {
        fApp.App.Design.Close();
        fApp.App.Data.Close();
        fWindow = std::make_unique<TfrmMain>(nullptr, QStringList { fApp.App.Dir.Path("app.res") }, fSkins,
            fApp.App.Dir.Path("default.asz"), fErrors);
        RegisterFormWindows(*fWindow);
        RegisterViewWindows(*fWindow);
        ConnectDataSetActions(*fWindow);
        fWindow->show();
        EXPECT_TRUE(WaitUntil([&] { return fWindow->LoggedIn(); }));
    }

    TfrmForm* OpenForm(const QString& table)
    {
        // Looks up the form's PK_FORM by table name through the main window's connection, then
        // shows that object as a form.
        const int id = fWindow->ADOConnection.Scalar("SELECT PK_FORM FROM T_FORM WHERE TABLE_NAME=:T", { { "T", table } }).toInt();
        return qobject_cast<TfrmForm*>(fWindow->ShowObject(id, TDesignObjectType::Form, false));
    }

    TfrmIView* View(TfrmForm& form, const char* field)
    {
        // Each view field sits in a widget named "_" plus the field name; the view is the
        // TfrmIView inside it.
        return form.findChild<QWidget*>(QString("_") + field)->findChild<TfrmIView*>();
    }

    // fApp is built first, so its files and rows exist before the constructor body makes fWindow.
    // fWindow, declared last, is destroyed before the skins and error display it was given.
    TViewApp fApp;
    TSkinManager fSkins;
    TErrorDisplay fErrors;
    std::unique_ptr<TfrmMain> fWindow;
};

} // namespace

TEST_F(FormViews, EmbeddedViewsFollowTheRecordByKeysOfEveryType)
{
    TModalWatcher boxes;
    TfrmForm* form = OpenForm("CLIENT");
    ASSERT_NE(form, nullptr);
    TfrmIView* byName = View(*form, "VNAME");
    ASSERT_NE(byName, nullptr);
    // VNAME is embedded and linked on CLIENT; both the link column and ID are hidden.
    EXPECT_TRUE(byName->Embedded);
    EXPECT_EQ(byName->SubFormInfo.LinkFieldName, "CLIENT");
    EXPECT_FALSE(byName->dbgItems->ColumnByField("CLIENT")->Visible());
    EXPECT_FALSE(byName->dbgItems->ColumnByField("ID")->Visible());

    const struct {
        const char* Client;
        QStringList Orders;
    } records[] = { { "O'Brien", { "1", "3" } }, { "Smith", { "2", "4" } }, { "", {} } };
    zdb::TDataSet& table = form->Data().Table;
    table.First();
    for (const auto& record : records) {
        SCOPED_TRACE(record.Client);
        EXPECT_EQ(table.FieldByName("NAME").AsString(), record.Client);
        for (const char* field : { "VNAME", "VAGE", "VSINCE" })
            EXPECT_EQ(Column(*View(*form, field), "ID"), record.Orders) << field;
        table.Next();
    }
    TfrmIView* broken = View(*form, "VBROKEN");
    // VBROKEN is marked broken, raises one message box while the form opens, and then shows all 5
    // orders unfiltered.
    EXPECT_TRUE(broken->SubFormInfo.Broken);
    EXPECT_EQ(boxes.Texts, QStringList { "cannot filter CLIENT of View 2" }); // once only
    EXPECT_EQ(Column(*broken, "ID").size(), 5);
}

TEST_F(FormViews, AFormOpenedFromALinkedViewGivesNewRecordsTheKey)
{
    TModalWatcher boxes;
    TfrmForm* clients = OpenForm("CLIENT");
    ASSERT_NE(clients, nullptr);
    TfrmIView& view = *View(*clients, "VNAME");
    clients->pcForm->grab();
    view.dbgItems->grab();
    // Row 1 of O'Brien's embedded view is order 3. The double-click opens ORDER on ID 3, and a
    // record appended there receives the view's link key, O'Brien.
    QTest::mouseDClick(view.dbgItems->viewport(), Qt::LeftButton, {}, RowPoint(*view.dbgItems, 1));
    auto orders = qobject_cast<TfrmForm*>(fWindow->MdiArea->activeSubWindow());
    ASSERT_NE(orders, nullptr) << boxes.Texts.join("\n").toStdString();
    EXPECT_EQ(orders->Design().Table, "ORDER");
    EXPECT_EQ(orders->Data().Table.FieldByName("ID").AsInteger(), 3);
    orders->Data().Table.Append();
    EXPECT_EQ(orders->Data().Table.FieldByName("CLIENT").AsString(), "O'Brien");
    orders->Data().Table.Cancel();
}

TEST_F(FormViews, AFormWindowShownEmptiesTheScriptValues)
{
    // A script value set on the main window is cleared once a form window is shown.
    fWindow->SQLParameters().ParamValues.Set("least", "5");
    ASSERT_NE(OpenForm("ORDER"), nullptr);
    EXPECT_TRUE(fWindow->SQLParameters().ParamValues.IsEmpty());
}

// The ribbon's record commands move through the rows of the focused view, in a view window and
// in a form; the commands that change records stay disabled there.
TEST_F(FormViews, TheRecordCommandsMoveThroughTheFocusedView)
{
    TModalWatcher boxes;
    TfrmMain& main = *fWindow;
    QApplication::setActiveWindow(&main);
    QAction* const first = main.actDataSetFirst;
    QAction* const prior = main.actDataSetPrev;
    QAction* const next = main.actDataSetNext;
    QAction* const last = main.actDataSetLast;
    // Flags follow this order: first, prior, next, last, insert, edit, delete, post, cancel,
    // written as 1 or 0.
    const auto enabled = [&] {
        QString flags;
        for (QAction* a : { first, prior, next, last, main.actDataSetInsert, main.actDataSetEdit,
                 main.actDataSetDelete, main.actDataSetPost, main.actDataSetCancel })
            flags += a->isEnabled() ? '1' : '0';
        return flags.toStdString();
    };
    auto window = qobject_cast<TfrmView*>(main.ShowObject(1, TDesignObjectType::View, false));
    ASSERT_NE(window, nullptr);
    zdb::TQueryDataSet& rows = window->View()->qryExecView;
    ASSERT_TRUE(WaitUntil([&] { return rows.Active(); }));
    window->View()->dbgItems->setFocus();
    // On record 1 of 5, only next and last are enabled; the commands that change records stay off
    // in a view.
    EXPECT_EQ(enabled(), "001100000");
    next->trigger();
    EXPECT_EQ(rows.RecNo(), 2);
    EXPECT_EQ(enabled(), "111100000");
    last->trigger();
    EXPECT_EQ(rows.RecNo(), 5);
    // On record 5, only first and prior are enabled.
    EXPECT_EQ(enabled(), "110000000");
    prior->trigger();
    EXPECT_EQ(rows.RecNo(), 4);
    first->trigger();
    EXPECT_EQ(rows.RecNo(), 1);

    // In a form, the commands follow the focus: the embedded view's rows, or the form's table.
    TfrmForm* form = OpenForm("CLIENT");
    ASSERT_NE(form, nullptr);
    TfrmIView& orders = *View(*form, "VNAME");
    zdb::TDataSet& table = form->Data().Table;
    ASSERT_EQ(Column(orders, "ID"), QStringList({ "1", "3" }));
    QApplication::setActiveWindow(&main); // the boxes of the broken link took it
    orders.dbgItems->setFocus();
    // O'Brien's view has two rows. After next it sits on its last row, so next is disabled there,
    // while the form's table stays on client 1.
    EXPECT_EQ(enabled(), "001100000");
    next->trigger();
    EXPECT_EQ(orders.qryExecView.RecNo(), 2);
    EXPECT_EQ(table.RecNo(), 1);
    EXPECT_FALSE(next->isEnabled());
    // Focus on the form's NAME field hands the commands to the form's table, where next and edit
    // are enabled. Next moves to Smith, and the view follows with orders 2 and 4.
    form->findChild<QWidget*>("_NAME")->setFocus();
    EXPECT_TRUE(next->isEnabled());
    EXPECT_TRUE(main.actDataSetEdit->isEnabled());
    next->trigger();
    EXPECT_EQ(table.RecNo(), 2);
    EXPECT_EQ(Column(orders, "ID"), QStringList({ "2", "4" }));
    EXPECT_EQ(boxes.Texts, QStringList { "cannot filter CLIENT of View 2" }); // the fixture's broken link
}

// The record panel tells the position in the active window: not what a window behind it
// reads again (as an import has it do), and the form's own once it comes back with an edit.
TEST_F(FormViews, TheRecordPanelFollowsTheActiveWindow)
{
    TModalWatcher boxes;
    TfrmMain& main = *fWindow;
    QLabel& panel = *main.StatusPanels[1];
    TfrmForm* form = OpenForm("CLIENT");
    ASSERT_NE(form, nullptr);
    // The form opens on the first of three clients.
    EXPECT_EQ(panel.text(), "1/3");
    form->Data().Table.Edit();
    form->Data().Table.FieldByName("NAME").SetAsString("Smythe");
    auto window = qobject_cast<TfrmView*>(main.ShowObject(1, TDesignObjectType::View, false));
    ASSERT_NE(window, nullptr);
    // Once the view window is active, the panel shows the view's 1/5.
    ASSERT_TRUE(WaitUntil([&] { return panel.text() == "1/5"; })) << panel.text().toStdString();
    form->ShowChangedData();
    form->Data().Table.Next(); // posts the edit, behind the view
    // The panel keeps the active view's position although the form behind it moved.
    EXPECT_EQ(panel.text(), "1/5");
    main.MdiArea->setActiveSubWindow(form);
    form->Data().Table.Edit();
    main.MdiArea->setActiveSubWindow(window);
    // An edit started while the form was active does not keep the panel once the view is active
    // again.
    ASSERT_TRUE(WaitUntil([&] { return panel.text() == "1/5"; })) << panel.text().toStdString();
    main.MdiArea->setActiveSubWindow(form);
    // Back on the form, the panel shows its own record, 2 of 3.
    EXPECT_EQ(panel.text(), "2/3");
    form->Data().Table.Cancel();
}
