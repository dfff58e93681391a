/*
 * Widget tests of TDBGridEx over a sample table and query in a temporary data file: title clicks
 * sort, Boolean cells toggle, column and global menus filter and hide, typing opens editors,
 * layouts persist in the registry, and filter marks, alternate rows and the row indicator are
 * checked by grabbing pixels. The DBGrid fixture loads the English language file before each test
 * so menu captions compare as English text, opens both data sets, and collects every data-source
 * error into errors, which several tests require to stay empty. Show turns on the column, sort and
 * global menus and runs one event-loop pass so geometry can be read.
 */
#include "DataSetFixture.h"

#include "Errors.h"
#include "GridParts.h"
#include "Registry.h"
#include "TDBGridEx.h"
#include "TDataSet.h"
#include "TDataSetTableModel.h"
#include "TestSupport.h"
#include "UGridSample.h"
#include "ULang.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// Members are built in declaration order: the file first, then the data sets on its connection,
// then the sources pointing at them.
struct DBGrid : ::testing::Test {
    TDataFile file;
    zdb::TQueryDataSet sample {file.Connection()};
    zdb::TTableDataSet table {file.Connection()};
    zdb::TDataSource source {&sample};
    zdb::TDataSource tableSource {&table};
    QStringList errors;

    void SetUp() override
    {
        Language.SetFileName(StagePath("Langs/English.lng"));
        zgrid::CreateSampleTable(file.Connection());
        sample.SetSQL(zgrid::SampleQuery());
        sample.Open();
        table.SetTableName("SAMPLE");
        table.Open();
        // One handler for both sources; later tests copy it into their own sources so every error
        // lands in the same list.
        source.OnError = tableSource.OnError = [this](const std::exception& e) { errors << ExceptionMessage(e); };
    }
    // Clears the global language file so it does not carry over into other tests.
    void TearDown() override { Language.SetFileName(QString()); }

    static void Show(TDBGridEx& grid)
    {
        grid.SetOptionsEx(TOptionEx::oexPopupMenuColumns | TOptionEx::oexSortColumns | TOptionEx::oexShowGlobalMenu);
        grid.resize(700, 400);
        grid.show();
        // Running the event loop once gives the shown grid its header and viewport sizes before
        // tests read them.
        QTest::qWait(1);
    }
    // Walks rows from 0 until RowRecord returns an invalid record, so the list follows the data
    // set's current sort and filter rather than the grid's view.
    static QStringList Names(const zdb::TDataSet& data)
    {
        QStringList names;
        for (int row = 0; data.RowRecord(row).IsValid(); ++row)
            names << data.FieldByName("NAME").TextOf(data.RowRecord(row));
        return names;
    }
    // Returns a point inside a column's title in header-viewport coordinates, 10 pixels from the
    // left edge or fromRight pixels in from the right edge; the header section is looked up by the
    // field's index, not the column's.
    static QPoint TitleOf(TDBGridEx& grid, int column, int fromRight = -1)
    {
        QHeaderView* header = grid.horizontalHeader();
        const int logical = grid.FieldOfColumn(column)->Index();
        const int x = fromRight < 0 ? header->sectionViewportPosition(logical) + 10
                                    : header->sectionViewportPosition(logical) + header->sectionSize(logical) - fromRight;
        return QPoint(x, header->height() / 2);
    }
    // Separators become "-" so whole menus compare as plain string lists.
    static QStringList Texts(const QMenu& menu)
    {
        QStringList texts;
        for (const QAction* action : menu.actions())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return texts;
    }
};

} // namespace

