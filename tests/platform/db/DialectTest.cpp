/*
 * Checks that statements in the Jet dialect are translated and answered as expected: queries, Jet
 * functions, keywords used as names, translation errors, prepared statements, argument counts,
 * collation, grouping and brackets. Most tests build a TDbFixture, run setup statements, then
 * compare f.Rows output against expected rows, with values joined by '|' and nulls shown as NULL.
 * The others call IsJetKeyword, Translate or JetFunctions::Compare directly.
 */
#include "DbMessages.h"
#include "DbTestSupport.h"
#include "JetFunctions.h"
#include "JetTranslator.h"

#include <gtest/gtest.h>

using namespace zdb;

namespace {

// Rows of the small fixture that every query case reads.
const QStringList Fixture = {
    "CREATE TABLE T_CLIENT (ID COUNTER, NAME VARCHAR(50), CITY VARCHAR(50), BORN DATETIME, VIP BIT, "
    "AMOUNT Currency, [ORDER] INTEGER, [LIMIT] INTEGER, PRIMARY KEY (ID))",
    "INSERT INTO T_CLIENT (NAME, CITY, BORN, VIP, AMOUNT, [ORDER], [LIMIT]) VALUES ('émile', 'Paris', #3/1/1990#, true, 10.5, 3, 1)",
    "INSERT INTO T_CLIENT (NAME, CITY, BORN, VIP, AMOUNT, [ORDER], [LIMIT]) VALUES ('Zoé', 'paris', #1990-03-02#, false, 2, 1, 2)",
    "INSERT INTO T_CLIENT (NAME, CITY, BORN, VIP, AMOUNT, [ORDER], [LIMIT]) VALUES ('abel', 'Lyon', NULL, false, NULL, 2, 3)",
    "INSERT INTO T_CLIENT (NAME, CITY, BORN, VIP, AMOUNT, [ORDER], [LIMIT]) VALUES ('Émile', 'LYON', NULL, true, 1, 4, 4)",
    "CREATE TABLE T_EMPTY (N INTEGER)",
};

// A statement, and the rows f.Rows must give for it.
struct TQueryCase {
    const char* Sql;
    QStringList Rows;
};

} // namespace

TEST(Dialect, QueriesTranslateAndAnswerAsJetDoes)
{
    TDbFixture f;
    f.Run(Fixture);
    // Each case hinges on the four clients. 'ÉMILE' matches both émile and Émile, so comparison
    // ignores case. ORDER BY NAME puts émile and Émile before Zoé. #3/1/1990# and #1990-03-02# are
    // March 1 and March 2, so a date after noon on March 1 finds only Zoé. TOP 2 by [ORDER] takes
    // the values 1 and 2 (Zoé, abel). MAX over the empty table still gives one NULL row. A doubled
    // quote inside either kind of string stands for one quote.
    const TQueryCase cases[] = {
        {"SELECT DISTINCT CITY FROM T_CLIENT ORDER BY CITY", {"Lyon", "Paris"}},
        {"SELECT CITY, count(*) FROM T_CLIENT GROUP BY CITY ORDER BY 1", {"Lyon|2", "Paris|2"}},
        {"SELECT NAME FROM T_CLIENT WHERE NAME = 'ÉMILE' ORDER BY ID", {"émile", "Émile"}},
        {"SELECT NAME FROM T_CLIENT ORDER BY NAME, ID", {"abel", "émile", "Émile", "Zoé"}},
        {"SELECT NAME FROM T_CLIENT WHERE NAME LIKE 'é%' ORDER BY ID", {"émile", "Émile"}},
        {"SELECT NAME FROM T_CLIENT WHERE NAME LIKE 'Z_É' ", {"Zoé"}},
        {"SELECT NAME FROM T_CLIENT WHERE BORN IS NULL ORDER BY ID", {"abel", "Émile"}},
        {"SELECT TOP 2 NAME FROM T_CLIENT ORDER BY [ORDER]", {"Zoé", "abel"}},
        {"SELECT NAME FROM T_CLIENT WHERE ID IN (SELECT TOP 1 ID FROM T_CLIENT ORDER BY ID DESC)", {"Émile"}},
        {"SELECT NAME & '-' & CITY FROM T_CLIENT WHERE ID = 1", {"émile-Paris"}},
        {"SELECT NAME FROM T_CLIENT WHERE BORN = #03/01/1990#", {"émile"}},
        {"SELECT NAME FROM T_CLIENT WHERE BORN > #1990-03-01 12:00#", {"Zoé"}},
        {"SELECT count(*) FROM T_CLIENT WHERE VIP = true", {"2"}},
        {"SELECT MAX(N) FROM T_EMPTY", {"NULL"}},
        {"SELECT MAX(ID) FROM T_CLIENT", {"4"}},
        {"SELECT T_CLIENT.[ORDER], T_CLIENT.LIMIT, [LIMIT] FROM T_CLIENT WHERE ID = 2", {"1|2|2"}},
        {"SELECT NAME AS [Client name] FROM T_CLIENT WHERE ID = 3", {"abel"}},
        {"SELECT NAME FROM T_CLIENT WHERE ID = 1 UNION SELECT CITY FROM T_CLIENT WHERE ID = 3 ORDER BY 1", {"émile", "Lyon"}},
        {"SELECT \"a\"\"b\" & 'c''d'", {"a\"bc'd"}},
        {"SELECT 7 MOD 3", {"1"}},
        {"SELECT AMOUNT FROM T_CLIENT WHERE ID = 1;", {"10.5"}},
    };
    for (const TQueryCase& c : cases)
        EXPECT_EQ(f.Rows(c.Sql), c.Rows) << c.Sql;
}

