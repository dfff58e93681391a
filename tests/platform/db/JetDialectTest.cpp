// The Jet SQL a user types, run through TConnection (Prepare, Next, StoredValue) on a data
// file with text, numeric and date columns; the expected values are Jet's.
#include "DbTestSupport.h"

#include <QDate>

using namespace zdb;

namespace {

// One query and the rows it must give, each row one string as StoredRows returns it: columns
// joined by '|' and a Null shown as "NULL", for example "3|-0.5|12.5|6|abc".
struct TCase {
    const char* Sql;
    QStringList Rows;
};

class JetDialect : public ::testing::Test {
protected:
    // Builds the data every case reads. The cases rely on the five orders getting IDs 1 to 5 in
    // insert order. The names and cities differ only by case or accent ('abel'/'Abel',
    // 'Paris'/'paris', 'zoé'/'ZOÉ') so that case-blind comparison changes the counts. Orders 1 to
    // 3 have fixed dates, including the leap day.
    void SetUp() override
    {
        f.Run({"CREATE TABLE T_ORDER (ID COUNTER, NAME VARCHAR(50), CITY VARCHAR(50), QTY INTEGER, PRICE DOUBLE, "
               "AMOUNT Currency, ORDERED DATETIME, PRIMARY KEY (ID))",
               "CREATE TABLE T_LINE (ID COUNTER, FK_ORDER INTEGER, ITEM VARCHAR(20), PRIMARY KEY (ID))",
               "INSERT INTO T_ORDER (NAME, CITY, QTY, PRICE, AMOUNT, ORDERED) VALUES ('abel', 'Paris', 2, 2.5, 10, #1/2/2024#)",
               "INSERT INTO T_ORDER (NAME, CITY, QTY, PRICE, AMOUNT, ORDERED) VALUES ('Abel', 'paris', 5, 3.5, 20, #1/31/2024 12:00#)",
               "INSERT INTO T_ORDER (NAME, CITY, QTY, PRICE, AMOUNT, ORDERED) VALUES ('zoé', 'Lyon', 5, 0.5, 20, #2/29/2024 6:00#)"});
        // two orders of recent days
        const QString insert = "INSERT INTO T_ORDER (NAME, CITY, QTY, PRICE, AMOUNT, ORDERED) VALUES (:n, :c, :q, :p, :a, :d)";
        // Orders 4 and 5 are dated from today so criteria built on DATE() and NOW() give the same
        // answer on any run. Order 4 is 5 days ago and order 5 is 40 days ago, so "DATE() - 30"
        // keeps only order 4 and "DATE() - 45" keeps both.
        f.Db->Execute(insert, {{"n", "ZOÉ"}, {"c", "LYON"}, {"q", 7}, {"p", -2.5}, {"a", 30},
                               {"d", QDateTime(QDate::currentDate().addDays(-5), QTime(9, 0))}});
        f.Db->Execute(insert, {{"n", "Émile"}, {"c", "Nice"}, {"q", 9}, {"p", 1.5}, {"a", 40},
                               {"d", QDateTime(QDate::currentDate().addDays(-40), QTime(0, 0))}});
        // Order 1 gets two lines, order 2 one and order 3 three, while orders 4 and 5 get none. An
        // inner join with T_LINE therefore has 6 rows over orders 1 to 3, which the DISTINCTROW
        // cases count on.
        for (const char* line : {"1, 'pen'", "1, 'ink'", "2, 'pen'", "3, 'pen'", "3, 'cap'", "3, 'box'"})
            f.Db->Execute(QStringLiteral("INSERT INTO T_LINE (FK_ORDER, ITEM) VALUES (%1)").arg(line));
    }

    // Takes the case table by reference to an array so N is deduced. EXPECT_EQ lets every case run
    // after a failure, and the streamed SQL names the case that failed.
    template <size_t N>
    void Check(const TCase (&cases)[N])
    {
        for (const TCase& c : cases)
            EXPECT_EQ(f.StoredRows(c.Sql), c.Rows) << c.Sql;
    }

    // Each TEST_F gets a new fixture, so every test starts from the rows SetUp inserts.
    TDbFixture f;
};

} // namespace

