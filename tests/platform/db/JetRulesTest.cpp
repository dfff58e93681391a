// Jet's rules for Nulls, arithmetic, conversions, dates and FORMAT, run through TConnection on
// a data file with text, numeric and date columns that hold Nulls; the expected values and
// errors are Jet's.
#include "DbMessages.h"
#include "DbTestSupport.h"
#include "JetTranslator.h"

#include <QDate>
#include <QLocale>
#include <list>
#include <sqlite3.h>

using namespace zdb;

namespace {

// One statement and the rows it must give; as the cases write them, each row is its columns joined
// by '|', with NULL for a Null and nothing for an empty text.
struct TCase {
    const char* Sql;
    QStringList Rows;
};

// A statement that must fail; only the start of its message is compared, so a message that goes on
// with detail still passes.
struct TErrorCase {
    const char* Sql;
    QString Message; // what the engine's message starts with
};

// Each test gets its own fixture, so every test starts from the four rows SetUp writes; the cases
// expect COUNTER to number them 1 to 4 in insert order.
class JetRules : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Row 2 has a Null NOTE, row 3 Nulls in QTY, PRICE and DUE, and row 4 an empty NOTE, a
        // zero QTY and a negative PRICE, so each rule meets a Null, an empty text and a zero.
        f.Run({"CREATE TABLE T_ITEM (ID COUNTER, NAME VARCHAR(50), NOTE VARCHAR(50), QTY INTEGER, PRICE DOUBLE, "
               "DUE DATETIME, PRIMARY KEY (ID))",
               "INSERT INTO T_ITEM (NAME, NOTE, QTY, PRICE, DUE) VALUES ('pen', 'blue', 3, 2.5, #2024-01-31#)",
               "INSERT INTO T_ITEM (NAME, NOTE, QTY, PRICE, DUE) VALUES ('ink', NULL, 7, 6.7, #2023-12-31 18:30#)",
               "INSERT INTO T_ITEM (NAME, NOTE, QTY, PRICE, DUE) VALUES ('cap', 'q', NULL, NULL, NULL)",
               "INSERT INTO T_ITEM (NAME, NOTE, QTY, PRICE, DUE) VALUES ('box', '', 0, -1.5, #2024-02-29 14:07#)"});
    }

    // Taking the array by reference keeps its length N, so the whole list runs; EXPECT lets the
    // later cases run after one fails, and the statement is printed with the failure.
    template <size_t N>
    void Check(const TCase (&cases)[N])
    {
        for (const TCase& c : cases)
            EXPECT_EQ(f.StoredRows(c.Sql), c.Rows) << c.Sql;
    }

    template <size_t N>
    void CheckErrors(const TErrorCase (&cases)[N])
    {
        for (const TErrorCase& c : cases) {
            // The rows are thrown away; only the error that ErrorOf catches matters.
            const QString message = ErrorOf([&] { f.StoredRows(c.Sql); }).Message();
            // The actual message is printed so a wrong prefix shows what came instead.
            EXPECT_TRUE(message.startsWith(c.Message)) << c.Sql << ": " << message.toStdString();
        }
    }

    // The connection and data file that SetUp fills and every test body reads.
    TDbFixture f;
};

} // namespace

TEST_F(JetRules, ConcatenationTakesANullAsAnEmptyText)
{
    // & takes a Null as '' unless both sides are Null, while + gives Null. Numbers join as text,
    // so 1 & 2 gives 12. In the WHERE cases, row 2's Null & 'q' and row 4's '' & 'q' both give
    // 'q', and row 2's Null & 'ink' equals 'INK' because the comparison ignores case. No row has
    // both QTY and NOTE Null, so the count is 0.
    const TCase cases[] = {
        {"SELECT 'a' & NULL & 'b', NULL & NULL, NULL & '', 'a' + NULL, NULL & 5, 1 & 2", {"ab|NULL||NULL|5|12"}},
        {"SELECT 'a' & (NULL & NULL), ('a' & NULL) & (NULL & 'b'), NULL & NULL & NULL", {"a|ab|NULL"}},
        {"SELECT NAME & '-' & NOTE, NOTE & NOTE, NOTE + 'x' FROM T_ITEM ORDER BY ID",
         {"pen-blue|blueblue|bluex", "ink-|NULL|NULL", "cap-q|qq|qx", "box-||x"}},
        {"SELECT ID FROM T_ITEM WHERE NOTE & 'q' = 'q' ORDER BY ID", {"2", "4"}},
        {"SELECT ID FROM T_ITEM WHERE NOTE & NAME = 'INK' ORDER BY ID", {"2"}},
        {"SELECT count(*) FROM T_ITEM WHERE QTY & NOTE IS NULL", {"0"}},
    };
    Check(cases);
}