TEST(Dialect, JetFunctions)
{
    TDbFixture f;
    f.Run(Fixture);
    // Client 3 has VIP false and null AMOUNT and BORN, so NZ gives 0 and an empty text.
    // DATESERIAL(2024, 14, 1) rolls month 14 into February 2025. CLNG rounds 2.5 to 2 and 3.5 to
    // 4, toward the even neighbour. INT(-1.5) floors to -2 while FIX cuts it to -1. A comparison
    // yields 1 while ISNULL yields -1.
    const TQueryCase cases[] = {
        {"SELECT IIF(VIP, 'yes', 'no'), NZ(AMOUNT, 0), NZ(BORN) FROM T_CLIENT WHERE ID = 3", {"no|0|"}},
        {"SELECT UCASE(NAME), LCASE('ÀB'), LEN(NAME) FROM T_CLIENT WHERE ID = 2", {"ZOÉ|àb|3"}},
        {"SELECT MID('abcdef', 2, 3), MID('abcdef', 4), LEFT('abc', 2), RIGHT('abc', 2), TRIM('  a  ')", {"bcd|def|ab|bc|a"}},
        {"SELECT INSTR('abcABC', 'C'), INSTR(4, 'abcABC', 'b'), INSTR('abc', 'z')", {"3|5|0"}},
        {"SELECT VAL('12.5kg'), VAL(' 1 2 '), VAL('x')", {"12.5|12|0"}},
        {"SELECT YEAR(BORN), MONTH(BORN), DAY(BORN), WEEKDAY(BORN) FROM T_CLIENT WHERE ID = 1", {"1990|3|1|5"}},
        {"SELECT FORMAT(BORN, 'dd/mm/yyyy'), FORMAT(BORN, 'yyyy-mm-dd hh:nn'), FORMAT(AMOUNT, '0.00') FROM T_CLIENT WHERE ID = 1",
         {"01/03/1990|1990-03-01 00:00|10,50"}},
        {"SELECT FORMAT(1234.5, '#,##0.00'), FORMAT(0.256, '0%'), FORMAT(-1, 'Yes/No'), FORMAT(NULL, '0')", {"1 234,50|26%|Oui|NULL"}},
        {"SELECT DATEADD('d', 1, BORN), DATEDIFF('m', #1/31/2024#, #2/1/2024#), DATESERIAL(2024, 14, 1) FROM T_CLIENT WHERE ID = 1",
         {"1990-03-02 00:00:00|1|2025-02-01 00:00:00"}},
        {"SELECT YEAR(NOW()) >= 2024, LEN(DATE()) = 19, ISNULL(BORN) FROM T_CLIENT WHERE ID = 3", {"1|1|-1"}},
        {"SELECT CLNG('2.5'), CLNG(3.5), CDBL('1.25'), INT(-1.5), FIX(-1.5), SGN(-3), CSTR(12)", {"2|4|1.25|-2|-1|-1|12"}},
    };
    for (const TQueryCase& c : cases)
        EXPECT_EQ(f.Rows(c.Sql), c.Rows) << c.Sql;
}

