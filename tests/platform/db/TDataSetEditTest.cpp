/*
 * Tests editing through TTableDataSet on a CLIENTS table the fixture fills with three rows. It
 * covers the order of events each operation fires, that a refused Before event leaves everything
 * as it was, and what Post writes and reads back. It also covers field checks, failed posts,
 * delete positioning, the delete handler's transaction and field texts. Stored reads through the
 * connection, so it sees what reached the file rather than the data set's buffer.
 */
#include "DataSetFixture.h"

#include "Errors.h"
#include "FieldError.h"

#include <functional>
#include <gtest/gtest.h>

using namespace zdb;

namespace {

struct Editing : ::testing::Test {
    TDataFile file;
    TTableDataSet clients { file.Connection() };

    void SetUp() override
    {
        file.CreateClients(3);
        clients.SetTableName("CLIENTS");
        clients.Open();
    }
    QString Name() const { return clients.FieldByName("NAME").AsString(); }
    QVariant Stored(const QString& sql) { return file.Connection().Scalar(sql); }
};

} // namespace

TEST_F(Editing, OperationsFireTheirEventsInOrder)
{
    struct TCase {
        const char* Name;
        std::function<void(TDataSet&)> Run;
        QStringList Events;
    };
    // Insert and Append scroll to the new record, so Scroll events surround OnNewRecord. Moving
    // with changes posts first, and moving without changes cancels first. Reopening fires
    // AfterScroll but no BeforeScroll.
    const TCase cases[] = {
        { "next", [](TDataSet& d) { d.Next(); }, { "BeforeScroll", "AfterScroll" } },
        { "edit", [](TDataSet& d) { d.Edit(); }, { "BeforeEdit", "AfterEdit" } },
        { "post", [](TDataSet& d) { d.Edit(); d.FieldByName("CITY").SetValue("Metz"); d.Post(); },
            { "BeforeEdit", "AfterEdit", "BeforePost", "AfterPost" } },
        { "cancel", [](TDataSet& d) { d.Edit(); d.Cancel(); }, { "BeforeEdit", "AfterEdit", "BeforeCancel", "AfterCancel" } },
        { "insert", [](TDataSet& d) { d.Insert(); },
            { "BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll" } },
        { "append", [](TDataSet& d) { d.Append(); },
            { "BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll" } },
        { "delete", [](TDataSet& d) { d.Delete(); }, { "BeforeDelete", "BeforeScroll", "AfterDelete", "AfterScroll" } },
        { "move while changed posts", [](TDataSet& d) { d.Edit(); d.FieldByName("AGE").SetValue(7); d.Next(); },
            { "BeforeEdit", "AfterEdit", "BeforePost", "AfterPost", "BeforeScroll", "AfterScroll" } },
        { "move while unchanged cancels", [](TDataSet& d) { d.Edit(); d.Next(); },
            { "BeforeEdit", "AfterEdit", "BeforeCancel", "AfterCancel", "BeforeScroll", "AfterScroll" } },
        { "close and open", [](TDataSet& d) { d.Close(); d.Open(); },
            { "BeforeClose", "AfterClose", "BeforeOpen", "AfterOpen", "AfterScroll" } },
    };
    for (const TCase& c : cases) {
        // The table is reset through the connection and Refresh reloads it, so no case sees
        // another's changes.
        file.Connection().Execute("DELETE FROM CLIENTS");
        file.Connection().Execute("INSERT INTO CLIENTS (NAME) VALUES ('A')");
        file.Connection().Execute("INSERT INTO CLIENTS (NAME) VALUES ('B')");
        clients.Refresh();
        clients.First();
        TEventLog log(clients);
        c.Run(clients);
        EXPECT_EQ(log.Take(), c.Events) << c.Name;
        // Ends any Edit a case left open, so the next case starts browsing.
        clients.Cancel();
    }
}

