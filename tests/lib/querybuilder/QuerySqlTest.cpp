// The view SQL, byte for byte, and what it returns from a small data file.
#include "Connection.h"
#include "Errors.h"
#include "FakeEngine.h"
#include "TestSupport.h"
#include "ULang.h"

#include <QDateTime>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The sample tables with a few rows: client 3 has no order, order 4 names no client.
class TDataFile {
public:
    // Builds a fresh database file in a temporary directory and fills it once. The rows are chosen
    // so that joins leave rows unmatched: client 3 has no T_ORDER row, order 4 points at client 9,
    // and [ORDER] row 3 points at client 3.
    TDataFile()
    {
        zdb::TConnection::CreateDatabase(fDir.Path("data.db"));
        Db.SetDataSource(fDir.Path("data.db"));
        Db.Open();
        // The table ORDER and its column DATE are created in brackets, and the golden cases expect
        // the generated SQL to bracket them in every clause too.
        for (const char* sql : {
                 "CREATE TABLE T_CLIENT (ID INTEGER, NAME VARCHAR(20), TOWN VARCHAR(20))",
                 "INSERT INTO T_CLIENT VALUES (1, 'Ann', 'Paris')",
                 "INSERT INTO T_CLIENT VALUES (2, 'Bob', 'Lyon')",
                 "INSERT INTO T_CLIENT VALUES (3, 'Cid', 'Paris')",
                 "CREATE TABLE T_ORDER (ID INTEGER, NUM INTEGER, CLIENT INTEGER, AMOUNT CURRENCY)",
                 "INSERT INTO T_ORDER VALUES (1, 5, 1, 10.5)",
                 "INSERT INTO T_ORDER VALUES (2, 12, 1, 20)",
                 "INSERT INTO T_ORDER VALUES (3, 15, 2, 25)",
                 "INSERT INTO T_ORDER VALUES (4, 20, 9, 1)",
                 "CREATE TABLE [ORDER] (ID INTEGER, CLIENT INTEGER, [DATE] VARCHAR(10))",
                 "INSERT INTO [ORDER] VALUES (1, 1, '2024-05-01')",
                 "INSERT INTO [ORDER] VALUES (2, 2, '2024-05-01')",
                 "INSERT INTO [ORDER] VALUES (3, 3, '2024-06-01')",
                 "CREATE TABLE T_PRODUCT (ID INTEGER, LABEL VARCHAR(20))",
                 "INSERT INTO T_PRODUCT VALUES (1, 'pen')",
                 "INSERT INTO T_PRODUCT VALUES (2, 'ink')",
                 "CREATE TABLE T_STOCK (ID INTEGER, PRODUCT INTEGER, QTY INTEGER)",
                 "INSERT INTO T_STOCK VALUES (1, 1, 4)",
             })
            Db.Execute(QString::fromLatin1(sql));
    }

    // Each row as its values joined by "|", NULL for an empty value.
    QStringList Rows(const QString& sql)
    {
        QStringList rows;
        // A statement that returns no rows gives an empty list; GoldenTextAndRows catches an
        // EZidoError raised while this runs and records it against the case.
        zdb::TStatement query = Db.Prepare(sql);
        while (query.Next()) {
            QStringList values;
            for (int i = 0; i < query.ColumnCount(); ++i) {
                const QVariant v = query.Value(i);
                values << (v.isNull() ? QStringLiteral("NULL") : v.toString());
            }
            // A row with NUM 12 and NAME Ann becomes "12|Ann", which is the form of the expected
            // rows in SqlCases.
            rows << values.join(u'|');
        }
        return rows;
    }

    zdb::TConnection Db;

private:
    TTestDir fDir;
};

using TSetup = std::function<void(TSampleQuery&)>;

// One golden case: setup builds the query in the sample model, sql is the exact text GenerateSQL
// must return, and rows is what that text returns from the data file.
struct TSqlCase {
    const char* name;
    TSetup setup;
    const char* sql;   // lines apart by "|"; empty: no text
    QStringList rows;  // in this order, or sorted when `ordered` is false
    // Set false where the SQL has no ORDER BY and the row order is not fixed; both lists are then
    // compared sorted as strings.
    bool ordered = true;
};