TEST(Dialect, KeywordNamesWorkEverywhere)
{
    TDbFixture f;
    // Table, column and index names are all keywords; the update raises LIMIT from 1 to 2.
    f.Run({"CREATE TABLE [ORDER] ([GROUP] VARCHAR(10), LIMIT INTEGER, [SELECT] MEMO, PRIMARY KEY (LIMIT))",
           "INSERT INTO [ORDER] ([GROUP], LIMIT, [SELECT]) VALUES ('g', 1, 's')",
           "CREATE UNIQUE INDEX [GROUP] ON [ORDER] ([GROUP])",
           "UPDATE [ORDER] SET LIMIT = LIMIT + 1 WHERE [ORDER].LIMIT = 1"});
    // Joining the one-row table to itself under the alias o gives a single row.
    EXPECT_EQ(f.Rows("SELECT [ORDER].[GROUP], [ORDER].LIMIT, o.[SELECT] FROM [ORDER], [ORDER] AS o"), QStringList{"g|2|s"});
    QStringList names;
    for (const TColumnInfo& c : f.Db->GetColumns("ORDER"))
        names << c.Name + " " + c.Type;
    EXPECT_EQ(names, (QStringList{"GROUP VARCHAR(10)", "LIMIT INTEGER", "SELECT MEMO"}));
}

// A word that stays a keyword is one in any case, whichever letter it begins with and wherever
// it lies among the words of that letter; a word beside one (shorter, longer, of no letter) is a
// name, and a keyword of SQLite alone is quoted.
TEST(Dialect, KeywordsAreToldFromNames)
{
    for (const char* word : { "ADD", "as", "Asc", "BETWEEN", "BY", "CASCADE", "cross", "DEFAULT", "DROP",
             "ELSE", "EXISTS", "FOREIGN", "FULL", "GROUP", "HAVING", "IN", "IS", "JOIN", "KEY", "LEFT",
             "LIKE", "NOT", "NULL", "ON", "OUTER", "PRAGMA", "PRIMARY", "REFERENCES", "RIGHT", "SELECT",
             "TABLE", "THEN", "UNION", "VALUES", "WHEN", "where", "TRUE", "False", "MOD", "DISTINCTROW" })
        EXPECT_TRUE(IsJetKeyword(QString::fromUtf8(word))) << word;
    // Each word sits beside a keyword: shorter, longer, prefixed, or holding a letter outside A to
    // Z.
    for (const char* word : { "A", "AD", "ADDS", "ASCII", "BYE", "CROSSING", "WHER", "WHEREAS", "ZONE", "_AS",
             "ÉTÉ", "SELECTS", "LIMIT", "REPLACE", "ABCDEFGHIJKLMNOPQRSTUVWXYZ" })
        EXPECT_FALSE(IsJetKeyword(QString::fromUtf8(word))) << word;
    // LIMIT and REPLACE are names here but keywords to SQLite, so they come out double-quoted; a
    // NOT before IN gets brackets around the whole IN test.
    EXPECT_EQ(Translate("select ADDS, Wherever, limit, x.Replace from T as x where not ADDS in (1)")->Sql,
        R"(select ADDS, Wherever, "limit", x."Replace" from T as x where not (ADDS in (1)))");
}