TEST_F(JetRules, DivisionsRoundTheirOperandsAndRefuseZero)
{
    const TCase cases[] = {
        {"SELECT 19 MOD 6.7, 7.5 MOD 2, 6.5 MOD 4, -7 MOD 3, 7 MOD -3, 2.5 MOD 2, '7' MOD 2", {"5|0|2|-1|1|0|1"}},
        {"SELECT QTY MOD 4, PRICE MOD 2, 7 / 2, QTY / 2, 100 \\ PRICE FROM T_ITEM ORDER BY ID",
         {"3|0|3.5|1.5|50", "3|1|3.5|3.5|14", "NULL|NULL|3.5|NULL|NULL", "0|0|3.5|0|-50"}},
        {"SELECT NULL / 0, NULL MOD 0, 5 / NULL", {"NULL|NULL|NULL"}},
    };
    Check(cases);
    const QString zero = DbMessages::DivisionByZero();
    // 0.4 rounds to 0, so 7 MOD 0.4 divides by zero. The two column cases fail on row 4, whose QTY
    // is 0. A dividend as large as 1e300 is a bad argument to MOD, not a division error.
    const TErrorCase errors[] = {
        {"SELECT 7 / 0", zero},       {"SELECT 0 / 0", zero},
        {"SELECT 7 MOD 0", zero},     {"SELECT 7 MOD 0.4", zero},
        {"SELECT 7 \\ 0", zero},      {"SELECT ID FROM T_ITEM WHERE 6 / QTY > 1", zero},
        {"SELECT 6 MOD QTY FROM T_ITEM", zero},
        {"SELECT 1e300 MOD 2", DbMessages::BadArgument("MOD")},
    };
    CheckErrors(errors);
}