// A number added to or taken from a date counts days, and its fraction is part of a day. A date
// minus a date gives the days between them.
TEST_F(JetDialect, DateArithmeticCountsDays)
{
    // Order 1 is 2024-01-02 00:00, so + 0.25 gives 06:00, a quarter day. Order 2 is 1/31 12:00, so
    // + 1.5 gives 2/2 00:00 and minus #1/1/2024# gives 30.5. Order 3 is the leap day, so + 1 lands
    // on 3/1 and - 366 on 2023-02-28. The last case counts 4 because only order 4, at 5 days old,
    // is not more than 30 days old.
    const TCase cases[] = {
        {"SELECT ORDERED + 1, ORDERED - 1, 1 + ORDERED, ORDERED + 0.25 FROM T_ORDER WHERE ID = 1",
         {"2024-01-03 00:00:00|2024-01-01 00:00:00|2024-01-03 00:00:00|2024-01-02 06:00:00"}},
        {"SELECT ORDERED + 1.5, ORDERED - 31 FROM T_ORDER WHERE ID = 2", {"2024-02-02 00:00:00|2023-12-31 12:00:00"}},
        {"SELECT ORDERED + 1, ORDERED - 366 FROM T_ORDER WHERE ID = 3", {"2024-03-01 06:00:00|2023-02-28 06:00:00"}},
        {"SELECT ORDERED - #1/1/2024#, #3/1/2024# - #2/1/2024#, ORDERED - ORDERED FROM T_ORDER WHERE ID = 2", {"30.5|29|0"}},
        {"SELECT (SELECT ORDERED FROM T_ORDER WHERE ID = 2) - (SELECT ORDERED FROM T_ORDER WHERE ID = 1)", {"29.5"}},
        {"SELECT ORDERED + NULL, #1/1/2024# + NULL, DATE() - 30 = DATEADD('d', -30, DATE()) FROM T_ORDER WHERE ID = 1",
         {"NULL|NULL|1"}},
        // numbers and texts keep their arithmetic
        {"SELECT QTY + 1, QTY - PRICE, PRICE + AMOUNT, '5' + 1, 'ab' + 'c' FROM T_ORDER WHERE ID = 1", {"3|-0.5|12.5|6|abc"}},
        // criteria compare dates with dates
        {"SELECT ID FROM T_ORDER WHERE ORDERED > DATE() - 30 ORDER BY ID", {"4"}},
        {"SELECT ID FROM T_ORDER WHERE ORDERED BETWEEN DATE() - 45 AND NOW() ORDER BY ID", {"4", "5"}},
        {"SELECT ID FROM T_ORDER WHERE ORDERED + 30 > #2/1/2024# AND ORDERED < #3/1/2024# ORDER BY ID", {"2", "3"}},
        {"SELECT ID FROM T_ORDER WHERE ORDERED < #2/1/2024# - 1 ORDER BY ID", {"1"}},
        {"SELECT count(*) FROM T_ORDER WHERE NOW() - ORDERED > 30", {"4"}},
    };
    Check(cases);
    // The shift must be stored, not just computed: order 1 goes from 2024-01-02 + 7 to 2024-01-09.
    f.Db->Execute("UPDATE T_ORDER SET ORDERED = ORDERED + 7 WHERE ID = 1");
    EXPECT_EQ(f.StoredRows("SELECT ORDERED FROM T_ORDER WHERE ID = 1"), QStringList{"2024-01-09 00:00:00"});
}