TEST(Dialect, TranslationErrorsAreClear)
{
    TDbFixture f;
    // In order: an unclosed string, an unclosed bracket, an impossible date, two statements, an
    // unknown column type and an unclosed column list.
    for (const char* sql : {"SELECT 'open", "SELECT [open", "SELECT #13/45/2024#", "SELECT 1; SELECT 2",
                            "CREATE TABLE X (A WHATEVER)", "CREATE TABLE X (A INTEGER"}) {
        try {
            f.Db->Execute(sql);
            ADD_FAILURE() << sql;
        } catch (const EDatabaseError& e) {
            // Each failure has the kind Other and carries the exact statement text.
            EXPECT_EQ(e.Kind(), TDbErrorKind::Other) << sql;
            EXPECT_EQ(e.Statement(), sql);
        }
    }
    // Neither of the failed CREATE TABLE statements left a table behind.
    EXPECT_TRUE(f.Db->GetTableNames().isEmpty());
}

TEST(Dialect, APreparedStatementRunsAgainWithNewValues)
{
    TDbFixture f;
    f.Run({"CREATE TABLE T (ID COUNTER, N INTEGER, PRIMARY KEY (ID))"});
    TStatement insert = f.Db->Prepare("INSERT INTO T (N) VALUES (:N)");
    for (int n : {5, 6, 7}) {
        // Binding "n" fills the :N placeholder, and each run of the insert affects one row.
        insert.Bind("n", n);
        EXPECT_EQ(insert.Execute(), 1);
    }
    TStatement select = f.Db->Prepare("SELECT N FROM T WHERE N >= :min ORDER BY N");
    select.Bind("min", 6);
    QStringList got;
    while (select.Next())
        got << select.Value(0).toString();
    // After the rows run out, Reset allows a new bound value. So got holds 6 and 7 from min 6,
    // then 7 again from min 7.
    select.Reset();
    select.Bind("min", 7);
    while (select.Next())
        got << select.Value(0).toString();
    EXPECT_EQ(got, (QStringList{"6", "7", "7"}));
    EXPECT_EQ(select.ColumnType(0), "INTEGER");
}

TEST(Dialect, EveryJetFunctionRefusesAnArgumentCountItDoesNotTake)
{
    TDbFixture f;
    f.Run({"CREATE TABLE S (V VARCHAR(20))", "INSERT INTO S (V) VALUES ('abc')", "INSERT INTO S (V) VALUES (NULL)"});
    // For every Jet function, tries 0 to 5 copies of a text literal, and of the column V, whose
    // rows are 'abc' and NULL.
    for (const QString& name : JetFunctions::JetNames()) {
        int refused = 0;
        for (int count = 0; count <= 5; ++count) {
            for (const QString& argument : {QStringLiteral("'d'"), QStringLiteral("V")}) {
                QStringList arguments;
                for (int i = 0; i < count; ++i)
                    arguments << argument;
                const QString sql = QStringLiteral("SELECT %1(%2) FROM S").arg(name, arguments.join(", "));
                try {
                    f.Rows(sql);
                } catch (const EDatabaseError& e) {
                    if (e.Kind() == TDbErrorKind::TypeMismatch && count == 1) // 'd' and 'abc' are no numbers nor dates
                        continue;
                    // Any other error must be the wrong-count one: its message is that line, a
                    // newline, then the statement.
                    EXPECT_TRUE(e.Message().startsWith("wrong number of arguments to " + name + '\n')) << e.what();
                    ++refused;
                }
            }
        }
        // Five arguments fail in both forms, which alone gives two refusals.
        EXPECT_GE(refused, 2) << name.toStdString() << ": five arguments are too many for every function";
    }
    // With no arguments at all, NZ's message is the wrong-count line followed by the whole
    // statement.
    EXPECT_EQ(ErrorOf([&] { f.Rows("SELECT NZ() FROM S"); }).Message(), "wrong number of arguments to NZ\nSELECT NZ() FROM S");
    for (const char* call : {"MID('abc')", "DATEPART('d')", "INSTR(V)", "WEEKDAY()", "DATEDIFF('d', V)", "FORMAT()", "UCASE(V, V)"}) {
        // The function name is the text before the opening bracket, so MID('abc') checks MID.
        const QString name = QString(call).section(u'(', 0, 0);
        EXPECT_TRUE(ErrorOf([&] { f.Rows(QStringLiteral("SELECT %1 FROM S").arg(call)); })
                        .Message()
                        .startsWith("wrong number of arguments to " + name + '\n'))
            << call;
    }
    // ORDER BY V lists the NULL row first; MID of NULL stays NULL, while NZ replaces it with
    // 'none'.
    EXPECT_EQ(f.Rows("SELECT MID(V, 2), NZ(V, 'none') FROM S ORDER BY V"), (QStringList{"NULL|none", "bc|abc"}));
}

