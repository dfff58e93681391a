/*
 * Tests TQueryDataSet on a TDataFile holding 700 clients and the orders from CreateOrders(2, 3).
 * The tests cover parameters, read-only joins, computed column kinds, filters and sorts on open
 * rows, lazily read rows, a plain one-table select that can be edited, and sorts run aside. gtest
 * builds a fresh fixture for each test, so every test starts from the same rows. The query runs on
 * the file's own connection, and rows edited through the query are checked with direct SQL on that
 * connection.
 */
#include "DataSetFixture.h"

#include "Errors.h"

#include <gtest/gtest.h>

using namespace zdb;

namespace {

struct Queries : ::testing::Test {
    TDataFile file;
    // The file is declared before the query, so members are built in that order and the connection
    // exists when the query takes it.
    TQueryDataSet query { file.Connection() };

    void SetUp() override
    {
        file.CreateClients(700);
        file.CreateOrders(2, 3);
    }
};

} // namespace

TEST_F(Queries, ParametersAndALazyReadOnlyCursor)
{
    query.SetSQL("SELECT C.NAME, O.ITEM, C.ACTIVE FROM CLIENTS AS C, ORDERS AS O\r\n"
                 "WHERE C.ID = O.FK_CLIENT AND C.ID = :ID ORDER BY O.ITEM DESC");
    EXPECT_EQ(query.ParamNames(), QStringList({ "ID" }));
    // The name is given in lower case, while ParamNames reports "ID": the lookup ignores case.
    query.SetParamValue("id", 2);
    query.Open();
    EXPECT_FALSE(query.CanModify());
    // Client 2 has three orders, so the join gives three rows.
    EXPECT_EQ(query.RecordCount(), 3);
    // ORDER BY O.ITEM DESC puts "item 2.3" first, and the cursor stands on the first row after
    // Open.
    EXPECT_EQ(query.FieldByName("ITEM").AsString(), QString("item 2.3"));
    EXPECT_EQ(query.FieldByName("ACTIVE").Kind(), TFieldKind::Boolean); // the column's declared type
    EXPECT_FALSE(query.FieldByName("ACTIVE").AsBoolean());
    // A join is not one plain table, so CanModify is false and each change of rows throws
    // EZidoError.
    EXPECT_THROW(query.Edit(), EZidoError);
    EXPECT_THROW(query.Append(), EZidoError);
    EXPECT_THROW(query.Delete(), EZidoError);
}

TEST_F(Queries, WalkComputedColumnsFilterAndSort)
{
    query.SetSQL("SELECT CITY, count(*) AS N, sum(BALANCE) AS TOTAL FROM CLIENTS GROUP BY CITY");
    query.Open();
    // count(*) gets an Integer kind and sum(BALANCE) a Float kind, though neither is a table
    // column.
    EXPECT_EQ(query.FieldByName("N").Kind(), TFieldKind::Integer);
    EXPECT_EQ(query.FieldByName("TOTAL").Kind(), TFieldKind::Float);
    // The sort is applied to rows already open, and it moves the cursor to the first row in the
    // new order.
    query.SetSort("[CITY] DESC");
    EXPECT_EQ(query.FieldByName("CITY").AsString(), QString("Paris"));
    // Filter parameters are passed by name with the expression, not through SetParamValue. Of the
    // cities below "M" with at least 175 clients, the DESC sort lists Lyon before Lille.
    query.SetFilter("N >= :least AND CITY < :before", { { "least", 175 }, { "before", "M" } });
    query.SetFiltered(true);
    QStringList cities;
    for (query.First(); !query.Eof(); query.Next())
        cities << query.FieldByName("CITY").AsString();
    EXPECT_EQ(cities, QStringList({ "Lyon", "Lille" }));

    query.SetFiltered(false);
    query.SetSort(QString());
    // Each client pairs once with order 1, and a pair is added where a client ID matches another
    // order's ID: 705 rows in all.
    query.SetSQL("SELECT CLIENTS.ID, NAME FROM CLIENTS, ORDERS WHERE CLIENTS.ID = ORDERS.ID OR ORDERS.ID = 1");
    query.Open();
    int rows = 0;
    for (query.First(); !query.Eof(); query.Next())
        ++rows;
    EXPECT_EQ(rows, 705); // past several pages of a lazily read query
    query.SetRecNo(3);
    // Refresh reads the rows again but keeps the cursor on record 3.
    query.Refresh();
    EXPECT_EQ(query.RecNo(), 3);
}