// Refusing any Before event, or OnNewRecord, aborts with EAbort and leaves state, position, count
// and stored rows unchanged.
TEST_F(Editing, ARefusingBeforeHandlerLeavesTheDataSetAsItWas)
{
    struct TCase {
        const char* Event;
        std::function<void(TDataSet&)> Run;
        TDataSetState State;
    };
    const TCase cases[] = {
        { "BeforeEdit", [](TDataSet& d) { d.Edit(); }, TDataSetState::Browse },
        { "BeforeInsert", [](TDataSet& d) { d.Insert(); }, TDataSetState::Browse },
        { "OnNewRecord", [](TDataSet& d) { d.Append(); }, TDataSetState::Browse },
        { "BeforeScroll", [](TDataSet& d) { d.Next(); }, TDataSetState::Browse },
        { "BeforeDelete", [](TDataSet& d) { d.Delete(); }, TDataSetState::Browse },
        { "BeforePost", [](TDataSet& d) { d.Edit(); d.FieldByName("CITY").SetValue("Metz"); d.Post(); },
            TDataSetState::Edit },
        { "BeforeCancel", [](TDataSet& d) { d.Edit(); d.FieldByName("CITY").SetValue("Metz"); d.Cancel(); },
            TDataSetState::Edit },
        { "BeforeClose", [](TDataSet& d) { d.Close(); }, TDataSetState::Browse },
    };
    for (const TCase& c : cases) {
        // Back to the first record, with no edit pending, before each case.
        clients.Cancel();
        clients.First();
        TEventLog log(clients);
        log.Refuse(c.Event);
        EXPECT_THROW(c.Run(clients), EAbort) << c.Event;
        // Post and Cancel are refused from Edit, so the state stays Edit; the other cases start
        // and stay in Browse.
        EXPECT_EQ(clients.State(), c.State) << c.Event;
        EXPECT_EQ(clients.RecNo(), 1) << c.Event;
        EXPECT_EQ(clients.RecordCount(), 3) << c.Event;
        // Metz never reached the file.
        EXPECT_EQ(Stored("SELECT count(*) FROM CLIENTS WHERE CITY = 'Metz'"), QVariant(qlonglong(0))) << c.Event;
        if (c.State == TDataSetState::Edit) { // nothing typed is lost
            EXPECT_EQ(clients.FieldByName("CITY").AsString(), QString("Metz")) << c.Event;
        }
        log.Refuse(QString());
    }
}

// Post sends the changes, returns to Browse on the same record and reloads the row, so values the
// engine made, such as the new ID, show.
TEST_F(Editing, PostWritesOnlyWhatChangedAndReadsBackTheRow)
{
    clients.SetRecNo(2);
    clients.Edit();
    TField& age = clients.FieldByName("AGE");
    age.SetValue(41);
    // OldValue keeps the value read when editing began; SetValue changes only Value.
    EXPECT_EQ(age.OldValue(), QVariant(qlonglong(2)));
    EXPECT_EQ(age.Value(), QVariant(qlonglong(41)));
    EXPECT_TRUE(clients.Modified());
    clients.Post();
    EXPECT_EQ(Stored("SELECT AGE FROM CLIENTS WHERE NAME = 'C0002'"), QVariant(qlonglong(41)));
    EXPECT_EQ(clients.State(), TDataSetState::Browse);
    EXPECT_EQ(clients.RecNo(), 2);

    clients.Append();
    clients.FieldByName("NAME").SetValue("NEW");
    clients.FieldByName("BORN").SetValue(QDate(1990, 5, 17));
    clients.FieldByName("ACTIVE").SetValue(true);
    clients.Post();
    // Append adds after the last record, so it is fourth of four.
    EXPECT_EQ(clients.RecNo(), 4);
    EXPECT_EQ(clients.RecordCount(), 4);
    EXPECT_EQ(clients.FieldByName("ID").AsInteger(), 4); // the engine's key, read back
    // True is stored as -1.
    EXPECT_EQ(Stored("SELECT ACTIVE + 0 FROM CLIENTS WHERE NAME = 'NEW'"), QVariant(qlonglong(-1)));
    // A value set as a QDate reads back as a date-time at midnight.
    EXPECT_EQ(clients.FieldByName("BORN").AsDateTime(), QDateTime(QDate(1990, 5, 17), QTime(0, 0)));

    clients.First();
    clients.Insert(); // before the current record
    clients.Post();   // an empty record is a record
    // The posted empty record stays first, with the old first record after it.
    EXPECT_EQ(clients.RecNo(), 1);
    EXPECT_EQ(clients.RecordCount(), 5);
    EXPECT_TRUE(clients.FieldByName("NAME").IsNull());
    clients.Next();
    EXPECT_EQ(Name(), QString("C0001"));
}