TEST(Dialect, CountArgumentsAreReadWholeAndClamped)
{
    TDbFixture f;
    // 4294967298 is 2 to the 32 plus 2. Cut to 32 bits it would read as 2 and LEFT would give
    // 'ab', so the expected 'abcdef' shows the count is read whole and then held to the text
    // length. Zero and negative counts give empty text, and SPACE(-2) an empty string.
    const TQueryCase cases[] = {
        {"SELECT LEFT('abcdef', 0), LEFT('abcdef', -1), LEFT('abcdef', 4294967298), LEFT('abc', 9)", {"||abcdef|abc"}},
        {"SELECT RIGHT('abcdef', 0), RIGHT('abcdef', -1), RIGHT('abcdef', 4294967298), RIGHT('abc', 9)", {"||abcdef|abc"}},
        {"SELECT MID('abcdef', 0, 2), MID('abcdef', 5, 9), MID('abcdef', 4294967298, 1), MID('abcdef', 2, 4294967298)",
         {"ab|ef||bcdef"}},
        {"SELECT MID('abc', 9), MID('abc', 2, -1), MID('abc', -4294967296)", {"||abc"}},
        {"SELECT LEN(SPACE(3)), LEN(SPACE(-2))", {"3|0"}},
        {"SELECT INSTR(4294967298, 'abcb', 'b'), INSTR(9, 'abc', 'c')", {"0|0"}},
    };
    for (const TQueryCase& c : cases)
        EXPECT_EQ(f.Rows(c.Sql), c.Rows) << c.Sql;
    // Both calls must fail rather than yield a date.
    for (const char* sql : {"SELECT DATEADD('yyyy', 4294967298, #2000-01-01#)", "SELECT DATESERIAL(4294967298, 1, 1)"})
        EXPECT_TRUE(ErrorOf([&] { f.Rows(sql); }).Message().contains("9999")) << sql; // beyond the years Jet holds
    // Lengths past 32 bits, one past the int range, or merely very large must all fail with
    // SQLite's too-big message rather than produce a string.
    for (const char* sql : {"SELECT LEN(SPACE(4294967299))", "SELECT LEN(SPACE(2147483648))", "SELECT SPACE(2000000000)"})
        EXPECT_TRUE(ErrorOf([&] { f.Rows(sql); }).Message().startsWith("string or blob too big")) << sql;
}

TEST(Dialect, ABracketedNameThatNamesNoColumnIsAnError)
{
    TDbFixture f;
    f.Run(Fixture);
    // A bracketed unknown name must fail in a select list, a GROUP BY and a SET alike, rather than
    // be read as text.
    for (const char* sql : {"SELECT [NOPE] FROM T_CLIENT", "SELECT NAME FROM T_CLIENT GROUP BY [NOPE]",
                            "UPDATE T_CLIENT SET NAME=[NOPE]"})
        EXPECT_THROW(f.Db->Execute(sql), EDatabaseError) << sql;
    EXPECT_EQ(f.Db->Scalar("SELECT count(*) FROM T_CLIENT WHERE NAME=\"Zoé\"").toInt(), 1); // a Jet string
}