// A text beside a date column, or a date, is read as a date: the stored and ISO forms and the
// interface language's short format; a text that is no date is an error.
TEST_F(JetRules, ADateComparedWithATextReadsTheTextAsADate)
{
    // The text is read as a date whichever side it stands on. This holds for a qualified or
    // aliased column, inside a subquery, in a join condition and for a DATEADD result. '1/1/2024'
    // is the C locale's short form. Row 2, at 2023-12-31 18:30, is the only one before 2024-01-01,
    // so the subquery counts 1. Row 3's Null DUE matches no comparison.
    const TCase cases[] = {
        {"SELECT ID FROM T_ITEM WHERE DUE = '2024-01-31'", {"1"}},
        {"SELECT ID FROM T_ITEM WHERE DUE > '1/1/2024' ORDER BY ID", {"1", "4"}},
        {"SELECT ID FROM T_ITEM WHERE '2023-12-31 18:30' = DUE", {"2"}},
        {"SELECT ID FROM T_ITEM AS i WHERE i.DUE BETWEEN '2024-01-01' AND '2024-02-29T14:07:00' ORDER BY ID", {"1", "4"}},
        {"SELECT ID FROM T_ITEM WHERE (DUE) IN ('2024-01-31', '2024-02-29 14:07:00') ORDER BY ID", {"1", "4"}},
        {"SELECT count(*) FROM T_ITEM WHERE ID IN (SELECT ID FROM T_ITEM WHERE T_ITEM.DUE < '2024-01-01')", {"1"}},
        {"SELECT i.ID FROM T_ITEM i INNER JOIN T_ITEM j ON i.ID = j.ID AND j.DUE >= '2024-02-01'", {"4"}},
        {"SELECT ID FROM T_ITEM WHERE DATEADD('d', 1, DUE) = '2024-02-01'", {"1"}},
        // texts keep comparing as texts
        {"SELECT count(*) FROM T_ITEM WHERE NAME = '2024-01-31' OR NOTE = 'abc'", {"0"}},
    };
    Check(cases);
    // The rule holds outside SELECT too: row 1 gets QTY 9, row 2 is deleted, and row 3 stays
    // because its Null DUE is not less than the date.
    f.Db->Execute("UPDATE T_ITEM SET QTY = 9 WHERE DUE = '2024-01-31'");
    f.Db->Execute("DELETE FROM T_ITEM WHERE DUE < '1/1/2024'");
    EXPECT_EQ(f.StoredRows("SELECT ID, QTY FROM T_ITEM ORDER BY ID"), (QStringList{"1|9", "3|NULL", "4|0"}));

    const QString sql = "SELECT ID FROM T_ITEM WHERE DUE = :d";
    // A bound text, QDate or midnight QDateTime must each match row 1.
    for (const QVariant& d : {QVariant("2024-01-31"), QVariant(QDate(2024, 1, 31)), QVariant(QDateTime(QDate(2024, 1, 31), QTime()))})
        EXPECT_EQ(f.StoredRows(sql, {{"d", d}}), QStringList{"1"}) << d.toString().toStdString();
    // setDefault is process wide; in French the short form puts the day first, so 31/01/2024 reads
    // as January 31.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    EXPECT_EQ(f.StoredRows(sql, {{"d", "31/01/2024"}}), QStringList{"1"});
    // Only row 1, at midnight, lies before 00:01 on that day; row 2, earlier still, was deleted
    // above.
    EXPECT_EQ(f.StoredRows("SELECT ID FROM T_ITEM WHERE DUE < '31/01/2024 00:01' ORDER BY ID"), QStringList{"1"});
    // Restored here so later tests read texts the C way; a failed EXPECT does not return, so this
    // line still runs.
    QLocale::setDefault(QLocale::c());

    // Each text is converted as it is met and the error names CDATE and the text. The second IN
    // item fails, and NOTE fails on row 1's 'blue'.
    const TErrorCase errors[] = {
        {"SELECT ID FROM T_ITEM WHERE DUE = 'soon'", DbMessages::TypeMismatch("CDATE", "soon")},
        {"SELECT ID FROM T_ITEM WHERE DUE IN ('2024-01-31', '2024-13-45')", DbMessages::TypeMismatch("CDATE", "2024-13-45")},
        {"SELECT ID FROM T_ITEM WHERE DUE < NOTE", DbMessages::TypeMismatch("CDATE", "blue")},
    };
    CheckErrors(errors);
    EXPECT_TRUE(ErrorOf([&] { f.StoredRows(sql, {{"d", "abc"}}); }).Message().startsWith(DbMessages::TypeMismatch("CDATE", "abc")));

    // the same statement follows its column's new type
    f.Run({"CREATE TABLE T_DAY (D VARCHAR(30))", "INSERT INTO T_DAY (D) VALUES ('2024-01-31 00:00:00')"});
    // As VARCHAR the stored '2024-01-31 00:00:00' is a different text from '2024-01-31', so the
    // count is 0. After the ALTER the same text compares as a date and finds the row, so the
    // comparison goes by the column's current type.
    const QString day = "SELECT count(*) FROM T_DAY WHERE D = '2024-01-31'";
    EXPECT_EQ(f.StoredRows(day), QStringList{"0"});
    f.Run({"ALTER TABLE T_DAY ALTER COLUMN D DATETIME"});
    EXPECT_EQ(f.StoredRows(day), QStringList{"1"});
}

TEST_F(JetRules, AConversionBeyondItsTypesRangeOverflows)
{
    // Rounding is half to even before the range check: 32767.4 gives 32767, -32768.5 gives -32768,
    // '2.5' gives 2 and 254.5 gives 254. -0.4 rounds to 0 and fits a BYTE. Currency keeps four
    // places, so 1.23456 becomes 1.2346. Row 2 gives 7 * 1000 and 6.7 * 1e6, both within range.
    const TCase cases[] = {
        {"SELECT CINT(32767.4), CINT(-32768.5), CINT('2.5'), CINT(NULL), CLNG(2147483647), CLNG(-2147483648.4)",
         {"32767|-32768|2|NULL|2147483647|-2147483648"}},
        {"SELECT CAST(255 AS BYTE), CAST(254.5 AS BYTE), CAST(-0.4 AS BYTE), CAST(2.5 AS SMALLINT), "
         "CAST(1.23456 AS Currency), CAST(3e38 AS REAL), CDBL('1e300')",
         {"255|254|0|2|1.2346|3e+38|1e+300"}},
        {"SELECT CINT(QTY * 1000), CLNG(PRICE * 1e6) FROM T_ITEM WHERE ID = 2", {"7000|6700000"}},
    };
    Check(cases);
    // 32767.5 rounds to the even 32768 and overflows, and '-2147483648.6' rounds past CLNG's
    // floor. CINT(QTY * 10000) fails on row 2's 70000. A CAST reports the C function of its
    // target: SMALLINT as CINT, INTEGER as CLNG, BYTE as CBYTE, Currency as CCUR and REAL as CSNG.
    const TErrorCase errors[] = {
        {"SELECT CINT(40000)", DbMessages::Overflow("CINT")},
        {"SELECT CINT(32767.5)", DbMessages::Overflow("CINT")},
        {"SELECT CINT(1e308)", DbMessages::Overflow("CINT")},
        {"SELECT CINT(QTY * 10000) FROM T_ITEM", DbMessages::Overflow("CINT")},
        {"SELECT CAST(-32769 AS SMALLINT)", DbMessages::Overflow("CINT")},
        {"SELECT CLNG(3000000000)", DbMessages::Overflow("CLNG")},
        {"SELECT CLNG('-2147483648.6')", DbMessages::Overflow("CLNG")},
        {"SELECT CAST(3e9 AS INTEGER)", DbMessages::Overflow("CLNG")},
        {"SELECT CAST(256 AS BYTE)", DbMessages::Overflow("CBYTE")},
        {"SELECT CAST(-1 AS BYTE)", DbMessages::Overflow("CBYTE")},
        {"SELECT CAST(1e15 AS Currency)", DbMessages::Overflow("CCUR")},
        {"SELECT CAST(-4e38 AS REAL)", DbMessages::Overflow("CSNG")},
        {"SELECT CDBL('1e400')", DbMessages::Overflow("CDBL")},
    };
    CheckErrors(errors);
}