TEST_F(DBGrid, ATitleClickSortsAndLeavesTheSelectedBooleanAlone)
{
    TDBGridEx grid(tableSource);
    Show(grid);
    const int active = grid.ColumnIndexOf("ACTIVE");
    // The current cell is ACTIVE in row 1 before sorting; the count of 4 active rows afterwards
    // shows sorting did not write that Boolean.
    grid.setCurrentIndex(grid.Model().index(1, grid.FieldOfColumn(active)->Index()));
    const QString before = Names(table).join('|');
    QHeaderView* header = grid.horizontalHeader();
    // The first click sorts NAME ascending, putting the empty name first; the second click on the
    // same title reverses to descending.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, TitleOf(grid, grid.ColumnIndexOf("NAME")));
    EXPECT_EQ(grid.SortedColumn(), grid.ColumnIndexOf("NAME"));
    EXPECT_EQ(table.Sort(), "[NAME] ASC");
    EXPECT_EQ(Names(table).first(), "");
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, TitleOf(grid, grid.ColumnIndexOf("NAME")));
    EXPECT_EQ(table.Sort(), "[NAME] DESC");
    EXPECT_EQ(Names(table).first(), "Omega");
    EXPECT_EQ(table.State(), zdb::TDataSetState::Browse);
    // Counted straight from the SAMPLE table, so it checks stored rows, not what the grid shows.
    EXPECT_EQ(file.Connection().Scalar("SELECT COUNT(*) FROM SAMPLE WHERE ACTIVE <> 0"), QVariant(4));
    EXPECT_NE(Names(table).join('|'), before);

    // A click on a Boolean cell flips it, once.
    const QModelIndex cell = grid.Model().index(0, grid.FieldOfColumn(active)->Index());
    // Taken before the click, this ID picks out the row whose ACTIVE is read back from the file
    // below.
    const QVariant id = table.Fields(0).Value();
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(cell).center());
    // Posting the pending edit lets the SELECT see it; ACTIVE + 0 reads the Boolean as a number,
    // and 0 means the cell flipped once from true.
    table.CheckBrowseMode();
    EXPECT_EQ(file.Connection().Scalar("SELECT ACTIVE + 0 FROM SAMPLE WHERE ID = :id", {{"id", id}}), QVariant(0));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(DBGrid, AReopeningKeepsStylesWidthsAndFilters)
{
    TDBGridEx grid(source);
    Show(grid);
    // Hidden ID, check-box style and width 150 are set on the column objects; ColumnsChanged
    // pushes them to the view.
    grid.ColumnByField("ID")->SetVisible(false);
    grid.ColumnByField("ACTIVE")->Style = TDBColumnStyle::csCheckBox;
    grid.ColumnByField("NAME")->Width = 150;
    grid.ColumnsChanged();
    // Kind 5 with the text a on NAME keeps 5 of the 9 rows, including Alpha and a]b, so case does
    // not matter here.
    grid.ApplyFilterItem(grid.ColumnIndexOf("NAME"), 5, "a");
    ASSERT_TRUE(grid.Filtered());
    EXPECT_EQ(Names(sample), QStringList({"Delta", "Alpha", "alpha beta", "a]b", "Omega"}));
    EXPECT_EQ(sample.SQL(), zgrid::SampleQuery()); // the query's text is never edited
    const int name = sample.FieldByName("NAME").Index();
    EXPECT_EQ(grid.columnWidth(name), 150);
    EXPECT_TRUE(grid.isColumnHidden(sample.FieldByName("ID").Index()));
    EXPECT_EQ(grid.ColumnByField("ACTIVE")->Style, TDBColumnStyle::csCheckBox);
    EXPECT_EQ(grid.ColumnByField("NAME")->Filter.Kind, 5);
    // The title shows the filter mark at its bottom right.
    QHeaderView* header = grid.horizontalHeader();
    const QImage titles = header->viewport()->grab().toImage();
    const int right = header->sectionViewportPosition(name) + header->sectionSize(name);
    // The pixel 6 left of the NAME section's right edge and 4 above the header's bottom must carry
    // the highlight colour.
    EXPECT_EQ(titles.pixelColor(right - 6, header->height() - 4), grid.palette().color(QPalette::Highlight));

    // Closing and reopening rebuilds the fields; the width and hidden state must be applied again
    // afterwards.
    sample.Close();
    sample.Open();
    EXPECT_EQ(grid.columnWidth(sample.FieldByName("NAME").Index()), 150);
    EXPECT_TRUE(grid.isColumnHidden(sample.FieldByName("ID").Index()));

    // Switched off and on, the same filter; cleared, the query as it was.
    grid.SetFiltered(false);
    // 9 rows with the filter off, the same 5 with it back on, 9 again once the column's filter is
    // cleared.
    EXPECT_EQ(Names(sample).size(), 9);
    grid.SetFiltered(true);
    EXPECT_EQ(Names(sample).size(), 5);
    grid.ClearColumnFilter(grid.ColumnIndexOf("NAME"));
    EXPECT_FALSE(grid.Filtered());
    EXPECT_EQ(Names(sample).size(), 9);
}

