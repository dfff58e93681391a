/*
 * Tests TFieldBinder, which ties one widget to one field of the data source's current record.
 * Typing in a line edit first puts the data set in Edit, and the text stays in the widget until
 * focus leaves or the record is posted. Check boxes, combo boxes and date edits write their choice
 * at once. A refused edit or a bad value goes to the source's OnError, which the fixture collects.
 * The widget then either reverts or keeps the bad text, as each test checks.
 */
#include "DataSetFixture.h"

#include "Errors.h"
#include "TFieldBinder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace zdb;

namespace {

struct Binding : ::testing::Test {
    TDataFile file;
    TTableDataSet clients { file.Connection() };
    TDataSource source { &clients };
    QWidget window;
    QStringList errors;

    void SetUp() override
    {
        file.CreateClients(3);
        clients.SetTableName("CLIENTS");
        clients.Open();
        source.OnError = [this](const std::exception& e) { errors << ExceptionMessage(e); };
        window.resize(300, 200);
        window.show();
        window.activateWindow();
        // Focus changes below need an active window; the test stops if the window never becomes
        // active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    template <class W> W* Bound(const QString& field)
    {
        auto* widget = new W(&window);
        // The binder is not kept here; it loads the field's current value into the widget at once,
        // as the first checks of each test show.
        new TFieldBinder(widget, source, field);
        widget->show();
        return widget;
    }
    QVariant Stored(const QString& sql) { return file.Connection().Scalar(sql); }
};

} // namespace

TEST_F(Binding, ARefusedEditKeepsTheLineEditUnchanged)
{
    auto* name = Bound<QLineEdit>("NAME");
    EXPECT_EQ(name->text(), QString("C0001"));
    clients.BeforeEdit = [](TDataSet&) { throw EZidoError("pas le droit"); };
    name->setFocus();
    QTest::keyClicks(name, "xy");
    QTest::keyClick(name, Qt::Key_Backspace);
    EXPECT_EQ(name->text(), QString("C0001"));
    EXPECT_EQ(clients.State(), TDataSetState::Browse);
    // Each of the three keys tried to start an edit and was refused, which gives three messages.
    EXPECT_EQ(errors.size(), 3);
    EXPECT_EQ(errors.first(), QString("pas le droit"));

    clients.BeforeEdit = [](TDataSet&) { throw EAbort(); }; // already told: no message
    QTest::keyClicks(name, "z");
    EXPECT_EQ(name->text(), QString("C0001"));
    EXPECT_EQ(errors.size(), 3);
}

TEST_F(Binding, TheFirstKeyEditsBeforeItApplies)
{
    auto* city = Bound<QLineEdit>("CITY");
    auto* name = Bound<QLineEdit>("NAME");
    EXPECT_EQ(city->text(), QString("Paris"));
    clients.AfterEdit = [](TDataSet& d) { d.FieldByName("CITY").SetValue("Lyon"); }; // a default
    city->setFocus();
    city->end(false);
    QTest::keyClicks(city, "x");
    EXPECT_EQ(clients.State(), TDataSetState::Edit);
    // The first key starts the edit, AfterEdit sets Lyon and the widget reloads it, and then the x
    // is added at the end of the new text.
    EXPECT_EQ(city->text(), QString("Lyonx"));
    EXPECT_EQ(clients.FieldByName("CITY").AsString(), QString("Lyon")); // written when leaving or posting
    clients.Post();
    // Post writes the widget's pending text before storing, so Lyonx reaches the table.
    EXPECT_EQ(Stored("SELECT CITY FROM CLIENTS WHERE ID = 1"), QVariant("Lyonx"));

    clients.Next(); // the widgets follow the record
    EXPECT_EQ(name->text(), QString("C0002"));
    EXPECT_EQ(city->text(), QString("Nantes"));
}

TEST_F(Binding, ABadValueStaysInTheWidgetAndStopsThePost)
{
    auto* age = Bound<QLineEdit>("AGE");
    auto* name = Bound<QLineEdit>("NAME");
    age->setFocus();
    age->selectAll();
    QTest::keyClicks(age, "old");
    name->setFocus(); // leaving writes the text: refused
    EXPECT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().contains("AGE"));
    EXPECT_EQ(age->text(), QString("old"));
    // Post throws while the bad text is still in the widget, and the data set stays in Edit.
    EXPECT_THROW(clients.Post(), EZidoError);
    EXPECT_EQ(clients.State(), TDataSetState::Edit);
    age->setFocus();
    age->selectAll();
    QTest::keyClicks(age, "33");
    // Post writes the corrected text, 33, without focus leaving first.
    clients.Post();
    EXPECT_EQ(Stored("SELECT AGE FROM CLIENTS WHERE ID = 1"), QVariant(qlonglong(33)));
}

TEST_F(Binding, ChoicesAreWrittenAtOnce)
{
    auto* active = Bound<QCheckBox>("ACTIVE");
    auto* combo = new QComboBox(&window);
    combo->addItems({ "Lyon", "Paris", "Nantes" });
    new TFieldBinder(combo, source, "CITY");
    auto* born = Bound<QDateEdit>("BORN");
    EXPECT_TRUE(active->isChecked());
    EXPECT_EQ(combo->currentText(), QString("Paris"));
    EXPECT_EQ(born->text().trimmed(), QString()); // no date

    QTest::mouseClick(active, Qt::LeftButton);
    EXPECT_EQ(clients.State(), TDataSetState::Edit);
    EXPECT_FALSE(clients.FieldByName("ACTIVE").AsBoolean());
    combo->setFocus();
    // One step down from Paris in the list is Nantes, which is written to the field at once.
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(clients.FieldByName("CITY").AsString(), QString("Nantes"));
    clients.Post();
    EXPECT_EQ(Stored("SELECT ACTIVE FROM CLIENTS WHERE ID = 1"), QVariant(qlonglong(0)));

    clients.BeforeEdit = [](TDataSet&) { throw EAbort(); };
    // The edit is refused silently, so the click is undone and the box stays unchecked.
    QTest::mouseClick(active, Qt::LeftButton);
    EXPECT_FALSE(active->isChecked());
    EXPECT_EQ(clients.State(), TDataSetState::Browse);
    clients.BeforeEdit = nullptr;

    clients.Edit();
    clients.FieldByName("BORN").SetValue(QDate(2001, 9, 11));
    EXPECT_EQ(born->date(), QDate(2001, 9, 11));
    // Cancel puts back the null date, so the date edit shows no text again.
    clients.Cancel();
    EXPECT_EQ(born->text().trimmed(), QString());
}

TEST_F(Binding, ReadOnlyFieldsAndClosedDataSets)
{
    auto* id = Bound<QLineEdit>("ID");
    // ID is read-only, so its line edit is read-only too.
    EXPECT_TRUE(id->isReadOnly());
    auto* active = Bound<QCheckBox>("ACTIVE");
    clients.Close();
    // With the data set closed, a click changes neither the box nor the field, and the line edit
    // is cleared.
    QTest::mouseClick(active, Qt::LeftButton);
    EXPECT_FALSE(active->isChecked());
    EXPECT_EQ(id->text(), QString());
    clients.Open();
    EXPECT_EQ(id->text(), QString("1"));
    EXPECT_TRUE(errors.isEmpty());
}