// Covers the standard SQL forms of SUBSTRING, TRIM, EXTRACT and CAST, and the ALL/ANY/SOME
// comparisons with a sub-query. Malformed variants must fail with a message starting "Erreur de
// syntaxe".
TEST_F(JetDialect, TheBuildersFormsRun)
{
    // Take SUBSTRING(NAME FROM 2 FOR 3) on "Émile": it starts at the 2nd character and takes 3,
    // giving "mil". CAST to an integer type rounds the halves to even: PRICE 3.5 gives 4 and '2.5'
    // gives 2. A true BIT is -1. Over a set holding NULL, a comparison that no value settles stays
    // NULL, while a match found (1 = ANY) gives 1.
    const TCase cases[] = {
        {"SELECT SUBSTRING(NAME FROM 2 FOR 3), SUBSTRING(NAME FROM 3), SUBSTRING(NAME, 1, 2) FROM T_ORDER WHERE ID = 5",
         {"mil|ile|Ém"}},
        {"SELECT TRIM(LEADING 'x' FROM 'xxaxx'), TRIM(TRAILING 'x' FROM 'xxaxx'), TRIM(BOTH 'x' FROM 'xxaxx'), "
         "TRIM('x' FROM 'xxaxx'), TRIM(LEADING FROM '  a  ') & '|', TRIM('  a  ')",
         {"axx|xxa|a|a|a  ||a"}},
        {"SELECT EXTRACT(YEAR FROM ORDERED), EXTRACT(MONTH FROM ORDERED), EXTRACT(DAY FROM ORDERED), "
         "EXTRACT(HOUR FROM ORDERED), EXTRACT(MINUTE FROM ORDERED), EXTRACT(SECOND FROM ORDERED) FROM T_ORDER WHERE ID = 3",
         {"2024|2|29|6|0|0"}},
        {"SELECT CAST(PRICE AS INTEGER), CAST('2.5' AS LONG), CAST(QTY AS VARCHAR(10)) & 'x', CAST(QTY AS BIT), "
         "CAST(PRICE AS Currency), CAST('1.5' AS DOUBLE) FROM T_ORDER WHERE ID = 2",
         {"4|2|5x|-1|3.5|1.5"}},
        {"SELECT CAST('2024-01-02' AS DATETIME), CAST(45000.5 AS DATE), CAST(NULL AS TEXT)",
         {"2024-01-02 00:00:00|2023-03-15 12:00:00|NULL"}},
        {"SELECT ID FROM T_ORDER WHERE QTY > ALL (SELECT QTY FROM T_ORDER WHERE CITY = 'paris') ORDER BY ID", {"4", "5"}},
        {"SELECT ID FROM T_ORDER WHERE QTY = ANY (SELECT QTY FROM T_ORDER WHERE CITY = 'LYON') ORDER BY ID", {"2", "3", "4"}},
        {"SELECT ID FROM T_ORDER WHERE QTY < SOME (SELECT QTY FROM T_ORDER WHERE ID IN (1, 3)) ORDER BY ID", {"1"}},
        {"SELECT ID FROM T_ORDER o WHERE o.QTY >= ALL (SELECT QTY FROM T_ORDER i WHERE i.CITY = o.CITY) ORDER BY ID",
         {"2", "4", "5"}},
        {"SELECT ID FROM T_ORDER WHERE NOT QTY <> ALL (SELECT QTY FROM T_ORDER WHERE ID > 3) ORDER BY ID", {"4", "5"}},
        // an empty sub-query: ALL holds, ANY does not; an unknown stays unknown
        {"SELECT count(*) FROM T_ORDER WHERE QTY > ALL (SELECT QTY FROM T_ORDER WHERE ID = 0)", {"5"}},
        {"SELECT count(*) FROM T_ORDER WHERE QTY = ANY (SELECT QTY FROM T_ORDER WHERE ID = 0)", {"0"}},
        {"SELECT 1 > ALL (SELECT NULL UNION ALL SELECT 0), 1 = ANY (SELECT NULL UNION ALL SELECT 1), "
         "2 = SOME (SELECT NULL UNION ALL SELECT 1), 0 > ALL (SELECT NULL UNION ALL SELECT 1)",
         {"NULL|1|NULL|0"}},
        {"SELECT count(*) FROM T_ORDER WHERE NAME = ANY (SELECT 'ABEL')", {"2"}},
    };
    Check(cases);
    for (const char* sql : {"SELECT EXTRACT(WEEK FROM ORDERED) FROM T_ORDER", "SELECT CAST(QTY AS WHATEVER) FROM T_ORDER",
                            "SELECT SUBSTRING(NAME) FROM T_ORDER", "SELECT TRIM(LEADING 'x' 'y') FROM T_ORDER",
                            "SELECT ID FROM T_ORDER WHERE QTY > ALL (1, 2)"}) {
        // The message must start with the French text. e.what() is streamed only to show the full
        // error when the check fails.
        const EDatabaseError e = ErrorOf([&] { f.StoredRows(sql); });
        EXPECT_TRUE(e.Message().startsWith("Erreur de syntaxe")) << sql << ": " << e.what();
    }
}

