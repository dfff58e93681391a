// Every entry of the expression builder's lists, as the builder inserts it, run through the
// engine with its documented meaning.
#include "DbTestSupport.h"
#include "ExpressBuilder.h"

#include <QHash>
#include <gtest/gtest.h>

namespace {

// One query to run for an entry, with the rows it must return; an entry may have several. Each
// expected row is that row's values joined by '|', with a null value written NULL, as the
// expectations below show.
struct TEntryCase {
    // QString::arg fills every %1, so the quote entries can be spliced in several times in one
    // query, while a % that no digit follows, as in 'ZO%', is left as it is.
    QString Sql; // %1 stands for the entry's text
    // Compared as a whole list, so order counts: cases with several rows sort them, except HAVING,
    // whose two rows are equal.
    QStringList Rows;
};

// Orders with their lines; one order has no line and no date, one line has no order.
const QStringList Fixture = {
    "CREATE TABLE T (ID COUNTER, NAME VARCHAR(20), CITY VARCHAR(20), QTY INTEGER, ORDERED DATETIME, PRIMARY KEY (ID))",
    "CREATE TABLE L (ID COUNTER, FK INTEGER, ITEM VARCHAR(20), PRIMARY KEY (ID))",
    "INSERT INTO T (NAME, CITY, QTY, ORDERED) VALUES ('abel', 'Paris', 2, #1/2/2024#)",
    "INSERT INTO T (NAME, CITY, QTY, ORDERED) VALUES ('Abel', 'paris', 5, #1/31/2024#)",
    "INSERT INTO T (NAME, CITY, QTY, ORDERED) VALUES ('zoé', 'Lyon', 5, #2/29/2024 6:00#)",
    "INSERT INTO T (NAME, CITY, QTY, ORDERED) VALUES ('ZOÉ', 'LYON', 7, #3/1/2024#)",
    "INSERT INTO T (NAME, CITY, QTY, ORDERED) VALUES ('Émile', 'Nice', 9, NULL)",
    "INSERT INTO L (FK, ITEM) VALUES (1, 'pen')",
    "INSERT INTO L (FK, ITEM) VALUES (1, 'ink')",
    "INSERT INTO L (FK, ITEM) VALUES (3, 'cap')",
    "INSERT INTO L (FK, ITEM) VALUES (99, 'box')",
};

// By the entry's text as the builder inserts it.
const QHash<QString, QList<TEntryCase>>& Cases()
{
    // The expectations rest on the five T rows taking IDs 1 to 5 in insert order, with QTY 2, 5,
    // 5, 7, 9 and one null ORDERED. So AVG is 28 / 5 = 5.6 but AVG(DISTINCT) is 23 / 4 = 5.75,
    // COUNT(ALL ORDERED) skips the null to give 4, and FROM T, L gives 5 × 4 = 20 rows. Text
    // compares ignore case: DISTINCT CITY gives 3, NAME = 'ABEL' matches two rows, 'a' < 'B'
    // holds, and UNION folds 'Paris' and 'PARIS' into one row.
    static const QHash<QString, QList<TEntryCase>> cases = {
        // String
        {"|| ", {{"SELECT 'ab' %1'c', count(*) FROM T WHERE NAME %1CITY = 'ABELPARIS'", {"abc|2"}}}},
        {"LOWER ", {{"SELECT %1('ÉCOLE A'), %1(NULL)", {"école a|NULL"}}}},
        {"UPPER ", {{"SELECT %1('école a')", {"ÉCOLE A"}}}},
        {"SUBSTRING ", {{"SELECT %1(NAME FROM 2 FOR 3), %1(NAME FROM 4) FROM T WHERE ID = 5", {"mil|le"}}}},
        {"TRIM ",
         {{"SELECT %1(LEADING '-' FROM '--a--'), %1(TRAILING '-' FROM '--a--'), %1(BOTH '-' FROM '--a--'), "
           "%1('-' FROM '--a--'), %1(BOTH FROM '  a  ')",
           {"a--|--a|a|a|a"}}}},
        // Aggregate
        {"AVG ", {{"SELECT %1(QTY), %1(ALL QTY), %1(DISTINCT QTY) FROM T", {"5.6|5.6|5.75"}}}},
        {"COUNT ", {{"SELECT %1(*), %1(ALL ORDERED), %1(DISTINCT CITY) FROM T", {"5|4|3"}}}},
        {"MAX ", {{"SELECT %1(QTY), %1(ALL ORDERED), %1(DISTINCT QTY) FROM T WHERE ID < 5", {"7|2024-03-01 00:00:00|7"}}}},
        {"MIN ", {{"SELECT %1(QTY), %1(ALL ORDERED), %1(DISTINCT QTY) FROM T", {"2|2024-01-02 00:00:00|2"}}}},
        {"SUM ", {{"SELECT %1(QTY), %1(ALL QTY), %1(DISTINCT QTY) FROM T", {"28|28|23"}}}},
        // Data
        {"CAST ",
         {{"SELECT %1(QTY AS VARCHAR(10)) & '!', %1('12' AS INTEGER) + 1, %1('2024-02-29' AS DATETIME) + 1, "
           "%1(QTY AS DOUBLE) / 4 FROM T WHERE ID = 1",
           {"2!|13|2024-03-01 00:00:00|0.5"}}}},
        {"EXTRACT ",
         {{"SELECT %1(YEAR FROM ORDERED), %1(MONTH FROM ORDERED), %1(DAY FROM ORDERED), %1(HOUR FROM ORDERED), "
           "%1(MINUTE FROM ORDERED), %1(SECOND FROM ORDERED) FROM T WHERE ID = 3",
           {"2024|2|29|6|0|0"}}}},
        // SQL
        {"SELECT ", {{"%1NAME FROM T WHERE ID = 1", {"abel"}}}},
        {"FROM ", {{"SELECT count(*) %1T, L", {"20"}}}},
        {"WHERE ", {{"SELECT ID FROM T %1QTY = 5 ORDER BY ID", {"2", "3"}}}},
        {"ORDER BY ", {{"SELECT ID FROM T %1CITY, ID DESC", {"4", "3", "5", "2", "1"}}}},
        {"GROUP BY ", {{"SELECT count(*) FROM T %1CITY ORDER BY 1", {"1", "2", "2"}}}},
        {"HAVING ", {{"SELECT count(*) FROM T GROUP BY CITY %1count(*) > 1", {"2", "2"}}}},
        {"BETWEEN ",
         {{"SELECT ID FROM T WHERE QTY %1 5 AND 7 ORDER BY ID", {"2", "3", "4"}},
          {"SELECT ID FROM T WHERE QTY NOT %1 5 AND 7 ORDER BY ID", {"1", "5"}},
          {"SELECT ID FROM T WHERE NAME %1 'ABEL' AND 'ABEL' ORDER BY ID", {"1", "2"}}}},
        {"EXISTS ", {{"SELECT ID FROM T WHERE %1(SELECT 1 FROM L WHERE L.FK = T.ID) ORDER BY ID", {"1", "3"}}}},
        {"IN ",
         {{"SELECT ID FROM T WHERE CITY %1('PARIS', 'nice') ORDER BY ID", {"1", "2", "5"}},
          {"SELECT ID FROM T WHERE ID NOT %1(SELECT FK FROM L) ORDER BY ID", {"2", "4", "5"}}}},
        {"LIKE ",
         {{"SELECT ID FROM T WHERE NAME %1'ZO%' ORDER BY ID", {"3", "4"}},
          {"SELECT 'a%b' %1'a!%b' ESCAPE '!', 'axb' %1'a!%b' ESCAPE '!', 'abc' NOT %1'A_C'", {"1|0|0"}}}},
        {"IS NULL ", {{"SELECT ID FROM T WHERE ORDERED %1ORDER BY ID", {"5"}}}},
        {"SOME ", {{"SELECT ID FROM T WHERE QTY < %1(SELECT QTY FROM T WHERE CITY = 'LYON') ORDER BY ID", {"1", "2", "3"}}}},
        {"ANY ", {{"SELECT ID FROM T WHERE QTY = %1(SELECT QTY FROM T WHERE CITY = 'LYON') ORDER BY ID", {"2", "3", "4"}}}},
        {"ALL ",
         {{"SELECT ID FROM T WHERE QTY > %1(SELECT QTY FROM T WHERE CITY = 'PARIS') ORDER BY ID", {"4", "5"}},
          {"SELECT ID FROM T WHERE QTY >= %1(SELECT QTY FROM T) ORDER BY ID", {"5"}}}},
        {"DISTINCT ",
         {{"SELECT AVG(%1QTY), COUNT(%1(CITY)) FROM T", {"5.75|3"}},
          {"SELECT count(*) FROM (SELECT %1CITY FROM T)", {"3"}}}},
        {"INNER JOIN ", {{"SELECT T.ID, L.ITEM FROM T %1L ON T.ID = L.FK ORDER BY L.ID", {"1|pen", "1|ink", "3|cap"}}}},
        {"LEFT OUTER JOIN ",
         {{"SELECT T.ID, L.ITEM FROM T %1L ON T.ID = L.FK ORDER BY T.ID, L.ID",
           {"1|pen", "1|ink", "2|NULL", "3|cap", "4|NULL", "5|NULL"}}}},
        {"RIGHT OUTER JOIN ",
         {{"SELECT T.ID, L.ITEM FROM T %1L ON T.ID = L.FK ORDER BY L.ID", {"1|pen", "1|ink", "3|cap", "NULL|box"}}}},
        {"FULL OUTER JOIN ", {{"SELECT count(*), count(T.ID), count(L.ID) FROM T %1L ON T.ID = L.FK", {"7|6|4"}}}},
        {"UNION ",
         {{"SELECT count(*) FROM (SELECT CITY FROM T WHERE ID = 1 %1SELECT 'PARIS')", {"1"}},
          {"SELECT count(*) FROM (SELECT CITY FROM T WHERE ID = 1 %1ALL SELECT 'PARIS')", {"2"}}}},
        // Constants
        {"'", {{"SELECT %1it%1%1s%1", {"it's"}}}},
        {"''", {{"SELECT 'it%1s', LEN(%1)", {"it's|0"}}}},
        {"NULL ", {{"SELECT count(*), %1+ 1 FROM T WHERE ORDERED IS %1", {"1|NULL"}}}},
        {"IS ", {{"SELECT count(*) FROM T WHERE ORDERED %1NOT NULL", {"4"}}}},
        {"%", {{"SELECT count(*) FROM T WHERE NAME LIKE 'a%1'", {"2"}}}},
        {"_", {{"SELECT count(*) FROM T WHERE NAME LIKE 'Zo%1'", {"2"}}}},
        // Arithmetical
        {"- ", {{"SELECT 7 %1 2, ORDERED %1 1, ORDERED %1 #1/1/2024# FROM T WHERE ID = 2", {"5|2024-01-30 00:00:00|30"}}}},
        {"* ", {{"SELECT 7 %1 2, 1.5 %1 2", {"14|3"}}}},
        {"/ ", {{"SELECT 7 %1 2, QTY %1 2 FROM T WHERE ID = 2", {"3.5|2.5"}}}},
        {"+ ", {{"SELECT 7 %1 2, ORDERED %1 1, ORDERED %1 0.5 FROM T WHERE ID = 1",
                 {"9|2024-01-03 00:00:00|2024-01-02 12:00:00"}}}},
        // Equations
        {"< ", {{"SELECT 'a' %1 'B', 2 %1 2, ORDERED %1 #1/3/2024# FROM T WHERE ID = 1", {"1|0|1"}}}},
        {"<= ", {{"SELECT 'b' %1 'B', 3 %1 2", {"1|0"}}}},
        {"<> ", {{"SELECT 'a' %1 'A', 1 %1 2", {"0|1"}}}},
        {"= ", {{"SELECT 'a' %1 'A', 'é' %1 'É', 1 %1 2, count(*) FROM T WHERE NAME %1 'ABEL'", {"1|1|0|2"}}}},
        {"> ", {{"SELECT 'B' %1 'a', 2 %1 2", {"1|0"}}}},
        {">= ", {{"SELECT 'B' %1 'b', 1 %1 2", {"1|0"}}}},
        // Logicals
        {"AND ", {{"SELECT count(*) FROM T WHERE QTY > 2 %1CITY = 'LYON'", {"2"}}}},
        {"NOT ", {{"SELECT count(*) FROM T WHERE %1CITY = 'LYON'", {"3"}}}},
        {"OR ", {{"SELECT count(*) FROM T WHERE CITY = 'nice' %1QTY = 2", {"2"}}}},
    };
    // Always the same static map, so iterators taken from separate calls, like constFind and
    // constEnd in the test, belong to one container and may be compared.
    return cases;
}

} // namespace