TEST_F(DBGrid, ColumnMenusOfferSortFiltersAndValues)
{
    TDBGridEx grid(source);
    Show(grid);
    grid.BuildColumnMenu(grid.ColumnIndexOf("NAME"));
    QStringList texts = Texts(grid.ColumnMenu());
    // The NAME menu holds four fixed entries, the clear item, a separator, then each distinct NAME
    // value with the empty one first.
    EXPECT_EQ(texts.mid(0, 4), QStringList({"Sort ascending", "Sort descending", "Columns", "Filter"}));
    EXPECT_EQ(texts.mid(4, 2), QStringList({"Clear the filter", "-"}));
    EXPECT_EQ(texts.mid(6), QStringList({"", "50% off", "a]b", "Alpha", "alpha beta", "Delta", "O'Brien", "Omega"}));
    // Entry 4 is the clear item, disabled while NAME has no filter; entry 3 carries the Filter
    // submenu with 7 entries.
    EXPECT_FALSE(grid.ColumnMenu().actions()[4]->isEnabled());
    EXPECT_EQ(grid.ColumnMenu().actions()[3]->menu()->actions().size(), 7);

    // A ticked value filters; the menu shows it ticked and the clear item enabled.
    grid.ColumnMenu().actions()[9]->trigger(); // Alpha
    EXPECT_EQ(Names(sample), QStringList({"Alpha"}));
    // Rebuilt so the check mark and the clear item reflect the filter just applied.
    grid.BuildColumnMenu(grid.ColumnIndexOf("NAME"));
    EXPECT_TRUE(grid.ColumnMenu().actions()[9]->isChecked());
    EXPECT_TRUE(grid.ColumnMenu().actions()[4]->isEnabled());

    // Dates' items 6 and 10 are separators.
    grid.BuildColumnMenu(grid.ColumnIndexOf("ACTIVE"));
    // For the Boolean column the clear item is already at index 3, one fixed entry earlier than
    // for NAME, and the values read Checked and Not checked.
    EXPECT_EQ(Texts(grid.ColumnMenu()).mid(3), QStringList({"Clear the filter", "-", "Checked", "Not checked"}));

    // A typed value of the wrong type: a clear error, the filter as it was.
    grid.BuildColumnMenu(grid.ColumnIndexOf("QTY"));
    // AskValue supplies the typed text lots and returns true, as a confirmed prompt would.
    grid.AskValue = [](const QString&, const QString&, QString& value) {
        value = "lots";
        return true;
    };
    // Entry 5 of the QTY Filter submenu asks for a value; the error must name the rejected text,
    // and the Alpha filter set before must still hold.
    grid.ColumnMenu().actions()[3]->menu()->actions()[5]->trigger();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("lots"));
    EXPECT_EQ(Names(sample), QStringList({"Alpha"}));
}

TEST_F(DBGrid, TheGlobalMenuLetsTheHostAddAndDropItems)
{
    TDBGridEx grid(source);
    Show(grid);
    int calls = 0;
    // The handler sees each item before it is added: it cancels Filter and names only the first
    // two items that arrive with no caption and image -1.
    grid.OnAddGlobalMenuItem = [&](TDBGridEx&, const QString&, int& image, QString& caption, std::function<void()>&,
                                   bool& cancel) {
        if (caption == "Filter")
            cancel = true;
        else if (caption.isEmpty() && image == -1 && ++calls <= 2)
            caption = QStringLiteral("Host %1").arg(calls);
    };
    grid.BuildGlobalMenu();
    EXPECT_EQ(Texts(grid.GlobalMenu()), QStringList({"Columns", "Host 1", "Host 2"}));
    // A count of 3 shows a third blank item was offered; the menu lacks it, so an item left
    // without a caption is not added.
    EXPECT_EQ(calls, 3);
    // The column chooser never hides the last visible column.
    QMenu* chooser = grid.GlobalMenu().actions()[0]->menu();
    for (int i = 0; i < 3; ++i)
        chooser->actions()[i]->trigger();
    grid.BuildGlobalMenu();
    // The chooser is rebuilt with the global menu, so the submenu pointer is fetched again.
    chooser = grid.GlobalMenu().actions()[0]->menu();
    EXPECT_FALSE(chooser->actions()[3]->isEnabled());
    EXPECT_FALSE(chooser->actions()[0]->isChecked());
}