// A value the field cannot hold throws an error naming the field and leaves the value unchanged.
TEST_F(Editing, AValueThatDoesNotFitNamesTheFieldAndWritesNothing)
{
    struct TCase {
        const char* Field;
        QVariant Value;
    };
    // The values are not a number, 2^40 for AGE, 30 characters against NAME's 20, not a date, and
    // not a boolean.
    const TCase cases[] = {
        { "AGE", QString("douze") },
        { "AGE", qlonglong(1) << 40 },
        { "NAME", QString("a name much longer than twenty") },
        { "BORN", QString("pas une date") },
        { "ACTIVE", QString("peut-être") },
    };
    clients.Edit();
    for (const TCase& c : cases) {
        const QVariant before = clients.FieldByName(c.Field).Value();
        try {
            clients.FieldByName(c.Field).SetValue(c.Value);
            ADD_FAILURE() << c.Field << " took " << c.Value.toString().toStdString();
        } catch (const EZidoError& e) {
            EXPECT_TRUE(e.Message().contains(c.Field)) << e.Message().toStdString();
        }
        EXPECT_EQ(clients.FieldByName(c.Field).Value(), before) << c.Field;
    }
    // Every value was refused, so nothing counts as changed.
    EXPECT_FALSE(clients.Modified());
    clients.Cancel();
    EXPECT_THROW(clients.FieldByName("ID").SetValue(5), EZidoError); // auto-increment
    clients.Edit();
    // Still refused while editing.
    EXPECT_THROW(clients.FieldByName("ID").SetValue(5), EZidoError);
    clients.Cancel();
    EXPECT_THROW(clients.FieldByName("NAME").SetValue("x"), EZidoError); // not editing
    // An unknown field name throws as well.
    EXPECT_THROW(clients.FieldByName("NOPE"), EZidoError);
}

// A post the engine refuses keeps Insert and the typed values, so the user can correct them and
// post again.
TEST_F(Editing, AFailedPostKeepsTheStateAndTheValues)
{
    clients.Append();
    clients.FieldByName("NAME").SetValue("C0001"); // unique index
    clients.FieldByName("CITY").SetValue("Metz");
    try {
        clients.Post();
        FAIL() << "a duplicate was posted";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Kind(), TDbErrorKind::Duplicate);
    }
    EXPECT_EQ(clients.State(), TDataSetState::Insert);
    EXPECT_EQ(Name(), QString("C0001"));
    EXPECT_EQ(clients.FieldByName("CITY").AsString(), QString("Metz"));
    clients.FieldByName("NAME").SetValue("C0009");
    // With a free name, the same buffer posts, CITY included.
    clients.Post();
    EXPECT_EQ(Stored("SELECT CITY FROM CLIENTS WHERE NAME = 'C0009'"), QVariant("Metz"));

    // A required text is refused empty or blank, naming the field.
    clients.FieldByName("CITY").SetRequired(true);
    clients.Edit();
    // Null, empty and spaces-only are each refused as Required for CITY, and the state stays Edit.
    for (const QVariant& blank : { QVariant(), QVariant(""), QVariant("  ") }) {
        clients.FieldByName("CITY").SetValue(blank);
        try {
            clients.Post();
            FAIL() << "posted without a city";
        } catch (const EFieldError& e) {
            EXPECT_EQ(e.Kind(), TFieldErrorKind::Required);
            EXPECT_EQ(e.Field(), "CITY");
        }
        EXPECT_EQ(clients.State(), TDataSetState::Edit);
    }
}

// Edit on an empty table starts an insert instead and fires the insert events; Cancel leaves the
// table empty.
TEST_F(Editing, EditOnAnEmptyTableInserts)
{
    file.Connection().Execute("DELETE FROM CLIENTS");
    clients.Refresh();
    TEventLog log(clients);
    clients.Edit();
    EXPECT_EQ(clients.State(), TDataSetState::Insert);
    EXPECT_EQ(log.Take(), QStringList({ "BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll" }));
    clients.Cancel();
    EXPECT_TRUE(clients.IsEmpty());
}