// Every "|" becomes CRLF, the line end the generator writes, so "SELECT|  T_CLIENT" becomes
// "SELECT\r\n  T_CLIENT" and the expected text cannot hold a literal bar. An empty text stays
// empty, which the "no column" case relies on.
QString Crlf(const char* lines) { return QString::fromUtf8(lines).replace(u'|', QLatin1String("\r\n")); }

// Row 0 is set without AddCriterion, so a new query already holds one criterion row, and each
// later text first appends a row. An empty list sets only the type.
void Criteria(TSampleQuery& s, const QStringList& texts, int type)
{
    for (int i = 0; i < texts.size(); ++i) {
        if (i > 0)
            s.Query.AddCriterion();
        s.Query.SetCriterion(i, texts[i]);
    }
    s.Query.CriteriaType = type;
}

// Builds the same query for all four criteria types. The blank middle criterion never shows in any
// expected WHERE clause, so a row holding only spaces is skipped rather than written as empty
// brackets.
TSetup CriteriaOfType(int type)
{
    return [type](TSampleQuery& s) {
        s.Add("T_CLIENT", { "NAME" });
        Criteria(s, { "T_CLIENT.TOWN = 'Paris'", "   ", "T_CLIENT.ID < 2" }, type);
        s.Sort("T_CLIENT", "NAME");
    };
}