// Equal bytes, accented ones too, compare on the fast path; where two texts part inside a
// character, the whole character is compared.
TEST(Dialect, TheCollationComparesAccentedLettersBesideTheirBaseLetter)
{
    // Sign is the expected order of A against B: -1 before, 0 equal, 1 after.
    const struct {
        const char *A, *B;
        int Sign;
    } cases[] = {
        {"Genève", "Genève", 0}, {"Genève", "GENÈVE", 0}, {"Genève", "Geneve", 1}, {"Paris", "PARIS", 0},
        {"Ãb", "éa", -1},   // parted in the second byte of the first letter: A before E
        {"Zoé", "Zoe", 1}, {"é", "f", -1}, {"abc", "ABD", -1}, {"Éa", "éb", -1}, {"Genè", "Genève", -1},
    };
    for (const auto& c : cases) {
        const int sign = JetFunctions::Compare(QString::fromUtf8(c.A), QString::fromUtf8(c.B));
        // Compare may return any magnitude, so only its sign is checked; swapping the two texts
        // must flip it.
        EXPECT_EQ((sign > 0) - (sign < 0), c.Sign) << c.A << " " << c.B;
        const int back = JetFunctions::Compare(QString::fromUtf8(c.B), QString::fromUtf8(c.A));
        EXPECT_EQ((back > 0) - (back < 0), -c.Sign) << c.B << " " << c.A;
    }
}

// Beside an aggregate or a GROUP BY, a column in the result, HAVING or ORDER BY is grouped (by
// itself, by an expression that holds it, by its result column's alias) or inside an aggregate;
// any other is refused, naming it, where SQLite would give one of its values at random.
TEST(Dialect, AColumnBesideAnAggregateIsGroupedOrRefused)
{
    // Three employees: ann and bob in dept a with pay 10 and 20, and cid in dept b with 5.
    TDbFixture f;
    f.Run({"CREATE TABLE E (ID COUNTER, NAME VARCHAR(20), DEPT VARCHAR(10), SAL INTEGER, HIRED DATETIME, PRIMARY KEY (ID))",
           "INSERT INTO E (NAME, DEPT, SAL, HIRED) VALUES ('ann', 'a', 10, #2020-05-01#)",
           "INSERT INTO E (NAME, DEPT, SAL, HIRED) VALUES ('bob', 'a', 20, #2021-05-01#)",
           "INSERT INTO E (NAME, DEPT, SAL, HIRED) VALUES ('cid', 'b', 5, #2021-06-01#)"});
    // Accepted forms include grouped columns, whether qualified or bracketed, and an expression
    // grouped as a whole (YEAR(HIRED)). They also include a group alias (D), constants beside
    // aggregates, and subqueries that group on their own.
    const TQueryCase cases[] = {
        {"SELECT DEPT, COUNT(*) FROM E GROUP BY DEPT ORDER BY DEPT", {"a|2", "b|1"}},
        {"SELECT E.DEPT, SUM(SAL) AS S FROM E GROUP BY DEPT HAVING SUM(SAL) > 1 AND DEPT <> 'c' ORDER BY S DESC",
         {"a|30", "b|5"}},
        {"SELECT [DEPT] & '!', MAX(NAME) FROM E AS x GROUP BY x.DEPT ORDER BY 1", {"a!|bob", "b!|cid"}},
        {"SELECT YEAR(HIRED) + 1, COUNT(*) FROM E GROUP BY YEAR(HIRED) ORDER BY YEAR(HIRED)", {"2021|1", "2022|2"}},
        {"SELECT UCASE(DEPT) AS D, COUNT(*) AS N FROM E GROUP BY D ORDER BY N, D", {"B|1", "A|2"}},
        {"SELECT COUNT(*), MAX(SAL), 7 FROM E", {"3|20|7"}},
        {"SELECT DEPT, (SELECT COUNT(*) FROM E AS i WHERE i.SAL > 9) FROM E GROUP BY DEPT ORDER BY DEPT", {"a|2", "b|2"}},
        {"SELECT NAME FROM E WHERE SAL > (SELECT AVG(SAL) FROM E) ORDER BY NAME", {"bob"}},
        {"SELECT DEPT FROM E GROUP BY DEPT UNION SELECT NAME FROM E ORDER BY 1", {"a", "ann", "b", "bob", "cid"}},
    };
    for (const TQueryCase& c : cases)
        EXPECT_EQ(f.Rows(c.Sql), c.Rows) << c.Sql;
    // Each refused statement names the offending column as written, such as x.NAME. An alias SAL
    // does not group the column SAL, and a subquery is checked too.
    const struct {
        const char* Sql;
        const char* Column;
    } refused[] = {
        {"SELECT DEPT, COUNT(*) FROM E", "DEPT"},
        {"SELECT NAME, SUM(SAL) FROM E GROUP BY DEPT", "NAME"},
        {"SELECT SAL + COUNT(*) FROM E", "SAL"},
        {"SELECT DEPT FROM E GROUP BY DEPT HAVING SAL > 1", "SAL"},
        {"SELECT DEPT FROM E HAVING COUNT(*) > 1", "DEPT"},
        {"SELECT DEPT, COUNT(*) FROM E GROUP BY DEPT ORDER BY NAME", "NAME"},
        {"SELECT x.NAME, COUNT(*) FROM E AS x, E AS y GROUP BY y.NAME", "x.NAME"},
        {"SELECT YEAR(HIRED), COUNT(*) FROM E GROUP BY MONTH(HIRED)", "HIRED"},
        {"SELECT NAME AS SAL, SAL, COUNT(*) FROM E GROUP BY NAME", "SAL"},
        {"SELECT ID FROM E WHERE ID IN (SELECT NAME FROM E GROUP BY DEPT)", "NAME"},
    };
    for (const auto& c : refused) {
        const EDatabaseError e = ErrorOf([&] { f.Rows(c.Sql); });
        EXPECT_EQ(e.Kind(), TDbErrorKind::NotInAggregate) << c.Sql;
        // The offending column is the error's only argument.
        EXPECT_EQ(e.Arguments(), QStringList{c.Column}) << c.Sql;
        EXPECT_TRUE(e.Message().startsWith(DbMessages::NotInAggregate(c.Column))) << e.what();
    }
}

