/*
 * Tests the global-variable editor: the TGlobalVarTable data module and the TfrmEditGlobalVar
 * window, both over a freshly written design file. SetUp writes a small language file and points
 * Language at it, so the window caption, the column titles and the message texts are the fixture's
 * own strings, such as "bad %1" and "delete?". The Names and Rows helpers read T_GLOBAL_VAR back
 * through a separate query on the same connection, sorted by VARNAME, so every check sees what was
 * actually written rather than what the dataset holds. Add sends dataset errors to a handler, so a
 * refused name comes back as a string the test can compare.
 */
#include "Connection.h"
#include "DesignFiles.h"
#include "Errors.h"
#include "TDBNavigator.h"
#include "TestSupport.h"
#include "UEditGlobalVar.h"
#include "ULang.h"
#include "ULangWidgets.h"

#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// A real design file with the window's texts from a fixture language file.
class GlobalVars : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tests expect "bad " followed by the typed text, so %1 in msgEmptyName receives the
        // name as typed.
        dir.WriteFile("test.lng",
            "[frmEditGlobalVar]\nCaption=Vars\ndbGrid.Columns[0].Title.Caption=The name\n"
            "dbGrid.Columns[1].Title.Caption=The text\nmsgDeleteConfirm=delete?\nmsgEmptyName=bad %1\n");
        Language.SetFileName(dir.Path("test.lng"));
        InstallWidgetTranslation(Language);
        WriteNewDesign(dir.Path("d.rivo"));
        OpenForTest(design, dir.Path("d.rivo"));
    }
    // Points Language away from this test's fixture file, so it does not stay in use after the
    // test.
    void TearDown() override { Language.SetFileName(QString()); }

    QStringList Names()
    {
        QStringList names;
        zdb::TQueryDataSet q(design);
        q.SetSQL("SELECT VARNAME FROM T_GLOBAL_VAR ORDER BY VARNAME");
        q.Open();
        for (; !q.Eof(); q.Next())
            names << q.Fields(0).AsString();
        return names;
    }

    // Types `name` into a new row of `table` and posts it; the error message, empty on success.
    QString Add(TGlobalVarTable& table, const QString& name)
    {
        QString message;
        // The handler captures message by reference and is replaced on each call. An EZidoError's
        // Message() is preferred over what(), so a refusal from the form's own check compares
        // equal to the translated "bad …" text.
        table.DataSource1.OnError = [&](const std::exception& e) {
            const auto* error = dynamic_cast<const EZidoError*>(&e);
            message = error ? error->Message() : QString::fromUtf8(e.what());
        };
        // Append leaves the dataset in Insert state. An error raised inside Guard reaches OnError,
        // and the row stays in insert; callers Cancel it before the next Add.
        table.tblGlobalVar.Append();
        table.DataSource1.Guard([&] {
            table.tblGlobalVar.FieldByName("VARNAME").SetAsString(name); // too long: refused here
            table.tblGlobalVar.FieldByName("DESCRIPTION").SetAsString("d");
            table.tblGlobalVar.Post();
        });
        return message;
    }

    // Each row is shown as NAME=DESCRIPTION, and the rows are joined with ", ". A row with no
    // description shows an empty right side, as in "FIRST_VAR=".
    QString Rows()
    {
        QStringList rows;
        zdb::TQueryDataSet q(design);
        q.SetSQL("SELECT VARNAME, DESCRIPTION FROM T_GLOBAL_VAR ORDER BY VARNAME");
        q.Open();
        for (; !q.Eof(); q.Next())
            rows << q.Fields(0).AsString() + "=" + q.Fields(1).AsString();
        return rows.join(", ");
    }

    // The cell editor the grid has open, after a click in the cell.
    static QWidget* OpenEditor(QTableView& grid, int row, int column)
    {
        // A click at the centre of the cell opens the grid's editor on it. EXPECT_NE only records
        // a failure and still returns null, so callers ASSERT on the result before using it.
        const QModelIndex index = grid.model()->index(row, column);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(index).center());
        QWidget* editor = grid.indexWidget(index);
        EXPECT_NE(editor, nullptr);
        return editor;
    }

    TTestDir dir;
    zdb::TConnection design;
};

} // namespace