// A date converts to a number as its serial: days from 1899-12-30, the time a fraction that
// counts away from that day; a text that looks like a date stays a text, which is no number.
TEST_F(JetRules, ADateConvertsToItsSerialNumber)
{
    // 2024-01-01 is day 45292. 18:00 adds 0.75, which CLNG rounds up to 45293, while 12:00 adds
    // 0.5, which rounds to the even 45292. 1899-12-29 06:00 is day -1 and a quarter counted away
    // from zero, so -1.25. 1989-09-16 is day 32767, the last that CINT holds. Serial 0 is False
    // and one minute past it True (-1). Row 2's 18:30 gives 45291.7708 as Currency.
    const TCase cases[] = {
        {"SELECT CDBL(#2024-01-01#), CLNG(#2024-01-01 18:00#), CLNG(#2024-01-01 12:00#), CDBL(#1899-12-30 12:00#), "
         "CDBL(#1899-12-29 06:00#)",
         {"45292|45293|45292|0.5|-1.25"}},
        {"SELECT CDBL(NOW()) > 45000, CDBL(DATE()) = CLNG(DATE()), CINT(#1989-09-16#), CBOOL(#1899-12-30#), "
         "CBOOL(#1899-12-30 00:01#), CAST(#1900-01-01 06:00# AS BYTE), CAST(#2024-01-01# AS DOUBLE)",
         {"1|1|32767|0|-1|2|45292"}},
        {"SELECT CLNG(DUE), CAST(DUE AS Currency), CLNG(DUE + 1), CLNG(DATEADD('d', 1, DUE)), CLNG((DUE)), "
         "CLNG(IIF(ID > 1, DUE, DATESERIAL(2024, 1, 1))) FROM T_ITEM ORDER BY ID",
         {"45322|45322|45323|45323|45322|45292", "45292|45291.7708|45293|45293|45292|45292", "NULL|NULL|NULL|NULL|NULL|NULL",
          "45352|45351.5882|45353|45353|45352|45352"}},
        // CDATE reads a serial back as CDBL gives it
        {"SELECT CDATE(-1.25), CDATE(CDBL(#1899-12-28 18:00#)), CDATE(45292.75)",
         {"1899-12-29 06:00:00|1899-12-28 18:00:00|2024-01-01 18:00:00"}},
    };
    Check(cases);
    // 1989-09-17 is day 32768, one past CINT's range, and row 1's DUE is already past it. A text
    // that looks like a date is still no number.
    const TErrorCase errors[] = {
        {"SELECT CINT(#1989-09-17#)", DbMessages::Overflow("CINT")},
        {"SELECT CINT(DUE) FROM T_ITEM", DbMessages::Overflow("CINT")},
        {"SELECT CAST(#2024-01-01# AS BYTE)", DbMessages::Overflow("CBYTE")},
        {"SELECT CDBL('2024-01-01')", DbMessages::TypeMismatch("CDBL", "2024-01-01")},
    };
    CheckErrors(errors);
}