// Typing on a cell opens its editor with what was typed; Return opens none and inverts a check box.
TEST_F(DBGrid, TypingOpensTheCellsEditorAndReturnInvertsACheckBox)
{
    // A table of its own with one row holding a Boolean, a date and a text, each reached through
    // its own editor.
    file.Connection().Execute("CREATE TABLE T (ID COUNTER PRIMARY KEY, DONE BIT, DUE DATETIME, NAME VARCHAR(10))");
    file.Connection().Execute("INSERT INTO T (DONE, DUE, NAME) VALUES (0, #2026-01-10#, 'x')");
    zdb::TTableDataSet t(file.Connection());
    t.SetTableName("T");
    t.Open();
    zdb::TDataSource ts(&t);
    TDBGridEx grid(ts);
    grid.ColumnByField("DONE")->Style = TDBColumnStyle::csCheckBox;
    grid.ColumnByField("DUE")->Style = TDBColumnStyle::csDatePopup;
    Show(grid);
    grid.setFocus();
    grid.setCurrentIndex(grid.Model().index(0, t.FieldByName("NAME").Index()));
    // Return on a text cell opens no editor, while a letter opens a line edit already holding that
    // letter.
    QTest::keyClick(&grid, Qt::Key_Return);
    EXPECT_EQ(grid.viewport()->findChild<QLineEdit*>(), nullptr);
    QTest::keyClick(&grid, Qt::Key_A);
    auto* text = grid.viewport()->findChild<QLineEdit*>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "a");
    // Escape drops the edit, so the stored name stays x.
    QTest::keyClick(text, Qt::Key_Escape);
    EXPECT_EQ(t.FieldByName("NAME").AsString(), "x");
    grid.setCurrentIndex(grid.Model().index(0, t.FieldByName("DONE").Index()));
    // Return on the check-box cell turns DONE from false to true without opening an editor.
    QTest::keyClick(&grid, Qt::Key_Return);
    EXPECT_TRUE(t.FieldByName("DONE").AsBoolean());
    grid.setCurrentIndex(grid.Model().index(0, t.FieldByName("DUE").Index()));
    // A digit on the date-popup cell opens the editor named DateEditor with its text starting at
    // that digit.
    QTest::keyClick(&grid, Qt::Key_3);
    auto* editor = grid.findChild<QDateEdit*>("DateEditor");
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(editor->text().startsWith('3')) << editor->text().toStdString();
    QTest::keyClick(editor, Qt::Key_Escape);
    // Runs the deferred deletion of the closed editor so the next findChild can only find a new
    // one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // into an empty date, the digit starts a day of today's month
    t.Edit();
    t.FieldByName("DUE").Clear();
    t.Post();
    QTest::keyClick(&grid, Qt::Key_3);
    editor = grid.findChild<QDateEdit*>("DateEditor");
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->text().startsWith('3')) << editor->text().toStdString();
    // Return commits the date; the wait lets the write happen, and the value is day 3 of today's
    // month at midnight.
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::qWait(1);
    const QDate today = QDate::currentDate();
    EXPECT_EQ(
        t.FieldByName("DUE").AsDateTime(), QDateTime(QDate(today.year(), today.month(), 3), QTime(0, 0)));
}