TEST_F(Queries, APlainSelectOfOneTableIsUpdatable)
{
    query.SetSQL("SELECT ID, NAME, CITY FROM CLIENTS WHERE CITY = :CITY ORDER BY NAME DESC");
    query.SetParamValue("CITY", "Lille");
    query.Open();
    // One table with bare column names is a plain select, so its rows can be written back.
    EXPECT_TRUE(query.CanModify());
    EXPECT_EQ(query.FieldCount(), 3);
    EXPECT_EQ(query.RecordCount(), 175);
    // NAME DESC puts the last of the 175 Lille clients first.
    EXPECT_EQ(query.FieldByName("NAME").AsString(), QString("C0699"));
    query.Edit();
    query.FieldByName("CITY").SetValue("Brest");
    query.Post();
    EXPECT_EQ(file.Connection().Scalar("SELECT CITY FROM CLIENTS WHERE NAME = 'C0699'"), QVariant("Brest"));
    EXPECT_EQ(query.FieldByName("CITY").AsString(), QString("Brest")); // shown until the rows are read again
    // Refresh runs the query again with :CITY still "Lille", so the row moved to Brest drops out:
    // 175 - 1 = 174.
    query.Refresh();
    EXPECT_EQ(query.RecordCount(), 174);
    // AGE is a column of the table but not of this select, so it is not a field.
    EXPECT_THROW(query.FieldByName("AGE"), EZidoError);
}

TEST_F(Queries, ErrorsOfTheQueryLeaveItClosed)
{
    // A failed Open throws and leaves the data set inactive, for a query and for a table alike.
    query.SetSQL("SELECT * FROM NO_SUCH_TABLE");
    EXPECT_THROW(query.Open(), EZidoError);
    EXPECT_FALSE(query.Active());
    TTableDataSet table(file.Connection());
    table.SetTableName("NO_SUCH_TABLE");
    EXPECT_THROW(table.Open(), EZidoError);
    EXPECT_FALSE(table.Active());
}

TEST_F(Queries, RowsReadSoFarAndACountThatReadsNone)
{
    // A join (read lazily by pages), a plain select (a key set) and a sorted key set.
    // Ages below 80: 630 clients, two of them with 3 orders.
    const std::pair<const char*, int> cases[] = {
        {"SELECT C.NAME, O.ITEM FROM CLIENTS AS C LEFT JOIN ORDERS AS O ON O.FK_CLIENT = C.ID WHERE C.AGE < :AGE", 634},
        {"SELECT NAME FROM CLIENTS WHERE AGE < :AGE", 630}, {"SELECT NAME FROM CLIENTS WHERE AGE < :AGE ORDER BY NAME DESC", 630}};
    // The cases compare a join read lazily by pages, a plain select and a sorted select. In the
    // join, each of the two clients with three orders adds two rows: 630 + 4 = 634.
    for (const auto& [sql, total] : cases) {
        // The query is still open from the previous case, and it is closed before its SQL changes.
        query.Close();
        query.SetSQL(sql);
        query.SetParamValue("AGE", 80);
        query.Open();
        // CountAllRows gives the total without fetching every row, as the next checks show.
        EXPECT_EQ(query.CountAllRows(), total) << sql;
        if (QString(sql).contains("DESC")) // sorted: every key is read at the first access
            EXPECT_EQ(query.FetchedRowCount(), total);
        else {
            EXPECT_LT(query.FetchedRowCount(), total) << sql;
            EXPECT_FALSE(query.AllRowsFetched()) << sql;
        }
        // FetchRows(start, count) returns how many rows it read. At the end of the rows it returns
        // fewer: 100 are asked from total - 10, and 10 come back.
        EXPECT_EQ(query.FetchRows(0, total - 10), total - 10) << sql;
        EXPECT_GE(query.FetchedRowCount(), total - 10) << sql;
        EXPECT_EQ(query.FetchRows(total - 10, 100), 10) << sql;
        EXPECT_EQ(query.FetchedRowCount(), total) << sql;
        EXPECT_TRUE(query.AllRowsFetched()) << sql;
        EXPECT_EQ(query.CountAllRows(), total) << sql;
    }
}