TEST_F(GlobalVars, NamesAreStoredNormalisedAndBadOnesStayInEditUnwritten)
{
    TGlobalVarTable table(design);
    table.tblGlobalVar.Open();
    // Names are stored upper-cased, with the space and the dash turned into underscores: "total
    // amount" becomes TOTAL_AMOUNT and "Taux-TVA" becomes TAUX_TVA.
    EXPECT_EQ(Add(table, "total amount"), "");
    EXPECT_EQ(Add(table, "Taux-TVA"), "");
    EXPECT_EQ(Names(), QStringList({ "TAUX_TVA", "TOTAL_AMOUNT" }));

    struct Refused {
        QString Typed;
        bool OwnMessage; // ours, not the database's
    };
    // "!!" and "--" fail the form's own check and get its message. "total amount" normalises to a
    // name that is already stored, so the error comes from the database. 31 characters are refused
    // when the field is set, while the 30 characters tried at the end are accepted.
    for (const Refused& c : { Refused { "!!", true }, Refused { "--", true },
             Refused { "total amount", false }, Refused { QString(31, 'A'), false } }) {
        SCOPED_TRACE(c.Typed.toStdString());
        const QString message = Add(table, c.Typed);
        EXPECT_FALSE(message.isEmpty());
        EXPECT_EQ(message == "bad " + c.Typed, c.OwnMessage) << message.toStdString();
        // A refused row is neither posted nor cancelled. For the form's own refusals the field
        // still holds the text as typed, not normalised.
        EXPECT_EQ(table.tblGlobalVar.State(), zdb::TDataSetState::Insert);
        if (c.OwnMessage) {
            EXPECT_EQ(table.tblGlobalVar.FieldByName("VARNAME").AsString(), c.Typed);
        }
        // The Cancel is needed because the next Add starts with another Append.
        table.tblGlobalVar.Cancel();
        EXPECT_EQ(Names(), QStringList({ "TAUX_TVA", "TOTAL_AMOUNT" }));
    }
    EXPECT_EQ(Add(table, QString(30, 'b')), "");
}

// Showing the window opens the table and closing it closes the table. The row inserted in between
// is therefore seen on the next show: RecordCount is 1.
TEST_F(GlobalVars, TheWindowOpensTheTableOnShowWithTranslatedTitlesAndClosesIt)
{
    TfrmEditGlobalVar window(design);
    window.show();
    ASSERT_TRUE(window.Table.tblGlobalVar.Active());
    EXPECT_EQ(window.windowTitle(), "Vars");
    EXPECT_EQ(window.dbGrid->model()->headerData(0, Qt::Horizontal).toString(), "The name");
    EXPECT_EQ(window.dbGrid->model()->headerData(1, Qt::Horizontal).toString(), "The text");
    window.close();
    EXPECT_FALSE(window.Table.tblGlobalVar.Active());
    design.Execute("INSERT INTO T_GLOBAL_VAR (VARNAME) VALUES ('LATER')");
    window.show(); // the design changed in between
    EXPECT_EQ(window.Table.tblGlobalVar.RecordCount(), 1);
}

// Closing the window with an appended but untouched row drops that row. A row with a typed name is
// posted, normalised. A refused name shows the message box, keeps the window open and leaves the
// row in insert with its text, and nothing is written.
TEST_F(GlobalVars, ClosingPostsATypedRowDropsAnUntouchedOneAndStaysOpenOnARefusal)
{
    TModalWatcher boxes;
    TfrmEditGlobalVar window(design);
    zdb::TTableDataSet& table = window.Table.tblGlobalVar;

    window.show();
    table.Append();
    window.close();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(Names().isEmpty());

    window.show();
    table.Append();
    table.FieldByName("VARNAME").SetAsString("first var");
    window.close();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(Names(), QStringList { "FIRST_VAR" });

    window.show();
    table.Append();
    table.FieldByName("VARNAME").SetAsString("!!");
    window.reject(); // Escape
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(boxes.Texts, QStringList { "bad !!" });
    EXPECT_EQ(table.State(), zdb::TDataSetState::Insert);
    EXPECT_EQ(table.FieldByName("VARNAME").AsString(), "!!");
    EXPECT_EQ(Names(), QStringList { "FIRST_VAR" });
    table.Cancel();
    window.close();
    EXPECT_FALSE(window.isVisible());
}