// The date pop-up changes a cell only when the user changes or chooses a date: leaving it
// untouched keeps a null null and a date-time's time; a date chosen keeps the time too.
TEST_F(DBGrid, TheDatePopupWritesOnlyAChosenDateAndKeepsTheTime)
{
    file.Connection().Execute("CREATE TABLE T (ID COUNTER PRIMARY KEY, DUE DATETIME)");
    file.Connection().Execute("INSERT INTO T (DUE) VALUES (NULL)");
    file.Connection().Execute("INSERT INTO T (DUE) VALUES (#2026-01-10 14:30:00#)");
    zdb::TTableDataSet t(file.Connection());
    t.SetTableName("T");
    t.Open();
    zdb::TDataSource ts(&t);
    TDBGridEx grid(ts);
    grid.ColumnByField("DUE")->Style = TDBColumnStyle::csDatePopup;
    Show(grid);
    // Row 1's stored value; its 14:30 must survive every step below.
    const QDateTime stored(QDate(2026, 1, 10), QTime(14, 30));
    // Opens the editor on a DUE cell, applies change, then moves to the ID cell of the same row,
    // which must close the editor once deferred deletions run.
    const auto openAndLeave = [&](int row, const std::function<void(QDateEdit&)>& change) {
        const QModelIndex cell = grid.Model().index(row, t.FieldByName("DUE").Index());
        grid.setCurrentIndex(cell);
        grid.edit(cell);
        auto* editor = grid.findChild<QDateEdit*>("DateEditor");
        ASSERT_NE(editor, nullptr);
        change(*editor);
        grid.setCurrentIndex(grid.Model().index(row, t.FieldByName("ID").Index())); // the cell is left
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(grid.findChild<QDateEdit*>("DateEditor"), nullptr);
    };
    for (int row : { 0, 1 }) {
        openAndLeave(row, [](QDateEdit&) {});
        EXPECT_FALSE(t.Modified()) << row;
    }
    EXPECT_EQ(t.FieldByName("DUE").AsDateTime(), stored);
    // Back on row 0, whose DUE must still be null after being opened and left.
    t.First();
    EXPECT_TRUE(t.FieldByName("DUE").IsNull());

    // an empty cell's editor is empty; its calendar opens on today, which is not chosen yet
    const QDate today = QDate::currentDate();
    openAndLeave(0, [&](QDateEdit& editor) {
        EXPECT_EQ(editor.text().trimmed(), "");
        EXPECT_NE(editor.date(), today);
        // A click 4 pixels inside the right edge hits the drop-down button; the calendar opens on
        // today while the editor text stays empty.
        QTest::mouseClick(&editor, Qt::LeftButton, {}, QPoint(editor.width() - 4, editor.height() / 2));
        QCalendarWidget* calendar = editor.calendarWidget();
        ASSERT_TRUE(calendar->isVisible());
        EXPECT_EQ(calendar->selectedDate(), today);
        EXPECT_EQ(editor.text().trimmed(), "");
        // The signal is emitted directly, as a click on today's calendar cell would emit it.
        emit calendar->clicked(today); // today chosen
    });
    // A null has no time to keep, so the chosen date lands at midnight.
    EXPECT_EQ(t.FieldByName("DUE").AsDateTime(), QDateTime(today, QTime(0, 0)));
    // Posts row 0 before the editor moves on to row 1.
    t.Post();
    // Setting a date on row 1 replaces only the date, keeping 14:30 from the stored value.
    openAndLeave(1, [](QDateEdit& editor) { editor.setDate(QDate(2026, 2, 3)); });
    EXPECT_EQ(t.FieldByName("DUE").AsDateTime(), QDateTime(QDate(2026, 2, 3), QTime(14, 30)));
}