// A text converts to a number only when it reads as one (the interface language's form or the
// plain one, blanks around it), to True or False only as a number or a word of either language;
// any other is a type mismatch naming the function and the value, for every conversion.
TEST_F(JetRules, AConversionOfATextThatIsNoNumberIsATypeMismatch)
{
    // Blanks around a number are dropped. CLNG('2.5') rounds to the even 2. CBOOL gives -1 for
    // True and 0 for False, so the nonzero '2' and 0.5 are True and ' 0 ' is False.
    const TCase cases[] = {
        {"SELECT CINT(' 12 '), CDBL('-1.5e3'), CLNG('2.5'), CAST('7' AS BYTE), CAST('0.5' AS REAL), CAST('1.23456' AS Currency)",
         {"12|-1500|2|7|0.5|1.2346"}},
        {"SELECT CBOOL('true'), CBOOL('Non'), CBOOL('2'), CBOOL(' 0 '), CBOOL(0.5), CINT(QTY) FROM T_ITEM WHERE ID = 2",
         {"-1|0|-1|0|-1|7"}},
    };
    Check(cases);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    // In French both the comma form '2,5' and the plain '2.5' read as 2.5, and the French word for
    // true gives -1.
    EXPECT_EQ(f.StoredRows("SELECT CDBL('2,5'), CDBL('2.5'), CBOOL('vrai')"), QStringList{"2.5|2.5|-1"});
    QLocale::setDefault(QLocale::c());
    // Beyond the message, each error must carry the TypeMismatch kind and, as arguments, the
    // function and the value. An empty text, a hex form and 'inf' are refused like any other. The
    // column cases fail on the first row met, 'pen' and 'blue'.
    const struct {
        const char* Sql;
        const char* Function;
        const char* Value;
    } errors[] = {
        {"SELECT CINT('abc')", "CINT", "abc"},
        {"SELECT CINT('12x')", "CINT", "12x"},
        {"SELECT CLNG('')", "CLNG", ""},
        {"SELECT CDBL('1.5.2')", "CDBL", "1.5.2"},
        {"SELECT CDBL('0x10')", "CDBL", "0x10"},
        {"SELECT CDBL('inf')", "CDBL", "inf"},
        {"SELECT CAST('x' AS BYTE)", "CBYTE", "x"},
        {"SELECT CAST('x' AS REAL)", "CSNG", "x"},
        {"SELECT CAST('x' AS Currency)", "CCUR", "x"},
        {"SELECT CAST('x' AS SMALLINT)", "CINT", "x"},
        {"SELECT CBOOL('maybe')", "CBOOL", "maybe"},
        {"SELECT CAST('x' AS BIT)", "CBOOL", "x"},
        {"SELECT CDATE('soon')", "CDATE", "soon"},
        {"SELECT CDBL(NAME) FROM T_ITEM WHERE ID = 1", "CDBL", "pen"},
        {"SELECT ID FROM T_ITEM WHERE CINT(NOTE) = 0", "CINT", "blue"},
    };
    for (const auto& c : errors) {
        const EDatabaseError e = ErrorOf([&] { f.StoredRows(c.Sql); });
        EXPECT_EQ(e.Kind(), TDbErrorKind::TypeMismatch) << c.Sql;
        EXPECT_EQ(e.Arguments(), (QStringList{c.Function, c.Value})) << c.Sql;
        EXPECT_TRUE(e.Message().startsWith(DbMessages::TypeMismatch(c.Function, c.Value))) << e.what();
    }
    // A bound text that is no number fails the same way as a written one.
    EXPECT_EQ(ErrorOf([&] { f.StoredRows("SELECT CINT(:p)", {{"p", "twelve"}}); }).Kind(), TDbErrorKind::TypeMismatch);
    // A text that reads as a number too large for a Double overflows rather than mismatching, and
    // the overflow message stands alone on the message's first line.
    EXPECT_EQ(ErrorOf([&] { f.StoredRows("SELECT CDBL('1e400')"); }).Message().section(u'\n', 0, 0),
        DbMessages::Overflow("CDBL"));
}