TEST_F(GlobalVars, ADeletionIsAskedAndNoKeepsTheRow)
{
    design.Execute("INSERT INTO T_GLOBAL_VAR (VARNAME) VALUES ('KEPT')");
    // The watcher answers the delete question with No; Answer is changed to Yes before the second
    // click.
    TModalWatcher boxes(QMessageBox::No);
    TfrmEditGlobalVar window(design);
    window.show();
    window.sDBNavigator1->BtnClick(zdb::TNavigateBtn::nbDelete);
    EXPECT_EQ(boxes.Texts, QStringList { "delete?" });
    EXPECT_EQ(Names(), QStringList { "KEPT" });
    boxes.Answer = QMessageBox::Yes;
    window.sDBNavigator1->BtnClick(zdb::TNavigateBtn::nbDelete);
    EXPECT_TRUE(Names().isEmpty());
}

TEST_F(GlobalVars, TheNavigatorPostsWhatIsTypedInTheGrid)
{
    TModalWatcher boxes;
    TfrmEditGlobalVar window(design);
    window.show();
    const auto click = [&](zdb::TNavigateBtn button) {
        QTest::mouseClick(window.sDBNavigator1->Button(button), Qt::LeftButton);
    };

    // A name typed then posted, its editor still open.
    click(zdb::TNavigateBtn::nbInsert);
    QWidget* editor = OpenEditor(*window.dbGrid, 0, 0);
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "first var");
    click(zdb::TNavigateBtn::nbPost);
    EXPECT_TRUE(boxes.Texts.isEmpty()) << boxes.Texts.join('\n').toStdString();
    EXPECT_EQ(Rows(), "FIRST_VAR=");

    // A name, Tab, a description, Post.
    click(zdb::TNavigateBtn::nbInsert);
    // RecNo is 1-based while model rows start at 0, hence the minus one.
    editor = OpenEditor(*window.dbGrid, window.Table.tblGlobalVar.RecNo() - 1, 0);
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "rate");
    QTest::keyClick(editor, Qt::Key_Tab);
    // Tab moves to the description column, and the grid opens an editor there.
    editor = window.dbGrid->indexWidget(window.dbGrid->currentIndex());
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "the rate of the day");
    click(zdb::TNavigateBtn::nbPost);
    EXPECT_TRUE(boxes.Texts.isEmpty()) << boxes.Texts.join('\n').toStdString();
    EXPECT_EQ(Rows(), "FIRST_VAR=, RATE=the rate of the day");

    // A description typed on a stored row goes with a move of the navigator.
    const QAbstractItemModel& model = *window.dbGrid->model();
    // The grid's row order is not assumed, so the row holding FIRST_VAR is looked up.
    const int first = model.match(model.index(0, 0), Qt::DisplayRole, "FIRST_VAR").value(0).row();
    editor = OpenEditor(*window.dbGrid, first, 1);
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "described");
    // The navigator moves to the other end of the grid, away from the edited row; that move is
    // what posts the pending description.
    click(first == 0 ? zdb::TNavigateBtn::nbLast : zdb::TNavigateBtn::nbFirst);
    EXPECT_EQ(Rows(), "FIRST_VAR=described, RATE=the rate of the day");
}

TEST_F(GlobalVars, TheGridFollowsTheTableMovedByCode)
{
    for (const char* name : { "ONE", "TWO", "THREE" })
        design.Execute(QStringLiteral("INSERT INTO T_GLOBAL_VAR (VARNAME) VALUES ('%1')").arg(name));
    TfrmEditGlobalVar window(design);
    window.show();
    QApplication::processEvents();
    zdb::TTableDataSet& table = window.Table.tblGlobalVar;
    QStringList names;
    // The table's own order is the insertion order, ONE TWO THREE, while Rows sorts by name.
    // processEvents after each move lets the grid catch up; after the loop the grid's current row
    // is the last one, row 2.
    for (table.First(); !table.Eof(); table.Next()) {
        names << table.FieldByName("VARNAME").AsString();
        QApplication::processEvents();
    }
    EXPECT_EQ(names.join(' '), "ONE TWO THREE");
    EXPECT_EQ(window.dbGrid->currentIndex().row(), 2);

    table.Append();
    QApplication::processEvents();
    EXPECT_EQ(table.State(), zdb::TDataSetState::Insert);
    // The appended row shows in the grid as a fourth row, index 3. Cancelling it leaves only the
    // three stored rows.
    EXPECT_EQ(window.dbGrid->currentIndex().row(), 3);
    table.Cancel();
    EXPECT_EQ(Rows(), "ONE=, THREE=, TWO=");
}
