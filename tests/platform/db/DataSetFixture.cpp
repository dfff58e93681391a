/*
 * Builds test database files and records the events of a data set. TDataFile creates and opens its
 * file, then fills CLIENTS and ORDERS on request. TEventLog replaces each event of a data set with
 * a recorder, and can make one named event throw EAbort. Its destructor writes through pointers
 * into the data set's events, so the data set must outlive the log.
 */
#include "DataSetFixture.h"

#include "Errors.h"

using namespace zdb;

TDataFile::TDataFile()
{
    TConnection::CreateDatabase(Path());
    fConnection.SetDataSource(Path());
    fConnection.Open();
}

void TDataFile::CreateClients(int rows)
{
    fConnection.Execute(QStringLiteral(
        "CREATE TABLE CLIENTS (ID COUNTER PRIMARY KEY, NAME VARCHAR(20), CITY VARCHAR(30), AGE INTEGER, "
        "BALANCE Currency, BORN DATETIME, ACTIVE BIT, NOTES MEMO)"));
    fConnection.Execute(QStringLiteral("CREATE UNIQUE INDEX IX_CLIENTS_NAME ON CLIENTS (NAME)"));
    static const QStringList cities = { "Lyon", "Paris", "Nantes", "Lille" };
    TTransactionGuard guard(fConnection);
    TStatement insert = fConnection.Prepare(QStringLiteral(
        "INSERT INTO CLIENTS (NAME, CITY, AGE, BALANCE, ACTIVE) VALUES (:NAME, :CITY, :AGE, :BALANCE, :ACTIVE)"));
    // Row i gets NAME C0001 for i = 1, CITY cities[i % 4] (i = 1 gives Paris, i = 4 gives Lyon),
    // AGE i % 90, BALANCE i * 1.5, and ACTIVE -1 when i is odd, else 0; the one guarded
    // transaction commits them together.
    for (int i = 1; i <= rows; ++i) {
        // Reset lets the same prepared insert run again with the next row's bindings.
        insert.Reset();
        insert.Bind("NAME", QStringLiteral("C%1").arg(i, 4, 10, QChar('0')));
        insert.Bind("CITY", cities[i % cities.size()]);
        insert.Bind("AGE", i % 90);
        insert.Bind("BALANCE", i * 1.5);
        insert.Bind("ACTIVE", i % 2 ? -1 : 0);
        insert.Execute();
    }
    guard.Commit();
}

void TDataFile::CreateOrders(int clients, int perClient)
{
    fConnection.Execute(
        QStringLiteral("CREATE TABLE ORDERS (ID COUNTER PRIMARY KEY, FK_CLIENT INTEGER, ITEM VARCHAR(20))"));
    // Each order is its own Execute with no transaction around it; client 2's third order gets
    // ITEM "item 2.3".
    for (int c = 1; c <= clients; ++c)
        for (int i = 1; i <= perClient; ++i)
            fConnection.Execute(QStringLiteral("INSERT INTO ORDERS (FK_CLIENT, ITEM) VALUES (:C, :I)"),
                { { "C", c }, { "I", QStringLiteral("item %1.%2").arg(c).arg(i) } });
}

TEventLog::TEventLog(TDataSet& d)
{
    Hook(d.BeforeOpen, "BeforeOpen");
    Hook(d.AfterOpen, "AfterOpen");
    Hook(d.BeforeClose, "BeforeClose");
    Hook(d.AfterClose, "AfterClose");
    Hook(d.BeforeScroll, "BeforeScroll");
    Hook(d.AfterScroll, "AfterScroll");
    Hook(d.BeforeEdit, "BeforeEdit");
    Hook(d.AfterEdit, "AfterEdit");
    Hook(d.BeforeInsert, "BeforeInsert");
    Hook(d.AfterInsert, "AfterInsert");
    Hook(d.OnNewRecord, "OnNewRecord");
    Hook(d.BeforePost, "BeforePost");
    Hook(d.AfterPost, "AfterPost");
    Hook(d.BeforeCancel, "BeforeCancel");
    Hook(d.AfterCancel, "AfterCancel");
    Hook(d.BeforeDelete, "BeforeDelete");
    Hook(d.AfterDelete, "AfterDelete");
}

TEventLog::~TEventLog()
{
    // Clears every hooked event, since each lambda captures this and would otherwise be left
    // pointing at a destroyed log.
    for (TDataSet::TEvent* event : fHooked)
        *event = nullptr;
}

void TEventLog::Hook(TDataSet::TEvent& event, const QString& name)
{
    fHooked.push_back(&event);
    // The name is recorded before the refusal throws, so a refused event still shows up in Take;
    // only one event, the last passed to Refuse, throws at a time.
    event = [this, name](TDataSet&) {
        fEvents << name;
        if (name == fRefused)
            throw EAbort();
    };
}

QStringList TEventLog::Take()
{
    QStringList events;
    events.swap(fEvents);
    return events;
}

void TEventLog::Refuse(const QString& event)
{
    fRefused = event;
}