const QList<TSqlCase>& SqlCases()
{
    // Built on the first call and reused by later calls.
    static const QList<TSqlCase> cases = {
        { "worked example",
            [](TSampleQuery& s) {
                // Add returns the window index that Link takes. Link params (0, 1) make this pair
                // a LEFT OUTER JOIN, so order 4 with client 9 keeps a NULL name. With NUM > 10 and
                // a sort on name, the rows are 20|NULL, 12|Ann, 15|Bob, with the NULL name first.
                const int o = s.Add("T_ORDER", { "NUM" });
                const int c = s.Add("T_CLIENT", { "NAME" });
                s.Query.SetCaption(s.Col("T_CLIENT", "NAME"), "Client");
                s.Query.SetLinkParams(s.Link(o, "CLIENT", c, "ID"), 0, 1);
                Criteria(s, { "T_ORDER.NUM > 10" }, 0);
                s.Sort("T_CLIENT", "NAME");
            },
            "SELECT|  T_ORDER.NUM as [Number], T_CLIENT.NAME as [Client]|FROM|  (T_ORDER |"
            "    LEFT OUTER JOIN T_CLIENT ON ( T_ORDER.CLIENT = T_CLIENT.ID ))|WHERE|  ( T_ORDER.NUM > 10 )|"
            "ORDER BY|  T_CLIENT.NAME ASC",
            { "20|NULL", "12|Ann", "15|Bob" } },
        { "a table added with every field",
            [](TSampleQuery& s) { s.Query.AddTable("T_CLIENT", true); },
            "SELECT|  T_CLIENT.ID as [ID], T_CLIENT.NAME as [Name], T_CLIENT.TOWN as [Town (city) name]|FROM|"
            "  T_CLIENT",
            { "1|Ann|Paris", "2|Bob|Lyon", "3|Cid|Paris" } },
        { "two conditions in one pair",
            [](TSampleQuery& s) {
                // Two links between the same windows are written as one INNER JOIN with both
                // conditions joined by AND, and params (1, 0) on the second give the ">" operator.
                // Order 2 passes with ID 2 > client 1 and order 3 with ID 3 > client 2, giving 12
                // and 15; order 1 fails 1 > 1, and order 4 has no client.
                const int o = s.Add("T_ORDER", { "NUM" });
                const int c = s.Add("T_CLIENT");
                s.Link(o, "CLIENT", c, "ID");
                s.Query.SetLinkParams(s.Link(o, "ID", c, "ID"), 1, 0);
                s.Sort("T_ORDER", "NUM");
            },
            "SELECT|  T_ORDER.NUM as [Number]|FROM|  (T_ORDER |"
            "    INNER JOIN T_CLIENT ON ( T_ORDER.CLIENT = T_CLIENT.ID ) AND ( T_ORDER.ID > T_CLIENT.ID ))|"
            "ORDER BY|  T_ORDER.NUM ASC",
            { "12", "15" } },
        { "two chains",
            [](TSampleQuery& s) {
                // Two separate link chains become two bracketed joins set apart by a comma, which
                // is a cross join. Orders 12 and 15 (NUM > 10 with a matching client) each pair
                // with the only stock row, which is product pen.
                const int o = s.Add("T_ORDER", { "NUM" });
                const int c = s.Add("T_CLIENT");
                const int p = s.Add("T_PRODUCT", { "LABEL" });
                const int st = s.Add("T_STOCK");
                s.Link(o, "CLIENT", c, "ID");
                s.Link(st, "PRODUCT", p, "ID");
                Criteria(s, { "T_ORDER.NUM > 10" }, 0);
                s.Sort("T_ORDER", "NUM");
            },
            "SELECT|  T_ORDER.NUM as [Number], T_PRODUCT.LABEL as [Label]|FROM|  ((T_ORDER |"
            "    INNER JOIN T_CLIENT ON ( T_ORDER.CLIENT = T_CLIENT.ID )), |T_STOCK |"
            "    INNER JOIN T_PRODUCT ON ( T_STOCK.PRODUCT = T_PRODUCT.ID ))|WHERE|  ( T_ORDER.NUM > 10 )|"
            "ORDER BY|  T_ORDER.NUM ASC",
            { "12|pen", "15|pen" } },
        { "an unlinked table beside a join",
            [](TSampleQuery& s) {
                // A window with no link is written after the join with a comma. The one order with
                // NUM 5 therefore repeats once per product, giving ink and pen.
                const int o = s.Add("T_ORDER", { "NUM" });
                const int c = s.Add("T_CLIENT");
                s.Add("T_PRODUCT", { "LABEL" });
                s.Link(o, "CLIENT", c, "ID");
                Criteria(s, { "T_ORDER.NUM = 5" }, 0);
                s.Sort("T_PRODUCT", "LABEL");
            },
            "SELECT|  T_ORDER.NUM as [Number], T_PRODUCT.LABEL as [Label]|FROM|  (T_ORDER |"
            "    INNER JOIN T_CLIENT ON ( T_ORDER.CLIENT = T_CLIENT.ID )), T_PRODUCT|WHERE|  ( T_ORDER.NUM = 5 )|"
            "ORDER BY|  T_PRODUCT.LABEL ASC",
            { "5|ink", "5|pen" } },
        { "one table twice without a link",
            [](TSampleQuery& s) {
                // The second window on the same table is aliased T_PRODUCT_1, and the criterion
                // must name that alias. With ID = 1 on the alias, each product of the first window
                // appears exactly once.
                s.Add("T_PRODUCT", { "LABEL" });
                s.Add("T_PRODUCT");
                Criteria(s, { "T_PRODUCT_1.ID = 1" }, 0);
                s.Sort("T_PRODUCT", "LABEL");
            },
            "SELECT|  T_PRODUCT.LABEL as [Label]|FROM|  T_PRODUCT, T_PRODUCT T_PRODUCT_1|WHERE|"
            "  ( T_PRODUCT_1.ID = 1 )|ORDER BY|  T_PRODUCT.LABEL ASC",
            { "ink", "pen" } },
        { "criteria type 0", CriteriaOfType(0),
            "SELECT|  T_CLIENT.NAME as [Name]|FROM|  T_CLIENT|WHERE|"
            "  ( T_CLIENT.TOWN = 'Paris' ) AND ( T_CLIENT.ID < 2 )|ORDER BY|  T_CLIENT.NAME ASC",
            { "Ann" } },
        { "criteria type 1", CriteriaOfType(1),
            "SELECT|  T_CLIENT.NAME as [Name]|FROM|  T_CLIENT|WHERE|"
            "  ( T_CLIENT.TOWN = 'Paris' ) OR ( T_CLIENT.ID < 2 )|ORDER BY|  T_CLIENT.NAME ASC",
            { "Ann", "Cid" } },
        { "criteria type 2", CriteriaOfType(2),
            "SELECT|  T_CLIENT.NAME as [Name]|FROM|  T_CLIENT|WHERE|"
            "  NOT ( ( T_CLIENT.TOWN = 'Paris' ) OR ( T_CLIENT.ID < 2 ) )|ORDER BY|  T_CLIENT.NAME ASC",
            { "Bob" } },
        { "criteria type 3", CriteriaOfType(3),
            "SELECT|  T_CLIENT.NAME as [Name]|FROM|  T_CLIENT|WHERE|"
            "  NOT ( ( T_CLIENT.TOWN = 'Paris' ) AND ( T_CLIENT.ID < 2 ) )|ORDER BY|  T_CLIENT.NAME ASC",
            { "Bob", "Cid" } },
        { "a subquery and a function in criteria",
            [](TSampleQuery& s) {
                // No sort is set, so the case is marked unordered. The ")" inside the quoted
                // string must not count as closing the criterion's bracket. The subquery yields
                // clients 1, 2 and 9, which gives Ann and Bob.
                s.Add("T_CLIENT", { "NAME" });
                Criteria(s, { "T_CLIENT.ID IN (SELECT CLIENT FROM T_ORDER WHERE NUM > 10)", "UCASE(T_CLIENT.NAME) <> ')'" }, 0);
            },
            "SELECT|  T_CLIENT.NAME as [Name]|FROM|  T_CLIENT|WHERE|"
            "  ( T_CLIENT.ID IN (SELECT CLIENT FROM T_ORDER WHERE NUM > 10) ) AND ( UCASE(T_CLIENT.NAME) <> ')' )",
            { "Ann", "Bob" }, false },
        { "distinct",
            [](TSampleQuery& s) {
                // RemoveDuplicates writes DISTINCT before the first column, so the three clients
                // give two towns.
                s.Add("T_CLIENT", { "TOWN" });
                s.Query.RemoveDuplicates = true;
                s.Sort("T_CLIENT", "TOWN");
            },
            "SELECT|  DISTINCT T_CLIENT.TOWN as [Town (city) name]|FROM|  T_CLIENT|ORDER BY|  T_CLIENT.TOWN ASC",
            { "Lyon", "Paris" } },
        { "hidden grouped and sorted columns",
            [](TSampleQuery& s) {
                // CLIENT is grouped but hidden, so it appears only in GROUP BY, and function 6
                // writes SUM. Clearing NUM's show cell after sorting drops NUM from both SELECT
                // and ORDER BY. The sums per client are 10.5 + 20 = 30.5, 25 and 1, compared as
                // sorted strings.
                s.Add("T_ORDER", { "CLIENT", "AMOUNT", "NUM" });
                s.Query.SetShown(s.Col("T_ORDER", "CLIENT"), false);
                s.Query.SetGrouped(s.Col("T_ORDER", "CLIENT"), true);
                s.Query.SetFunction(s.Col("T_ORDER", "AMOUNT"), 6);
                s.Sort("T_ORDER", "NUM");
                s.Query.ColumnsGrid.SetCell(s.Col("T_ORDER", "NUM"), TSQLGrid::rowShow, QString());
            },
            "SELECT|  SUM (T_ORDER.AMOUNT) as [Amount]|FROM|  T_ORDER|GROUP BY|  T_ORDER.CLIENT",
            { "1", "25", "30.5" }, false },
        { "reserved names bracketed in every clause",
            [](TSampleQuery& s) {
                // Function 3 writes COUNT. The date 2024-05-01 covers clients 1 and 2, and
                // 2024-06-01 covers client 3; the descending sort puts the June row first.
                const int d = s.Add("ORDER", { "DATE" });
                const int c = s.Add("T_CLIENT", { "ID" });
                s.Link(d, "CLIENT", c, "ID");
                s.Query.SetGrouped(s.Col("ORDER", "DATE"), true);
                s.Query.SetFunction(s.Col("T_CLIENT", "ID"), 3);
                s.Sort("ORDER", "DATE", true);
            },
            "SELECT|  [ORDER].[DATE] as [Day], COUNT (T_CLIENT.ID) as [ID]|FROM|  ([ORDER] |"
            "    INNER JOIN T_CLIENT ON ( [ORDER].CLIENT = T_CLIENT.ID ))|GROUP BY|  [ORDER].[DATE]|ORDER BY|"
            "  [ORDER].[DATE] DESC",
            { "2024-06-01|1", "2024-05-01|2" } },
        { "no column", [](TSampleQuery& s) { s.Add("T_CLIENT"); }, "", {} },
        // Faults of the former builder, mended.
        { "a sort on an aggregate orders by the aggregate",
            [](TSampleQuery& s) {
                // The sort on the summed column orders by the same SUM expression, not by the bare
                // field, giving the sums 30.5, 25 and 1 in descending order.
                s.Add("T_ORDER", { "CLIENT", "AMOUNT" });
                s.Query.SetGrouped(s.Col("T_ORDER", "CLIENT"), true);
                s.Query.SetFunction(s.Col("T_ORDER", "AMOUNT"), 6);
                s.Sort("T_ORDER", "AMOUNT", true);
            },
            "SELECT|  T_ORDER.CLIENT as [Client], SUM (T_ORDER.AMOUNT) as [Amount]|FROM|  T_ORDER|GROUP BY|"
            "  T_ORDER.CLIENT|ORDER BY|  SUM (T_ORDER.AMOUNT) DESC",
            { "1|30.5", "2|25", "9|1" } },
        { "an empty caption is the field name, brackets in a caption are written round",
            [](TSampleQuery& s) {
                // An empty caption falls back to the field name NUM. In a caption written through
                // the grid, square brackets become round ones and the line break becomes a space,
                // so the alias stays inside one pair of brackets.
                s.Add("T_ORDER", { "NUM", "AMOUNT" });
                s.Query.SetCaption(s.Col("T_ORDER", "NUM"), "");
                s.Query.ColumnsGrid.SetCell(s.Col("T_ORDER", "AMOUNT"), TSQLGrid::rowCaption, "a]b [c\nd");
                Criteria(s, { "T_ORDER.ID = 1" }, 0);
            },
            "SELECT|  T_ORDER.NUM as [NUM], T_ORDER.AMOUNT as [a)b (c d]|FROM|  T_ORDER|WHERE|  ( T_ORDER.ID = 1 )",
            { "5|10.5" } },
        { "a pair dragged from a new window onto a joined one joins the new window",
            [](TSampleQuery& s) {
                // Params (0, 1) on the pair from ORDER, added after T_ORDER and T_CLIENT were
                // joined, append a RIGHT OUTER JOIN with ORDER as the joined table. ORDER row 3
                // names client 3, who has no T_ORDER row, so it yields NULL|3; sorting by ORDER.ID
                // and then NUM gives 5|1, 12|1, 15|2, NULL|3.
                const int o = s.Add("T_ORDER", { "NUM" });
                const int c = s.Add("T_CLIENT");
                const int d = s.Add("ORDER", { "ID" });
                s.Link(o, "CLIENT", c, "ID");
                s.Query.SetLinkParams(s.Link(d, "CLIENT", c, "ID"), 0, 1); // every row of ORDER
                s.Sort("ORDER", "ID");
                s.Sort("T_ORDER", "NUM");
            },
            "SELECT|  T_ORDER.NUM as [Number], [ORDER].ID as [ID]|FROM|  ((T_ORDER |"
            "    INNER JOIN T_CLIENT ON ( T_ORDER.CLIENT = T_CLIENT.ID ))|"
            "    RIGHT OUTER JOIN [ORDER] ON ( [ORDER].CLIENT = T_CLIENT.ID ))|ORDER BY|  [ORDER].ID ASC, T_ORDER.NUM ASC",
            { "5|1", "12|1", "15|2", "NULL|3" } },
    };
    return cases;
}