// Text equality, ordering, GROUP BY, DISTINCT, UNION and MAX all ignore case and accents, even on
// computed text such as NAME & ''. Numbers and dates keep their normal order.
TEST_F(JetDialect, TextComparesCaseBlindEverywhere)
{
    // GROUP BY LEFT(NAME, 1) makes three groups: abel/Abel (min ID 1, 2 rows), Émile (5, 1) and
    // zoé/ZOÉ (3, 2). É sorts between a and z. In ORDER BY CITY & '', Lyon (3, 4) comes before
    // Nice (5) and Paris (1, 2), with ties broken by ID.
    const TCase cases[] = {
        {"SELECT 'A' = 'a', 'a' < 'B', 'é' = 'É', 'a' IN ('A', 'B'), 'abc' BETWEEN 'ABA' AND 'ABD', 'A' <> 'a'",
         {"1|1|1|1|1|0"}},
        {"SELECT count(*) FROM T_ORDER WHERE UCASE(NAME) = 'abel'", {"2"}},
        {"SELECT count(*) FROM T_ORDER WHERE NAME & '' = 'ABEL'", {"2"}},
        {"SELECT count(*) FROM T_ORDER WHERE LEFT(NAME, 3) = 'ABE'", {"2"}},
        {"SELECT count(*) FROM T_ORDER WHERE NAME & CITY = 'ABELPARIS'", {"2"}},
        {"SELECT count(*) FROM T_ORDER WHERE CASE WHEN QTY > 4 THEN CITY END = 'LYON'", {"2"}},
        {"SELECT MIN(ID), count(*) FROM T_ORDER GROUP BY LEFT(NAME, 1) ORDER BY LEFT(NAME, 1)", {"1|2", "5|1", "3|2"}},
        {"SELECT count(*) FROM (SELECT DISTINCT LEFT(CITY, 3) FROM T_ORDER)", {"3"}},
        {"SELECT count(*) FROM (SELECT DISTINCT NAME & '' FROM T_ORDER)", {"3"}},
        {"SELECT count(*) FROM (SELECT CITY FROM T_ORDER WHERE ID = 1 UNION SELECT 'PARIS')", {"1"}},
        {"SELECT ID FROM T_ORDER ORDER BY CITY & '', ID", {"3", "4", "5", "1", "2"}},
        {"SELECT ID FROM T_ORDER ORDER BY NAME & CITY, ID", {"1", "2", "5", "3", "4"}},
        {"SELECT ID FROM T_ORDER ORDER BY UCASE(NAME) DESC, ID", {"3", "4", "5", "1", "2"}},
        {"SELECT count(*) FROM T_ORDER WHERE NAME & '' = (SELECT MAX(NAME & '') FROM T_ORDER)", {"2"}},
        {"SELECT count(*) FROM (SELECT UCASE(NAME) AS U FROM T_ORDER) WHERE U = 'zoé'", {"2"}},
        // numbers and dates keep their order
        {"SELECT ID FROM T_ORDER WHERE QTY = 5 ORDER BY PRICE DESC", {"2", "3"}},
    };
    Check(cases);
}