// Every date that an operation gives lies in the years 100 to 9999; DATEADD adds whole years,
// quarters and months (rounded) and the other intervals with their fractions.
TEST_F(JetRules, DatesStayWithinTheYearsJetHolds)
{
    // One day past 9999-12-30, one day before 0100-01-02 and 1924 years back from 2024 each land
    // exactly on an end of the range. The hour, minute and day intervals keep their fractions: 1.5
    // h is 01:30, 2.5 n is 00:02:30 and 0.25 d is 06:00. 0.4 s leaves the time unchanged.
    const TCase cases[] = {
        {"SELECT #9999-12-30# + 1, #0100-01-02# - 1, DATEADD('d', 1, #9999-12-30#), DATEADD('yyyy', -1924, #2024-01-01#)",
         {"9999-12-31 00:00:00|0100-01-01 00:00:00|9999-12-31 00:00:00|0100-01-01 00:00:00"}},
        {"SELECT DATEADD('h', 1.5, DUE), DATEADD('n', 2.5, DUE), DATEADD('d', 0.25, DUE), DATEADD('s', 0.4, DUE) "
         "FROM T_ITEM WHERE ID = 1",
         {"2024-01-31 01:30:00|2024-01-31 00:02:30|2024-01-31 06:00:00|2024-01-31 00:00:00"}},
        {"SELECT DATEADD('m', 1.5, DUE), DATEADD('m', 2.5, DUE), DATEADD('q', 1, DUE), DATEADD('yyyy', 0.4, DUE), "
         "DATEADD('ww', -1, DUE) FROM T_ITEM WHERE ID = 1",
         {"2024-03-31 00:00:00|2024-03-31 00:00:00|2024-04-30 00:00:00|2024-01-31 00:00:00|2024-01-24 00:00:00"}},
        {"SELECT DATESERIAL(24, 2, 30), DATESERIAL(99, 1, 1), DATESERIAL(2024, 0, 0), DATESERIAL(2024, 1.5, 1), "
         "CDATE(-657434), CDATE(2958465.5)",
         {"2024-03-01 00:00:00|1999-01-01 00:00:00|2023-11-30 00:00:00|2024-02-01 00:00:00|0100-01-01 00:00:00|"
          "9999-12-31 12:00:00"}},
        {"SELECT DUE + 1, DATEADD('d', 1, DUE), DATESERIAL(YEAR(DUE), 13, 1) FROM T_ITEM WHERE ID = 3", {"NULL|NULL|NULL"}},
    };
    Check(cases);
    // The error names the operator or function that left the range. 3e7 days passes 9999 from
    // every dated row, and counts past 32 bits still give the range error. Day 0 of January in
    // year 100 falls before the range. CDATE of the text '0050-01-01' is out of range, but the
    // same date as a # literal is already refused as a bad date.
    const TErrorCase errors[] = {
        {"SELECT #9999-12-31# + 1", DbMessages::DateOutOfRange("+")},
        {"SELECT #0100-01-01# - 0.5", DbMessages::DateOutOfRange("-")},
        {"SELECT DUE + 3e7 FROM T_ITEM", DbMessages::DateOutOfRange("+")},
        {"SELECT DATEADD('d', 1, #9999-12-31#)", DbMessages::DateOutOfRange("DATEADD")},
        {"SELECT DATEADD('yyyy', -2000, #2024-01-01#)", DbMessages::DateOutOfRange("DATEADD")},
        {"SELECT DATEADD('yyyy', 4294967298, #2000-01-01#)", DbMessages::DateOutOfRange("DATEADD")},
        {"SELECT DATEADD('s', 1e300, DUE) FROM T_ITEM", DbMessages::DateOutOfRange("DATEADD")},
        {"SELECT DATESERIAL(10000, 1, 1)", DbMessages::DateOutOfRange("DATESERIAL")},
        {"SELECT DATESERIAL(100, 1, 0)", DbMessages::DateOutOfRange("DATESERIAL")},
        {"SELECT DATESERIAL(4294967298, 1, 1)", DbMessages::DateOutOfRange("DATESERIAL")},
        {"SELECT CDATE(2958466)", DbMessages::DateOutOfRange("CDATE")},
        {"SELECT CDATE('0050-01-01')", DbMessages::DateOutOfRange("CDATE")},
        {"SELECT #0050-01-01#", DbMessages::BadDate("0050-01-01")},
    };
    CheckErrors(errors);
}

namespace {

// The SQLite text of a statement as the connection translates it.
QByteArray TranslationOf(TDbFixture& f, const QString& sql)
{
    // The connection's own SQLite handle, so the lookup sees the tables the fixture created.
    sqlite3* db = f.Db->Handle();
    std::list<TColumnMeta> read; // what the lookup points to, while the translation is made
    // The translator asks this for a column's declared type and collation; it gives nullptr when
    // SQLite knows no such table or column.
    const auto columns = [db, &read](QStringView table, QStringView column) -> const TColumnMeta* {
        const char *type = nullptr, *collation = nullptr;
        // A null database name searches every attached database. The UTF-8 temporaries live until
        // the call returns.
        if (sqlite3_table_column_metadata(db, nullptr, table.toUtf8().constData(),
                column.toUtf8().constData(), &type, &collation, nullptr, nullptr, nullptr)
            != SQLITE_OK)
            return nullptr;
        // A std::list keeps every earlier element where it is as more are added, so the pointers
        // handed out stay valid until the translation is made.
        return &read.emplace_back(TColumnMeta { QString::fromUtf8(type), QString::fromUtf8(collation) });
    };
    return Translate(sql, columns)->Sql;
}

// The plan SQLite makes for it.
QString PlanOf(TDbFixture& f, const QString& sql)
{
    // The text is already SQLite's, so it is prepared as is, without a second translation.
    TStatement plan = f.Db->PrepareNative("EXPLAIN QUERY PLAN " + QString::fromUtf8(TranslationOf(f, sql)));
    QString details;
    // Column 3 of EXPLAIN QUERY PLAN is the detail text; one line per step.
    while (plan.Next())
        details += plan.Text(3) + u'\n';
    return details;
}

} // namespace