class QuerySql : public ::testing::Test {
protected:
    // The data file is built once for the whole suite and freed after its last test. The cases
    // only read from it.
    static void SetUpTestSuite() { fData = std::make_unique<TDataFile>(); }
    static void TearDownTestSuite() { fData.reset(); }
    static std::unique_ptr<TDataFile> fData;
};

std::unique_ptr<TDataFile> QuerySql::fData;

} // namespace

// All golden cases run in one test. Each expectation carries the case name, so a failure names its
// case and the later cases still run.
TEST_F(QuerySql, GoldenTextAndRows)
{
    for (const TSqlCase& c : SqlCases()) {
        TSampleQuery s;
        c.setup(s);
        const QString sql = s.Query.GenerateSQL();
        EXPECT_EQ(sql, Crlf(c.sql)) << c.name;
        // An empty text means nothing was written, as for a query with no column, so there is
        // nothing to run or validate.
        if (sql.isEmpty())
            continue;
        // Validate must accept every query that produces text; on failure, its error text is
        // printed to show why.
        EXPECT_TRUE(s.Query.ColumnsGrid.Validate()) << c.name << ": " << s.Query.ColumnsGrid.ErrorText.toStdString();
        QStringList rows;
        // A database error is recorded as a failure for this case. Rows then stays empty, so the
        // row comparison also fails, but the loop goes on.
        try {
            rows = fData->Rows(sql);
        } catch (const EZidoError& e) {
            ADD_FAILURE() << c.name << ": " << e.what();
        }
        if (!c.ordered)
            rows.sort();
        EXPECT_EQ(rows, c.rows) << c.name << ": " << rows.join(", ").toStdString();
    }
}