TEST_F(JetDialect, OperatorsAndKeywords)
{
    // TOP keeps the rows tied at the cut. For TOP 2 ORDER BY QTY, the quantities are 2, 5, 5…, so
    // orders 1, 2 and 3 come back. PERCENT rounds the row count up: 50% of 5 rows gives 3, and 40%
    // gives 2, which the tie on QTY 5 makes 3. DISTINCTROW removes duplicates on whole rows of the
    // source tables. CITY alone from T_ORDER still gives 5 rows, while joined to T_LINE the 6
    // joined rows fold back to orders 1, 2 and 3.
    const TCase cases[] = {
        {"SELECT 7 \\ 2, -7 \\ 2, 7.5 \\ 2, 6.5 \\ 2, 7 / 2, 2 ^ 10, 2 ^ -1, -2 ^ 2, 10 - 2 ^ 3 * 2",
         {"3|-3|4|3|3.5|1024|0.5|-4|-6"}},
        {"SELECT QTY \\ 2, QTY / 2, QTY MOD 4 FROM T_ORDER WHERE ID = 4", {"3|3.5|3"}},
        {"SELECT 2 * 3 MOD 4, 7 MOD 3 * 2, 'a' & 1 + 2, 1 + 2 & 'a'", {"2|1|a3|3a"}},
        {"SELECT ROUND(2.5), ROUND(3.5), ROUND(-2.5), ROUND(2.45, 1), ROUND(2.55, 1), ROUND(1.005, 2), ROUND(NULL)",
         {"2|4|-2|2.4|2.6|1|NULL"}},
        {"SELECT ROUND(PRICE), ROUND(AMOUNT / 3, 2) FROM T_ORDER WHERE ID = 1", {"2|3.33"}},
        // TOP: the ties at the cut come too
        {"SELECT ID FROM (SELECT TOP 2 ID, QTY FROM T_ORDER ORDER BY QTY) ORDER BY ID", {"1", "2", "3"}},
        {"SELECT TOP 3 ID FROM T_ORDER ORDER BY QTY, ID", {"1", "2", "3"}},
        {"SELECT TOP 1 ID FROM T_ORDER ORDER BY QTY DESC", {"5"}},
        {"SELECT TOP 2 ID FROM T_ORDER ORDER BY rowid DESC", {"5", "4"}},
        {"SELECT TOP 2 ID FROM T_ORDER", {"1", "2"}},
        {"SELECT count(*) FROM (SELECT TOP 1 CITY, count(*) AS N FROM T_ORDER GROUP BY CITY ORDER BY 2 DESC)", {"2"}},
        {"SELECT count(*) FROM (SELECT TOP 1 CITY, count(*) AS N FROM T_ORDER GROUP BY CITY ORDER BY N DESC)", {"2"}},
        {"SELECT DISTINCT TOP 2 QTY FROM T_ORDER ORDER BY QTY", {"2", "5"}},
        {"SELECT count(*) FROM (SELECT TOP 1 NAME FROM T_ORDER WHERE ID < 3 ORDER BY NAME)", {"2"}},
        {"SELECT NAME FROM T_ORDER WHERE ID IN (SELECT TOP 1 ID FROM T_ORDER ORDER BY QTY DESC)", {"Émile"}},
        {"SELECT TOP 50 PERCENT ID FROM T_ORDER ORDER BY ID", {"1", "2", "3"}},
        {"SELECT TOP 20 PERCENT ID FROM T_ORDER ORDER BY QTY DESC", {"5"}},
        {"SELECT count(*) FROM (SELECT TOP 40 PERCENT ID, QTY FROM T_ORDER ORDER BY QTY)", {"3"}},
        {"SELECT TOP 0 ID FROM T_ORDER ORDER BY QTY", {}},
        // DISTINCTROW: whole rows of the tables its columns come from
        {"SELECT count(*) FROM (SELECT DISTINCTROW CITY FROM T_ORDER)", {"5"}},
        {"SELECT count(*) FROM (SELECT DISTINCT CITY FROM T_ORDER)", {"3"}},
        {"SELECT DISTINCTROW T_ORDER.CITY FROM T_ORDER INNER JOIN T_LINE ON T_ORDER.ID = T_LINE.FK_ORDER "
         "ORDER BY T_ORDER.ID",
         {"Paris", "paris", "Lyon"}},
        {"SELECT DISTINCTROW NAME FROM T_ORDER INNER JOIN T_LINE ON T_ORDER.ID = T_LINE.FK_ORDER ORDER BY T_ORDER.ID",
         {"abel", "Abel", "zoé"}},
        {"SELECT DISTINCTROW o.NAME, o.ID FROM T_ORDER AS o, T_LINE AS l WHERE o.ID = l.FK_ORDER ORDER BY o.ID",
         {"abel|1", "Abel|2", "zoé|3"}},
        {"SELECT count(*) FROM (SELECT DISTINCTROW NAME, ITEM FROM T_ORDER INNER JOIN T_LINE ON T_ORDER.ID = T_LINE.FK_ORDER)",
         {"6"}},
        {"SELECT count(*) FROM (SELECT DISTINCTROW * FROM T_ORDER INNER JOIN T_LINE ON T_ORDER.ID = T_LINE.FK_ORDER)", {"6"}},
        {"SELECT DISTINCTROW count(*) FROM T_ORDER INNER JOIN T_LINE ON T_ORDER.ID = T_LINE.FK_ORDER", {"6"}},
    };
    Check(cases);
    // Both a constant and a computed zero divisor must report "Division par zéro".
    for (const char* sql : {"SELECT 7 \\ 0", "SELECT QTY \\ (QTY - QTY) FROM T_ORDER"})
        EXPECT_TRUE(ErrorOf([&] { f.StoredRows(sql); }).Message().startsWith("Division par zéro")) << sql;
    // A negative base with a fractional exponent, and a negative digit count for ROUND, must be
    // rejected as "Argument incorrect".
    EXPECT_TRUE(ErrorOf([&] { f.StoredRows("SELECT (-8) ^ 0.5"); }).Message().startsWith("Argument incorrect")) << "^";
    EXPECT_TRUE(ErrorOf([&] { f.StoredRows("SELECT ROUND(2.5, -1)"); }).Message().startsWith("Argument incorrect"));
}