TEST_F(Queries, AFarRowIsReachedWithoutReadingTheRowsBeforeIt)
{
    // Adds 20000 orders through a recursive row generator: FK_CLIENT runs from 1 to 20000, with
    // ITEM "far i".
    file.Connection()
        .PrepareNative("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
                       "INSERT INTO ORDERS (FK_CLIENT, ITEM) SELECT i, 'far ' || i FROM n")
        .Execute();
    // In DESC order, record n holds FK_CLIENT 20001 - n, so the last record holds "far 1".
    query.SetSQL(
        "SELECT O.FK_CLIENT, O.ITEM FROM ORDERS AS O WHERE O.ITEM LIKE 'far%' ORDER BY O.FK_CLIENT DESC");
    query.Open();
    query.Last();
    EXPECT_EQ(query.RecNo(), 20000);
    EXPECT_EQ(query.FieldByName("ITEM").AsString(), "far 1");
    // Last jumps to the end without fetching the 20000 rows before it.
    EXPECT_LT(query.FetchedRowCount(), 1000); // the rows in between were stepped over

    // Rows stepped over are read when reached, backwards and forwards.
    for (const int recNo : { 19990, 10000, 10001, 2, 15000 }) {
        query.SetRecNo(recNo);
        // For example, recNo 2 gives 20001 - 2 = 19999. These rows are read as they are reached.
        EXPECT_EQ(query.FieldByName("FK_CLIENT").AsInteger(), 20001 - recNo) << recNo;
    }
    // The loop ended on record 15000, so Next reaches 15001, which holds FK_CLIENT 5000.
    query.Next();
    EXPECT_EQ(query.FieldByName("ITEM").AsString(), "far 5000");
    query.First();
    EXPECT_EQ(query.FieldByName("ITEM").AsString(), "far 20000");
    EXPECT_EQ(query.RecordCount(), 20000);
}

TEST_F(Queries, TwinColumnsAreNamedApartForFiltersAndSorts)
{
    query.SetSQL("SELECT C.ID, C.NAME, O.ID, O.ITEM FROM CLIENTS AS C, ORDERS AS O WHERE O.FK_CLIENT = C.ID");
    query.Open();
    // The second ID gets the field name "ID:1" so that filters and sorts can tell it apart, while
    // its label stays "ID".
    EXPECT_EQ(query.FieldNames().join(' '), "ID NAME ID:1 ITEM");
    EXPECT_EQ(query.Fields(2).DisplayLabel(), "ID");
    // The twin name is bracketed because it holds a colon. Order ID 5 belongs to client 2's second
    // order.
    query.SetFilter("[ID:1] = :order", { { "order", 5 } });
    query.SetFiltered(true);
    EXPECT_EQ(query.RecordCount(), 1);
    EXPECT_EQ(query.FieldByName("ITEM").AsString(), "item 2.2");
    query.SetFiltered(false);
    query.SetSort("[ID:1] DESC");
    // The highest order ID is client 2's third order.
    EXPECT_EQ(query.FieldByName("ITEM").AsString(), "item 2.3");
    EXPECT_EQ(query.FieldNames().join(' '), "ID NAME ID:1 ITEM");
    EXPECT_EQ(query.Fields(2).DisplayLabel(), "ID");
}