TEST(ExpBuilderEntries, EveryEntryRunsWithItsMeaning)
{
    TDbFixture f;
    f.Run(Fixture);
    // Texts met in the builder's lists, checked against the keys at the end.
    QSet<QString> walked;
    // Every kind the builder lists; the entries of a kind left out here would go untested and
    // their cases would be reported as matching no entry.
    for (const TExpBuilder::TNodeKind kind :
         {TExpBuilder::nkString, TExpBuilder::nkAggregate, TExpBuilder::nkData, TExpBuilder::nkSQL,
          TExpBuilder::nkConstants, TExpBuilder::nkArithmetic, TExpBuilder::nkEquations, TExpBuilder::nkLogicals}) {
        for (const QString& entry : TExpBuilder::Entries(kind)) {
            // section(u'@', 0, 0) keeps what precedes the first '@', or the whole string when
            // there is none; the cases are keyed by that part.
            const QString text = entry.section(u'@', 0, 0);
            walked.insert(text);
            const auto it = Cases().constFind(text);
            // A missing case fails the test but the loop goes on, so one run reports every entry
            // that lacks a case.
            if (it == Cases().constEnd()) {
                ADD_FAILURE() << "no case for the entry " << text.toStdString();
                continue;
            }
            for (const TEntryCase& c : *it) {
                // Example: the "'" entry turns %1it%1%1s%1 into 'it''s', whose value is it's.
                const QString sql = c.Sql.arg(text);
                try {
                    // The SQL goes into the failure message to tell which case of the entry broke.
                    EXPECT_EQ(f.StoredRows(sql), c.Rows) << sql.toStdString();
                } catch (const zdb::EDatabaseError& e) {
                    ADD_FAILURE() << sql.toStdString() << ": " << e.what();
                }
            }
        }
    }
    // The reverse check: every key must have been walked, so a case whose entry no list holds
    // fails.
    for (auto it = Cases().constBegin(); it != Cases().constEnd(); ++it)
        EXPECT_TRUE(walked.contains(it.key())) << "a case for no entry: " << it.key().toStdString();
}