// Brackets that only group are left out of the SQLite text, those of lists stay.
TEST(Dialect, BracketsAroundAnExpressionAreLeftOutWhereTheyOnlyGroup)
{
    TDbFixture f;
    // Bracketed values in the inserts must still evaluate, giving the rows (3, 4) and (2, 5).
    f.Run({"CREATE TABLE T (N INTEGER, M INTEGER)", "INSERT INTO T (N, M) VALUES ((1 + 2), 4)",
           "INSERT INTO T (N, M) VALUES (((2)), (-(-5)))"});
    const TQueryCase cases[] = {
        {"SELECT N, M FROM T ORDER BY N", {"2|5", "3|4"}},
        {"SELECT N FROM T WHERE N IN (1 + 2)", {"3"}},
        {"SELECT N FROM T WHERE N IN ((1 + 1), 9)", {"2"}},
        {"SELECT N FROM T WHERE NOT(N=3)AND(M=5)", {"2"}},
        {"SELECT N FROM T ORDER BY (1) DESC, N", {"3", "2"}},
        {"SELECT -(-N) * (2 - (1 - M)) FROM T ORDER BY N", {"12", "15"}},
        {"SELECT (N + 1) * 2, ((N)) FROM T ORDER BY 1", {"6|2", "8|3"}},
    };
    for (const TQueryCase& c : cases)
        EXPECT_EQ(f.Rows(c.Sql), c.Rows) << c.Sql;
    // Redundant brackets collapse to one pair, and the result column takes the statement's
    // expression text as its alias; simplified() evens out the spaces before comparing.
    EXPECT_EQ(QString::fromUtf8(Translate("SELECT ((((1 + 2)))) * ((3))")->Sql).simplified(),
        R"x(SELECT (1 + 2) * (3) AS "((((1 + 2)))) * ((3))")x");
}