namespace {

// Counts what the data set tells its links.
class TStateLink : public TDataLink {
public:
    // Counts calls from the data set: state changes and data set changes.
    int States = 0, Changes = 0;

protected:
    void StateChanged() override { ++States; }
    void DataSetChanged() override { ++Changes; }
};

} // namespace

// A sort made aside: the rows held stay, and can be walked, until the sorted ones are there,
// typed as before; a newer sort drops one being made, a close drops it too; one that fails keeps
// the rows and the sort, and tells the data source.
TEST_F(Queries, ASortAsideKeepsTheRowsUntilTheSortedOnesAreThere)
{
    TDataSource source(&query);
    TStateLink link;
    link.SetDataSource(&source);
    QStringList errors;
    source.OnError = [&](const std::exception& e) { errors << ExceptionMessage(e); };
    const auto first = [&](const char* field) {
        query.First();
        return query.FieldByName(field).AsString();
    };
    // Sorting aside is turned on before Open, so later SetSort calls return at once while the sort
    // runs elsewhere.
    query.SetSortAside(true);
    query.SetSQL("SELECT C.NAME, C.AGE, C.BORN, C.ACTIVE FROM CLIENTS AS C WHERE C.ID > :FROM");
    query.SetParamValue("FROM", 0);
    query.Open();

    // Sorting() turns true at once, and the links get one state change.
    query.SetSort("[AGE] DESC");
    EXPECT_TRUE(query.Sorting());
    EXPECT_EQ(link.States, 1);
    EXPECT_EQ(query.FieldByName("NAME").AsString(), "C0001");
    query.Next();
    EXPECT_EQ(query.FieldByName("NAME").AsString(), "C0002"); // the rows held
    // When the sort ends, a second state change and one data set change reach the link.
    ASSERT_TRUE(WaitUntil([&] { return !query.Sorting(); }));
    EXPECT_EQ(link.States, 2);
    EXPECT_EQ(link.Changes, 1);
    EXPECT_EQ(first("AGE"), "89");
    EXPECT_EQ(query.RecordCount(), 700);
    // The sorted rows keep the column kinds of the rows they replace.
    EXPECT_EQ(query.FieldByName("BORN").Kind(), TFieldKind::DateTime);
    EXPECT_EQ(query.FieldByName("ACTIVE").Kind(), TFieldKind::Boolean);
    query.Last();
    EXPECT_EQ(query.FieldByName("AGE").AsInteger(), 0);

    query.SetSort("[NAME] DESC");
    // The newer sort drops the one being made, so the ASC order is the one shown.
    query.SetSort("[NAME] ASC");
    ASSERT_TRUE(WaitUntil([&] { return !query.Sorting(); }));
    EXPECT_EQ(first("NAME"), "C0001");
    query.SetSort("[AGE] ASC");
    // Closing drops the sort under way, and Sorting() turns false at once.
    query.Close();
    EXPECT_FALSE(query.Sorting());
    // The wait times out on purpose, which leaves room for a dropped sort to report late. The
    // check below then shows that none did.
    EXPECT_FALSE(WaitUntil([] { return false; }, 50)); // the dropped sort would end now
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();

    // a value too long to be made, in the 700th row only: the first rows show, the sort fails
    query.SetSQL("SELECT C.NAME, SPACE(IIF(C.ID = 700, 2000000000, 1)) AS PAD FROM CLIENTS AS C");
    query.SetSort(QString());
    query.Open();
    query.SetSort("[PAD] ASC");
    ASSERT_TRUE(query.Sorting());
    ASSERT_TRUE(WaitUntil([&] { return !query.Sorting(); }));
    // The failure reaches the data source's OnError once, and the sort is set back to empty.
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(query.Sort(), QString());
    EXPECT_EQ(first("NAME"), "C0001");
}