// Each case must be refused by Validate with the message from the given section and key, and must
// make GenerateSQL throw EZidoError, so no text is produced for it.
TEST_F(QuerySql, QueriesThatCannotBeWrittenAreRefusedAndRaise)
{
    const struct {
        const char* name;
        TSetup setup;
        const char* section;
        const char* key;
    } cases[] = {
        { "a reversed pair",
            [](TSampleQuery& s) {
                // The second link runs from T_CLIENT back to T_ORDER, against the direction of the
                // first link between the same windows.
                const int o = s.Add("T_ORDER", { "NUM" }), c = s.Add("T_CLIENT");
                s.Link(o, "CLIENT", c, "ID");
                s.Link(c, "NAME", o, "NUM");
            },
            "TSQLGrid", "msgJoinError" },
        { "a cycle",
            [](TSampleQuery& s) {
                // The links run T_ORDER to T_CLIENT to ORDER and back to T_ORDER, closing a loop.
                const int o = s.Add("T_ORDER", { "NUM" }), c = s.Add("T_CLIENT"), d = s.Add("ORDER");
                s.Link(o, "CLIENT", c, "ID");
                s.Link(c, "ID", d, "CLIENT");
                s.Link(d, "ID", o, "ID");
            },
            "TSQLGrid", "msgJoinError" },
        { "a bridge between two chains",
            [](TSampleQuery& s) {
                // Each chain is valid on its own, as the "two chains" golden case shows; the third
                // link ties the two chains together.
                const int o = s.Add("T_ORDER", { "NUM" }), c = s.Add("T_CLIENT");
                const int p = s.Add("T_PRODUCT"), st = s.Add("T_STOCK");
                s.Link(o, "CLIENT", c, "ID");
                s.Link(st, "PRODUCT", p, "ID");
                s.Link(c, "ID", st, "ID");
            },
            "TSQLGrid", "msgJoinError" },
        { "a link past its window's fields",
            [](TSampleQuery& s) {
                const int o = s.Add("T_ORDER", { "NUM" }), c = s.Add("T_CLIENT");
                s.Link(o, "CLIENT", c, "ID");
                // After Link has set a valid field, the first link's second field index is
                // overwritten with 3, which lies past the window's fields.
                s.Query.Links[0].FieldIndex2 = 3;
            },
            "TSQLGrid", "msgLinkError" },
        { "a criterion that closes its brackets",
            [](TSampleQuery& s) {
                s.Add("T_CLIENT", { "NAME" });
                // The first criterion is left empty. The second would close the bracket written
                // round it and open another, turning one criterion into two expressions.
                Criteria(s, { "", "T_CLIENT.ID = 1) OR (1 = 1" }, 0);
            },
            "TSQLGrid", "msgCriterionError" },
        { "a column of a field the table lacks",
            [](TSampleQuery& s) {
                s.Add("T_CLIENT", { "NAME" });
                // Writes into column 1's field cell a field name that T_CLIENT does not have.
                s.Query.ColumnsGrid.SetCell(1, TSQLGrid::rowField, "GONE (Text)");
            },
            "TSQLGrid", "msgColumnError" },
        { "a name that brackets cannot hold",
            [](TSampleQuery& s) {
                s.Add("T_CLIENT", { "NAME" });
                // A "]" inside the table name would end a bracketed name early. This refusal's
                // message comes from the SQLForm section, not TSQLGrid.
                s.Query.Tables[0].TableName = "CLI]ENT";
            },
            "SQLForm", "msgInvalidName" },
    };
    for (const auto& c : cases) {
        TSampleQuery s;
        c.setup(s);
        EXPECT_FALSE(s.Query.ColumnsGrid.Validate()) << c.name;
        // A message may hold a "%" placeholder, so only the text before it is compared. When there
        // is no "%", indexOf gives -1, and left(-1) keeps the whole message.
        const QString message = Language.SectionText(c.section, c.key);
        EXPECT_TRUE(s.Query.ColumnsGrid.ErrorText.startsWith(message.left(message.indexOf(u'%')))) << c.name;
        EXPECT_THROW(s.Query.GenerateSQL(), EZidoError) << c.name;
    }
}