// A lookup is edited in a list of its values and stores the chosen row's key; a calculated
// column does not sort.
TEST_F(DBGrid, LookupsAreChosenInAListAndCalculatedColumnsDoNotSort)
{
    zdb::TConnection& c = file.Connection();
    c.Execute("CREATE TABLE CITIES (PK_CITY COUNTER PRIMARY KEY, CITY VARCHAR(20))");
    c.Execute("CREATE TABLE PEOPLE (ID COUNTER PRIMARY KEY, FK_CITY INTEGER)");
    for (const char* city : { "Lyon", "Nantes", "Brest" })
        c.Execute("INSERT INTO CITIES (CITY) VALUES (:C)", { { "C", city } });
    c.Execute("INSERT INTO PEOPLE (FK_CITY) VALUES (1)");
    zdb::TTableDataSet cities(c), people(c);
    cities.SetTableName("CITIES");
    cities.Open();
    people.SetTableName("PEOPLE");
    // CITY shows CITIES.CITY for the row whose PK_CITY equals FK_CITY; ONE is computed and always
    // 1.
    people.AddLookupField("CITY", "FK_CITY", cities, "PK_CITY", "CITY");
    people.AddCalculatedField("ONE", zdb::TFieldKind::Integer, [](const zdb::TRecord&) { return 1; });
    people.Open();
    zdb::TDataSource ps(&people);
    // Copies the fixture's handler so errors from this source are collected too.
    ps.OnError = tableSource.OnError;
    TDBGridEx grid(ps);
    Show(grid);
    const QModelIndex cell = grid.Model().index(0, people.FieldByName("CITY").Index());
    grid.setCurrentIndex(cell);
    grid.edit(cell);
    auto* editor = grid.findChild<QComboBox*>("LookupEditor");
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->count(), 3);
    EXPECT_EQ(editor->currentText(), "Lyon");
    // Index 2 is Brest, the third city inserted; the checks below show its key is 3.
    editor->setCurrentIndex(2);
    emit editor->activated(2); // as a choice in the pop-up list signals it
    // Runs the event loop once before the fields are read.
    QTest::qWait(1);
    EXPECT_EQ(people.FieldByName("FK_CITY").AsInteger(), 3);
    EXPECT_EQ(people.FieldByName("CITY").AsString(), "Brest");
    // Posts the row, so the file now holds key 3.
    people.CheckBrowseMode();
    EXPECT_EQ(c.Scalar("SELECT FK_CITY FROM PEOPLE").toInt(), 3);

    // A typed letter (then an arrow, the wheel) moves the choice in the list and writes nothing;
    // Return writes it and posts the row.
    grid.setFocus();
    // B opens the list on Brest; Up moves to Nantes and one wheel notch (angle 120) to Lyon, while
    // the data set stays in Browse with Brest stored.
    QTest::keyClick(&grid, Qt::Key_B);
    editor = grid.findChild<QComboBox*>("LookupEditor");
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->currentText(), "Brest");
    QTest::keyClick(editor, Qt::Key_Up);
    EXPECT_EQ(editor->currentText(), "Nantes");
    const QPointF middle(editor->width() / 2.0, editor->height() / 2.0);
    QWheelEvent wheel(middle, editor->mapToGlobal(middle), QPoint(), QPoint(0, 120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(editor, &wheel);
    EXPECT_EQ(editor->currentText(), "Lyon");
    EXPECT_EQ(people.State(), zdb::TDataSetState::Browse);
    EXPECT_EQ(people.FieldByName("CITY").AsString(), "Brest");
    // Return writes Lyon's key 1 and posts, leaving the data set in Browse and the file holding 1.
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::qWait(1);
    EXPECT_EQ(people.State(), zdb::TDataSetState::Browse);
    EXPECT_EQ(c.Scalar("SELECT FK_CITY FROM PEOPLE").toInt(), 1);

    // Asking to sort the calculated ONE column leaves Sort empty.
    grid.ToggleSort(grid.ColumnIndexOf("ONE"));
    EXPECT_EQ(people.Sort(), "");
    EXPECT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
}

TEST_F(DBGrid, ColumnsHideFitAndKeepTheirLayout)
{
    TDBGridEx grid(source);
    // The layout is kept under this registry key, and the ini below writes straight into it.
    grid.SetRegistryKey("Software\\GridTest\\Sample");
    TDBColumnEx& name = *grid.ColumnByField("NAME");
    // A hidden column keeps its last width: set to 120, hidden, zeroed, shown again, it reads 120.
    name.Width = 120;
    name.SetVisible(false);
    name.Width = 0;
    name.SetVisible(true);
    EXPECT_EQ(name.Width, 120);

    // A layout of 3 columns for 4 is ignored; of 4 it orders them by field name.
    TRegistryIniFile ini("Software\\GridTest\\Sample");
    // Count 3 against the grid's 4 columns, so loading changes nothing and ID stays first.
    ini.WriteInteger("Columns", "Count", 3);
    grid.LoadColumnLayout();
    EXPECT_EQ(grid.Column(0).FieldName, "ID");
    ini.WriteInteger("Columns", "Count", 4);
    const char* fields[] = {"QTY", "NAME", "ID", "OTHER"};
    for (int i = 0; i < 4; ++i) {
        // Section names carry a three-digit index, Columns\Columns000 to Columns\Columns003.
        const QString section = QStringLiteral("Columns\\Columns%1").arg(i, 3, 10, QChar('0'));
        ini.WriteString(section, "FieldName", fields[i]);
        ini.WriteString(section, "Caption", QStringLiteral("C%1").arg(i));
        // Widths 70 to 73, so the second column, NAME, gets 71.
        ini.WriteInteger(section, "Width", 70 + i);
    }
    grid.LoadColumnLayout();
    EXPECT_EQ(grid.Column(0).FieldName, "QTY");
    EXPECT_EQ(grid.Column(1).Width, 71);
    EXPECT_EQ(grid.Column(3).FieldName, "OTHER");
    // OTHER names no field: the column stays in the layout with no field behind it.
    EXPECT_EQ(grid.FieldOfColumn(3), nullptr);
    Show(grid);
    // QTY's section moves to visual position 0 while its logical index stays the field's index.
    EXPECT_EQ(grid.horizontalHeader()->visualIndex(sample.FieldByName("QTY").Index()), 0);
    grid.SaveColumnLayout();
    // Saving writes the loaded order back, NAME second.
    EXPECT_EQ(ini.ReadString("Columns\\Columns001", "FieldName", ""), "NAME");

    // 40, 60 and 200 pixels in a client width of 222: the wide ones narrow to a sum of 200.
    const int widths[] = {40, 60, 200, 0};
    for (int i = 0; i < 4; ++i)
        grid.Column(i).Width = widths[i];
    grid.resize(grid.width() + 222 - grid.viewport()->width(), 400);
    ASSERT_EQ(grid.viewport()->width(), 222);
    EXPECT_FALSE(grid.FitColumns());
    EXPECT_EQ(grid.ColumnsWidth(), 200);
    for (int i = 0; i < 4; ++i)
        grid.Column(i).Width = 40;
    grid.resize(grid.width() + 100 - grid.viewport()->width(), 400);
    EXPECT_TRUE(grid.FitColumns());
    EXPECT_EQ(grid.ColumnsWidth(), 160);

    // a hidden column neither counts nor narrows
    grid.resize(grid.width() + 222 - grid.viewport()->width(), 400);
    grid.Column(0).Width = 300;
    grid.Column(0).SetVisible(false);
    EXPECT_FALSE(grid.FitColumns());
    EXPECT_EQ(grid.ColumnsWidth(), 120);
    grid.Column(0).SetVisible(true);
    EXPECT_EQ(grid.Column(0).Width, 300);
}

TEST_F(DBGrid, LevelBarsAndAlternateRows)
{
    const QRect cell(0, 0, 120, 20);
    // With a 120 by 20 cell and these arguments the frame spans x 2 to 99 and y 2 to 17, and the
    // second rect is a tenth of the frame's width, rounded.
    const auto [frame, tenth] = TGridDelegate::LevelBar(cell, 20, Qt::AlignRight, 10, 100, 5);
    EXPECT_EQ(frame, QRect(QPoint(2, 2), QPoint(99, 17)));
    EXPECT_EQ(tenth.width(), qRound(frame.width() / 10.0));
    // A value of 150 gives a second rect as wide as the whole frame.
    EXPECT_EQ(TGridDelegate::LevelBar(cell, 20, Qt::AlignRight, 10, 100, 150).second.width(), frame.width());
    // With left alignment and these arguments the frame starts at x 20.
    EXPECT_EQ(TGridDelegate::LevelBar(cell, 20, Qt::AlignLeft, 0, 100, 50).first.left(), 20);
    // With the fourth and fifth arguments both 0 the frame is a null rect.
    EXPECT_TRUE(TGridDelegate::LevelBar(cell, 20, Qt::AlignLeft, 0, 0, 50).first.isNull());

    TDBGridEx grid(source);
    grid.SetAlternateColor(QColor(10, 200, 30));
    Show(grid);
    // Moves the current cell to row 5, away from the rows whose colours are sampled.
    grid.setCurrentIndex(grid.Model().index(5, 1));
    const QImage image = grid.viewport()->grab().toImage();
    const int qty = sample.FieldByName("ACTIVE").Index();
    // Samples 2 pixels in from the top right of the ACTIVE cell of a row in the grabbed viewport
    // image.
    const auto background = [&](int row) {
        const QRect r = grid.visualRect(grid.Model().index(row, qty));
        return image.pixelColor(r.right() - 2, r.top() + 2);
    };
    // Even rows take the alternate colour and odd rows the palette's Base.
    EXPECT_EQ(background(0), QColor(10, 200, 30));
    EXPECT_EQ(background(1), grid.palette().color(QPalette::Base));
    EXPECT_EQ(background(2), QColor(10, 200, 30));
}

TEST_F(DBGrid, TwinColumnsOfAJoinAreTwoColumns)
{
    // The join selects two fields named ID, the client's and the order's, and the grid must still
    // make four columns.
    file.CreateClients(3);
    file.CreateOrders(2, 3);
    zdb::TQueryDataSet join(file.Connection());
    join.SetSQL("SELECT C.ID, C.NAME, O.ID, O.ITEM FROM CLIENTS AS C, ORDERS AS O WHERE O.FK_CLIENT = C.ID");
    join.Open();
    zdb::TDataSource joinSource(&join);
    joinSource.OnError = source.OnError;
    TDBGridEx grid(joinSource);
    Show(grid);
    ASSERT_EQ(grid.ColumnCount(), 4);
    // The order's ID is column 2, captioned with the bare field name until renamed.
    EXPECT_EQ(grid.Model().headerData(2, Qt::Horizontal).toString(), "ID");
    grid.Column(0).Caption = "Client";
    grid.Column(2).Caption = "Order";
    grid.ColumnsChanged();
    EXPECT_EQ(grid.Model().headerData(0, Qt::Horizontal).toString(), "Client");
    EXPECT_EQ(grid.Model().headerData(2, Qt::Horizontal).toString(), "Order");

    grid.ApplyFilterItem(2, 2, "2"); // the order's ID equals 2
    // One matching row, whose ITEM is item 1.2.
    EXPECT_EQ(join.RecordCount(), 1);
    EXPECT_EQ(join.FieldByName("ITEM").AsString(), "item 1.2");
    grid.ClearColumnFilter(2);
    grid.BuildColumnMenu(2);
    EXPECT_EQ(Texts(grid.ColumnMenu()).mid(6).join(' '), "1 2 3 4 5 6"); // the orders' values
    // Sorting the order ID descending puts item 2.3 first.
    grid.DoSort(2, TColumnSortOrder::csoDesc);
    EXPECT_EQ(join.FieldByName("ITEM").AsString(), "item 2.3");
    EXPECT_EQ(grid.SortedColumn(), 2);

    grid.BuildGlobalMenu();
    QMenu* columns = grid.GlobalMenu().actions().value(0)->menu();
    ASSERT_NE(columns, nullptr);
    EXPECT_EQ(Texts(*columns).join(' '), "Client NAME Order ITEM");
    // Triggering the third chooser entry hides column 2 only; its caption stays Order, so the two
    // ID columns are kept apart.
    columns->actions().value(2)->trigger();
    EXPECT_TRUE(grid.isColumnHidden(2));
    EXPECT_FALSE(grid.isColumnHidden(0));
    EXPECT_EQ(grid.Model().headerData(2, Qt::Horizontal).toString(), "Order");
    EXPECT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
}

TEST_F(DBGrid, TheIndicatorMarksTheCurrentRowAndNoNumber)
{
    zdb::TConnection& c = file.Connection();
    // Fifteen rows, so the vertical header has more than 12 sections to compare.
    c.Execute("CREATE TABLE ROWS15 (ID COUNTER PRIMARY KEY, NAME VARCHAR(10))");
    for (int i = 0; i < 15; ++i)
        c.Execute("INSERT INTO ROWS15 (NAME) VALUES (:N)", { { "N", QString::number(i) } });
    zdb::TTableDataSet rows(c);
    rows.SetTableName("ROWS15");
    rows.Open();
    zdb::TDataSource rowsSource(&rows);
    TDBGridEx grid(rowsSource);
    Show(grid);
    QHeaderView* indicator = grid.verticalHeader();
    // Grabs one row's indicator section as an image so two rows can be compared pixel for pixel.
    const auto section = [&](int row) {
        return indicator->grab(QRect(0, indicator->sectionViewportPosition(row), indicator->width(),
                                   indicator->sectionSize(row)))
            .toImage();
    };
    ASSERT_GT(indicator->count(), 12);
    EXPECT_EQ(section(2), section(12)) << "rows 3 and 13 look alike: no number";
    EXPECT_NE(section(0), section(2)) << "the current row is marked";
    // Next moves the data set's record; after the event loop runs the grid is on row 1 and the
    // mark has moved with it.
    rows.Next();
    QApplication::processEvents();
    EXPECT_EQ(grid.currentIndex().row(), 1);
    EXPECT_EQ(section(0), section(2));
    EXPECT_NE(section(1), section(2)) << "the mark follows the current row";
}