TEST_F(Editing, DeleteMovesToTheNextRecord)
{
    clients.SetRecNo(2);
    // C0002 goes, and C0003 moves up to position 2.
    clients.Delete();
    EXPECT_EQ(Name(), QString("C0003"));
    EXPECT_EQ(clients.RecNo(), 2);
    clients.Delete();
    EXPECT_EQ(Name(), QString("C0001")); // the last went: the new last
    EXPECT_EQ(Stored("SELECT count(*) FROM CLIENTS"), QVariant(qlonglong(1)));
    clients.Insert();
    clients.Delete(); // while inserting: cancels
    EXPECT_EQ(clients.RecordCount(), 1);
}

// What the delete's handler writes goes with the record, or not at all.
TEST_F(Editing, ADeleteAndItsHandlerShareOneTransaction)
{
    // The checks below expect 4 orders to remain once the first client's are deleted.
    file.CreateOrders(3, 2);
    // Runs as part of the delete, with the doomed record still current.
    clients.OnDeleteRecord = [this](TDataSet& d) {
        file.Connection().Execute("DELETE FROM ORDERS WHERE FK_CLIENT=:ID", { { "ID", d.FieldByName("ID").Value() } });
    };
    clients.Delete();
    EXPECT_EQ(Stored("SELECT count(*) FROM ORDERS").toInt(), 4);
    EXPECT_EQ(Stored("SELECT count(*) FROM CLIENTS").toInt(), 2);

    // A native trigger makes the engine refuse the delete itself. ORDERS must then still count 4,
    // so the handler's deletions do not stay.
    file.Connection()
        .PrepareNative("CREATE TRIGGER refuse BEFORE DELETE ON CLIENTS BEGIN SELECT RAISE(ABORT, 'refused'); END")
        .Execute();
    EXPECT_THROW(clients.Delete(), std::exception);
    // The failure leaves no transaction open.
    EXPECT_FALSE(file.Connection().InTransaction());
    EXPECT_EQ(Stored("SELECT count(*) FROM ORDERS").toInt(), 4);
    EXPECT_EQ(clients.RecordCount(), 2);

    file.Connection().PrepareNative("DROP TRIGGER refuse").Execute();
    // A handler that throws EAbort stops the delete, and the client stays.
    clients.OnDeleteRecord = [](TDataSet&) { throw EAbort(); };
    EXPECT_THROW(clients.Delete(), EAbort);
    EXPECT_EQ(Stored("SELECT count(*) FROM CLIENTS").toInt(), 2);
}

// Texts follow the default QLocale: under French, numbers use a decimal comma and dates are
// day/month/year, both parsed and shown that way.
TEST_F(Editing, FieldTextsAndFlags)
{
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    clients.Edit();
    clients.FieldByName("BALANCE").SetAsString("12,5");
    clients.FieldByName("BORN").SetAsString("31/01/2024");
    clients.FieldByName("NOTES").SetValue(QString("line 1\nline 2"));
    clients.Post();
    TField& balance = clients.FieldByName("BALANCE");
    EXPECT_EQ(balance.Kind(), TFieldKind::Currency);
    EXPECT_EQ(balance.AsString(), QString("12,5"));
    // Currency display adds two decimals and a symbol, while AsString stays 12,5.
    balance.SetCurrency(true);
    EXPECT_EQ(balance.DisplayText(), QString::fromUtf8("12,50 €")); // the system's symbol
    balance.SetCurrency(true, "CHF");
    EXPECT_EQ(balance.DisplayText(), QString("12,50 CHF"));
    EXPECT_EQ(clients.FieldByName("BORN").AsString(), QString("31/01/2024"));
    // A true boolean shows as True.
    EXPECT_EQ(clients.FieldByName("ACTIVE").AsString(), QString("True"));
    EXPECT_EQ(clients.FieldByName("NAME").Size(), 20);
    EXPECT_EQ(clients.FieldByName("NOTES").Kind(), TFieldKind::Memo);
    EXPECT_EQ(clients.FieldByName("ID").Kind(), TFieldKind::AutoInc);
    // The auto-increment key is read-only.
    EXPECT_TRUE(clients.FieldByName("ID").ReadOnly());
    clients.FieldByName("CITY").SetDefaultExpression("Lyon");
    EXPECT_EQ(clients.FieldByName("CITY").DefaultExpression(), QString("Lyon"));
    // Restores the C locale so later tests parse as before.
    QLocale::setDefault(QLocale::c());
}