TEST(QueryCriteria, ACriterionStaysOneExpression)
{
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        { "T_CLIENT.NAME = ')'", true },
        { "[T_CLIENT].[NAME] <> 'a(b'", true },
        { "UCASE(T_CLIENT.NAME) = 'ANN'", true },
        { "T_CLIENT.ID IN (SELECT CLIENT FROM T_ORDER)", true },
        { "T_CLIENT.NAME = :who", true },
        { "#2024-01-01# < NOW()", true },
        { "T_CLIENT.ID - -1 > 0", true },
        { "'it''s; -- /*' <> T_CLIENT.NAME", true },
        { " \t ", true }, // blanks only: an empty criterion
        { "T_CLIENT.ID = 1) OR (1 = 1", false },
        { "(T_CLIENT.ID = 1", false },
        { ")(", false },
        { "T_CLIENT.ID = 1; DROP TABLE T_CLIENT", false },
        { "T_CLIENT.ID = 1 --", false },
        { "T_CLIENT.ID = 1 /* x", false },
        { "T_CLIENT.ID = 1\r\nOR 1 = 1", false },
        { "T_CLIENT.ID = 1\nOR 1 = 1", false },
        { "T_CLIENT.NAME = 'Ann", false },
        { "[T_CLIENT.NAME = 1", false },
    };
    for (const auto& c : cases) {
        TSampleQuery s;
        s.Add("T_CLIENT", { "NAME" });
        // Sets criterion 0 directly, since a new query already has that row.
        s.Query.SetCriterion(0, QString::fromLatin1(c.text));
        EXPECT_EQ(s.Query.ColumnsGrid.Validate(), c.valid) << c.text;
    }
}