// LIKE compares case-blind and keeps accents; on a text column, the literal start of its pattern,
// written or bound, reads the column's index, and the rows stay those of the same pattern on a
// text that no index holds.
TEST_F(JetRules, ALikeWithALiteralStartReadsTheIndex)
{
    f.Run({ "CREATE INDEX IX_NAME ON T_ITEM (NAME)" });
    // The names include wildcard and bracket characters, accented and case-paired letters, the
    // Kelvin and angstrom signs, and '~', 'ÿ' and '{', which stand just past the ranges an index
    // start would bound. The four rows from SetUp match none of the patterns.
    for (const QString name : { "ab", "AB", "Abé", "abz", "ab~", "abÿ", "ab%x", "ac", "aa", "ÀB", "äb", "a",
             "", "a_b", "a[b", "\u212Aa", "ka", "\u212Bx", "åx", "z", "z~", "zz", "{", "é", "ée", "e", "ÉE" })
        f.Db->Execute("INSERT INTO T_ITEM (NAME) VALUES (:n)", { { "n", name } });
    // A Null name, which matches no pattern here.
    f.Db->Execute("INSERT INTO T_ITEM (NAME) VALUES (NULL)");
    const struct {
        QString Pattern;
        QString Escape;
        QStringList Names;
    } cases[] = {
        { "ab%", {}, { "ab", "AB", "Abé", "abz", "ab~", "abÿ", "ab%x" } },
        { "AB%", {}, { "ab", "AB", "Abé", "abz", "ab~", "abÿ", "ab%x" } },
        { "ab", {}, { "ab", "AB" } },
        { "a_%", {}, { "ab", "AB", "Abé", "abz", "ab~", "abÿ", "ab%x", "ac", "aa", "a_b", "a[b" } },
        { "a[b]%", {}, { "ab", "AB", "Abé", "abz", "ab~", "abÿ", "ab%x" } },
        { "a[_]b", {}, { "a_b" } },
        { "abÿ%", {}, { "abÿ" } },
        { "é%", {}, { "é", "ée", "ÉE" } },
        { "e%", {}, { "e" } },
        { "z%", {}, { "z", "z~", "zz" } },
        { "{%", {}, { "{" } },
        { "~%", {}, {} },
        { "ka%", {}, { "\u212Aa", "ka" } }, // the Kelvin sign folds to k
        { "å%", {}, { "\u212Bx", "åx" } }, // the angstrom sign folds to å but sorts apart
        { "%b", {}, { "ab", "AB", "ÀB", "äb", "a_b", "a[b" } },
        { "", {}, { "" } },
        { "ab\\%%", "\\", { "ab%x" } },
        { "a\\_b", "\\", { "a_b" } },
        { "A!_B", "!", { "a_b" } },
    };
    for (const auto& c : cases) {
        // Only the last three cases carry an ESCAPE clause.
        const QString escape = c.Escape.isEmpty() ? QString() : " ESCAPE '" + c.Escape + "'";
        const QString literal = "'" + c.Pattern + "'";
        // A ":p" pattern is bound to the case's text; any other pattern is written into the
        // statement.
        const auto names = [&](const QString& left, const QString& pattern) {
            return f.StoredRows(
                "SELECT NAME FROM T_ITEM WHERE " + left + " LIKE " + pattern + escape + " ORDER BY ID",
                pattern == ":p" ? QVariantMap { { "p", c.Pattern } } : QVariantMap());
        };
        EXPECT_EQ(names("NAME", literal), c.Names) << c.Pattern.toStdString();
        EXPECT_EQ(names("NAME", ":p"), c.Names) << c.Pattern.toStdString();
        // NAME || '' is an expression no index holds, so it gives the rows against which the
        // written and bound patterns must agree.
        EXPECT_EQ(names("(NAME || '')", literal), c.Names) << c.Pattern.toStdString();
    }
    // Each plan must read an index, here IX_NAME: a written start, a bound one with an escape, and
    // a LIKE under NOT inside an AND.
    for (const char* sql : { "SELECT ID FROM T_ITEM WHERE NAME LIKE 'ab%'",
             "SELECT ID FROM T_ITEM WHERE NAME LIKE :p ESCAPE '\\'",
             "SELECT count(*) FROM T_ITEM AS i WHERE NOT (i.NAME LIKE 'é%' AND ID > 3)" })
        EXPECT_TRUE(PlanOf(f, sql).contains("USING COVERING INDEX") || PlanOf(f, sql).contains("USING INDEX"))
            << sql;
    // as a value: 1, 0 or Null, negated too
    const QString values
        = "SELECT ID, %1 LIKE :p, NOT %1 LIKE 'ab%', %1 NOT LIKE 'AB%' FROM T_ITEM ORDER BY ID";
    // As a value, LIKE must give the same 1, 0 or Null on the indexed column as on the plain
    // expression, for a prefix, '%', a number and a Null pattern.
    for (const QVariant& p : { QVariant("ab%"), QVariant("%"), QVariant(12), QVariant() })
        EXPECT_EQ(f.StoredRows(values.arg("NAME"), { { "p", p } }),
            f.StoredRows(values.arg("(NAME || '')"), { { "p", p } }))
            << p.toString().toStdString();
    // numbers and dates match their text
    EXPECT_EQ(f.StoredRows("SELECT ID FROM T_ITEM WHERE QTY LIKE '7%' OR DUE LIKE '2024-01%' ORDER BY ID"),
        (QStringList { "1", "2" }));
}