// An expression's result column is named after its Jet text, as the user wrote it.
TEST_F(JetDialect, ResultColumnsOfExpressionsAreNamedAsWritten)
{
    // A plain or table-qualified column keeps its bare name, and an alias wins. An expression is
    // named by its text, and a literal keeps its quotes. ColumnType(0) must give the declared type
    // of NAME.
    TStatement s = f.Db->Prepare("SELECT NAME, T_ORDER.CITY, UCASE(NAME), QTY + 1, ORDERED + 1 AS NEXT_DAY, 'x' "
                                 "FROM T_ORDER WHERE ID = 1");
    ASSERT_TRUE(s.Next());
    QStringList names;
    for (int i = 0; i < s.ColumnCount(); ++i)
        names << s.ColumnName(i);
    EXPECT_EQ(names, (QStringList{"NAME", "CITY", "UCASE(NAME)", "QTY + 1", "NEXT_DAY", "'x'"}));
    EXPECT_EQ(s.ColumnType(0), "VARCHAR(50)");

    // where a result column shows: the statement's, a sub-query's in FROM, the first of a UNION
    const struct {
        const char* Sql;
        QStringList Names;
    } cases[] = {
        { "SELECT (SELECT MAX(QTY) + 1 FROM T_ORDER), QTY * 2 FROM T_ORDER",
            { "(SELECT MAX(QTY) + 1 FROM T_ORDER)", "QTY * 2" } },
        { "SELECT * FROM (SELECT QTY - 1, NAME & '!' FROM T_ORDER)", { "QTY - 1", "NAME & '!'" } },
        { "SELECT q.* FROM (SELECT (SELECT count(*) FROM T_LINE) AS n, PRICE / 2 FROM T_ORDER) AS q",
            { "n", "PRICE / 2" } },
        { "SELECT QTY + 1 FROM T_ORDER UNION SELECT QTY * 3 FROM T_ORDER", { "QTY + 1" } },
        { "SELECT TOP 1 ID + 0 FROM T_ORDER WHERE QTY IN (SELECT QTY + 0 FROM T_ORDER) ORDER BY 1",
            { "ID + 0" } },
    };
    // Only Prepare is called here, so the column names must be known before Next runs.
    for (const auto& c : cases) {
        TStatement statement = f.Db->Prepare(c.Sql);
        QStringList shown;
        for (int i = 0; i < statement.ColumnCount(); ++i)
            shown << statement.ColumnName(i);
        EXPECT_EQ(shown, c.Names) << c.Sql;
    }
}
