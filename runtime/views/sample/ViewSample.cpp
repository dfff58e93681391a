/*
 * Builds the sample application on disk: a design database with the base tables, the upgraded
 * schema, the runtime flag and one view row holding the given SQL, and a data database whose
 * CLIENT and ORDER tables are filled from five sample orders.
 */
#include "ViewSample.h"

#include "Connection.h"
#include "UApplication.h"
#include "UApplicationUpdate.h"
#include "UDesignSchema.h"
#include "UParamKeys.h"

#include <QDir>

namespace {

void WriteDesign(const QString& fileName, const QString& sql)
{
    // The file is created, then opened; the base tables are made before the schema upgrade runs
    // over them.
    zdb::TConnection::CreateDatabase(fileName);
    zdb::TConnection design;
    design.SetDataSource(fileName);
    design.Open();
    TdmApplication application(design);
    CreateBaseTables(design);
    TdmApplicationUpdate(design, application).UpgradeSchema();
    application.SetParam(TParamGroup::Windows, ParamKey::RUNTIME, QStringLiteral("1"));
    // The view's SQL is bound as a parameter, so its quotes go in unchanged; FVISIBLE -1 is the
    // Jet value for true.
    design.Execute(QStringLiteral("INSERT INTO T_VIEW (PK_VIEW, CAPTION, CATEGORY, NORDER, FVISIBLE, QUERY_SQL) "
                                  "VALUES (1, 'Orders', 'Sales', 1, -1, :SQL)"),
        { { "SQL", sql } });
}

void WriteData(const QString& fileName, int orders)
{
    zdb::TConnection::CreateDatabase(fileName);
    zdb::TConnection data;
    data.SetDataSource(fileName);
    data.Open();
    data.Execute(QStringLiteral("CREATE TABLE CLIENT (ID COUNTER PRIMARY KEY, NAME VARCHAR(50))"));
    data.Execute(QStringLiteral(
        "CREATE TABLE [ORDER] (ID COUNTER PRIMARY KEY, CLIENT INTEGER, AMOUNT Currency, PAID BIT)"));
    // All inserts run in one transaction, committed once at the end.
    data.BeginTrans();
    // Each name is bound as a parameter, so its quotes stay part of the stored text.
    for (const char* name : { "O'Brien", "Smith", "x' OR 'a'='a" })
        data.Execute(QStringLiteral("INSERT INTO CLIENT (NAME) VALUES (:N)"), { { "N", QString::fromUtf8(name) } });
    struct TOrder {
        int Client;
        double Amount;
        bool Paid;
    };
    static const TOrder sample[] = { { 1, 10.5, true }, { 1, 20, false }, { 2, 7.25, true }, { 3, 100, false },
        { 2, 3, false } };
    zdb::TStatement insert
        = data.Prepare(QStringLiteral("INSERT INTO [ORDER] (CLIENT, AMOUNT, PAID) VALUES (:C, :A, :P)"));
    for (int i = 0; i < orders; ++i) {
        // Orders cycle through the five samples and each full round adds 1 to the amount, e.g. i =
        // 7 takes sample 2 (client 2, paid) with amount 7.25 + 1 = 8.25.
        const TOrder& order = sample[i % 5];
        insert.Bind("C", order.Client);
        insert.Bind("A", order.Amount + i / 5);
        insert.Bind("P", order.Paid);
        insert.Execute();
    }
    data.CommitTrans();
}

} // namespace

void WriteViewSample(const QString& folder, const QString& sql, int orders)
{
    const QDir dir(folder);
    WriteDesign(dir.filePath(QStringLiteral("app.res")), sql);
    WriteData(dir.filePath(QStringLiteral("app.db")), orders);
}