// + and - of two numbers (columns declared numeric, number literals) are SQLite's own operators,
// with Jet's answers: whole numbers while they fit, then reals, and Null stays Null; beside a
// text or a date, Jet's rules decide.
TEST_F(JetRules, SumsOfNumbersAnswerAsJet)
{
    // Row 1 sits at the 64-bit maximum and row 2 one above the minimum, so adding or subtracting
    // small numbers crosses the limit. F stores True as -1.
    f.Run({ "CREATE TABLE T_N (ID COUNTER, A INTEGER, B SMALLINT, C DOUBLE, M Currency, F BIT, PRIMARY KEY "
            "(ID))",
        "INSERT INTO T_N (A, B, C, M, F) VALUES (9223372036854775807, 1, 0.5, 2.25, true)",
        "INSERT INTO T_N (A, B, C, M, F) VALUES (-9223372036854775807, -2, NULL, -1, false)",
        "INSERT INTO T_N (A, B, C, M, F) VALUES (7, NULL, 1.5, 0, true)" });
    // A + B on row 1 does not fit 64 bits and becomes the real 9223372036854776000, while A - B
    // fits. M - F on row 1 is 2.25 - (-1) = 3.25. Any Null operand gives Null, and in the WHERE
    // case row 3 compares with Null and drops out. For T_ITEM, NOTE + NAME joins texts, DUE + QTY
    // adds 3 days, QTY + '2' adds numerically, and two dates subtract to 30 days.
    const TCase cases[] = {
        { "SELECT A + B, A - B, B - A, C + M, M - F, A + 1, 1 - B, ID + ID FROM T_N ORDER BY ID",
            { "9223372036854776000|9223372036854775806|-9223372036854775806|2.75|3.25|9223372036854776000|0|"
              "2",
                "-9223372036854776000|-9223372036854775805|9223372036854775805|NULL|-1|-9223372036854775806|"
                "3|4",
                "NULL|NULL|NULL|1.5|1|8|NULL|6" } },
        { "SELECT A + B + C, (A - 7) + 1, -B + 2 FROM T_N WHERE ID = 3", { "NULL|1|NULL" } },
        { "SELECT ID FROM T_N WHERE A - 1 > B + 5 OR A - B < 0 ORDER BY ID", { "1", "2" } },
        { "SELECT NOTE + NAME, DUE + QTY, QTY + '2', DUE - #2024-01-01# FROM T_ITEM WHERE ID = 1",
            { "bluepen|2024-02-03 00:00:00|5|30" } },
    };
    Check(cases);
    // Numbers alone translate to SQLite's own operators, with no jet_ helper; a text operand
    // brings in jet_add.
    EXPECT_FALSE(TranslationOf(f, "SELECT A + B - C + M - F + 1 FROM T_N").contains("jet_"));
    EXPECT_TRUE(TranslationOf(f, "SELECT A + NAME FROM T_N, T_ITEM").contains("jet_add"));
}
