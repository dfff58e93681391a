/*
 * Tests how a view's SQL is prepared and run. The first part calls pure functions: PrepareSQL cuts
 * the captions out of the column list into TFieldInfo entries and brackets plain table.field
 * columns; FindIdTable and ColumnCaptions work from those entries; ConvertParamValue types a
 * parameter's text for its column in a locale. The ViewQuery fixture then opens the sample
 * database, where ParamColumnTypes, PrepareViewQuery and LinkedSQL run against real tables.
 * PrepareViewQuery fills parameters from TParamValues first, calls the asking callback for the
 * rest, and leaves the query without SQL when it is cancelled or a value is refused.
 */
#include "Connection.h"
#include "FieldError.h"
#include "TDataSet.h"
#include "TestSupport.h"
#include "ViewParams.h"
#include "ViewSQL.h"
#include "ViewSample.h"

#include <gtest/gtest.h>

namespace {

// One PrepareSQL case: the input text, the text expected back and the field infos expected, in
// column order.
struct TPrepareCase {
    const char* Name;
    QString Sql;
    QString Prepared;
    QList<TFieldInfo> Infos;
};

} // namespace

TEST(ViewSQL, PrepareSQLCutsCaptionsAndBracketsTheColumnList)
{
    // In the multi-line cases a plain table.field becomes [table].[field] and an expression is
    // kept as written with no table or field. On one line the captions are cut, but nothing is
    // bracketed and only captions are recorded. A caption without its closing bracket stops the
    // cutting, so only the first column gets an entry.
    const TPrepareCase cases[] = {
        { "the worked example",
            "SELECT\r\n  T_ORDER.NUM as [Number], SUM (T_ORDER.AMOUNT) as [Total]\r\nFROM\r\n  T_ORDER",
            "SELECT\r\n[T_ORDER].[NUM],SUM (T_ORDER.AMOUNT)\r\nFROM\r\n  T_ORDER\r\n",
            { { "T_ORDER", "NUM", "T_ORDER.NUM", "Number" }, { "", "", "SUM (T_ORDER.AMOUNT)", "Total" } } },
        { "one line: captions cut, nothing split",
            "SELECT T.ID as [ID], T.NAME as [Name] FROM T",
            "SELECT T.ID , T.NAME  FROM T\r\n",
            { { "", "", "", "ID" }, { "", "", "", "Name" } } },
        { "DISTINCT stays outside the brackets and the table",
            "SELECT\r\n  DISTINCT T.ID as [ID], T.NAME as [Name]\r\nFROM\r\n  T",
            "SELECT\r\nDISTINCT [T].[ID],[T].[NAME]\r\nFROM\r\n  T\r\n",
            { { "T", "ID", "T.ID", "ID" }, { "T", "NAME", "T.NAME", "Name" } } },
        { "a caption holding a comma does not split",
            "SELECT\r\n  T.A as [Last, first], T.B as [B]\r\nFROM\r\n  T\r\n",
            "SELECT\r\n[T].[A],[T].[B]\r\nFROM\r\n  T\r\n",
            { { "T", "A", "T.A", "Last, first" }, { "T", "B", "T.B", "B" } } },
        { "a bracketed table stays bracketed",
            "SELECT\r\n  [ORDER].[ID] as [ID], [ORDER].AMOUNT as [Amount]\r\nFROM\r\n  [ORDER]",
            "SELECT\r\n[ORDER].[ID],[ORDER].[AMOUNT]\r\nFROM\r\n  [ORDER]\r\n",
            { { "ORDER", "ID", "ORDER.ID", "ID" }, { "ORDER", "AMOUNT", "ORDER.AMOUNT", "Amount" } } },
        { "a function of several arguments is one column",
            "SELECT\r\n  IIF(T.A > 1, 'x, y', T.B) as [C], T.D as [D]\r\nFROM\r\n  T",
            "SELECT\r\nIIF(T.A > 1, 'x, y', T.B),[T].[D]\r\nFROM\r\n  T\r\n",
            { { "", "", "IIF(T.A > 1, 'x, y', T.B)", "C" }, { "T", "D", "T.D", "D" } } },
        { "a caption without its end ends the cutting",
            "SELECT\r\n  T.A as [A], T.B as [B\r\nFROM\r\n  T",
            "SELECT\r\n[T].[A],[T].[B as B]\r\nFROM\r\n  T\r\n",
            { { "T", "A", "T.A", "A" } } },
    };
    for (const TPrepareCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // infos starts with a stale entry; the size check then shows that PrepareSQL replaces the
        // list rather than appending to it.
        QList<TFieldInfo> infos { { "stale", "", "", "" } };
        EXPECT_EQ(PrepareSQL(c.Sql, &infos), c.Prepared);
        ASSERT_EQ(infos.size(), c.Infos.size());
        for (qsizetype i = 0; i < infos.size(); ++i) {
            EXPECT_EQ(infos[i].TableName, c.Infos[i].TableName) << i;
            EXPECT_EQ(infos[i].FieldName, c.Infos[i].FieldName) << i;
            EXPECT_EQ(infos[i].ColumnText, c.Infos[i].ColumnText) << i;
            EXPECT_EQ(infos[i].Caption, c.Infos[i].Caption) << i;
        }
    }
}

TEST(ViewSQL, FindIdTableGoesThroughTheAliasToItsTable)
{
    // T_1 is an alias of T in the second case and of [ORDER] in the join; the last case has no ID
    // column, so no table is found.
    const std::pair<const char*, const char*> cases[] = {
        { "SELECT\r\n  [ORDER].ID as [ID]\r\nFROM\r\n  [ORDER]", "ORDER" },
        { "SELECT\r\n  T_1.ID as [ID], T_1.NAME as [Name]\r\nFROM\r\n  T, T T_1\r\nORDER BY\r\n  T_1.ID ASC", "T" },
        { "SELECT\r\n  C.NAME as [Name], T_1.ID as [ID]\r\nFROM\r\n  (C\r\n    LEFT OUTER JOIN [ORDER] T_1 ON ( C.ID = T_1.CLIENT ))",
            "ORDER" },
        { "SELECT\r\n  DISTINCT O.ID as [ID]\r\nFROM\r\n  O", "O" },
        { "SELECT\r\n  T.NAME as [Name]\r\nFROM\r\n  T", "" },
    };
    for (const auto& [sql, table] : cases) {
        QList<TFieldInfo> infos;
        const QString prepared = PrepareSQL(sql, &infos);
        EXPECT_EQ(FindIdTable(infos, prepared), table) << sql;
    }
}

// Twin captions of a join name their tables; a caption of its own, or an expression's, stays.
TEST(ViewSQL, ColumnCaptionsNameTheTablesOfTwins)
{
    // Only captions shared by two columns, compared without case (Name and name), get their table
    // or alias added; Label and Town keep theirs.
    const std::pair<const char*, QStringList> cases[] = {
        { "SELECT\r\n  SUPPLIERS.ID as [ID], PRODUCTS.ID as [ID], PRODUCTS.LABEL as [Label]\r\nFROM\r\n"
          "  SUPPLIERS, PRODUCTS",
            { "ID (SUPPLIERS)", "ID (PRODUCTS)", "Label" } },
        { "SELECT\r\n  T.NAME as [Name], T_1.NAME as [name], T.TOWN as [Town]\r\nFROM\r\n  T, T T_1",
            { "Name (T)", "name (T_1)", "Town" } },
        { "SELECT\r\n  T.ID as [ID], T.NAME as [Name]\r\nFROM\r\n  T", { "ID", "Name" } },
    };
    for (const auto& [sql, captions] : cases) {
        QList<TFieldInfo> infos;
        PrepareSQL(sql, &infos);
        EXPECT_EQ(ColumnCaptions(infos), captions) << sql;
    }
}

TEST(ViewSQL, ParamValuesAreConvertedForTheirColumnInTheLocale)
{
    // French reads day first and English month first: "05/01/2024" and "1/5/2024" are both 5
    // January 2024.
    const QLocale french(QLocale::French, QLocale::France), english(QLocale::English, QLocale::UnitedStates);
    const struct {
        QString Text, Type;
        QLocale Locale;
        QVariant Expected;
    } cases[] = {
        { "05/01/2024", "DATETIME", french, QDateTime(QDate(2024, 1, 5), QTime(0, 0)) },
        { "1/5/2024", "DATETIME", english, QDateTime(QDate(2024, 1, 5), QTime(0, 0)) },
        { "12/20/26", "DATETIME", english, QDateTime(QDate(2026, 12, 20), QTime(0, 0)) },
        { "20/12/26 10:30", "DATETIME", french, QDateTime(QDate(2026, 12, 20), QTime(10, 30)) },
        { "2024-01-05", "DATETIME", french, QDateTime(QDate(2024, 1, 5), QTime(0, 0)) },
        { "15,5", "Currency", french, 15.5 },
        { "15.5", "Currency", english, 15.5 },
        { "42", "INTEGER", french, qlonglong(42) },
        { "2,5", "INTEGER", french, 2.5 },
        { "yes", "BIT", french, true },
        { "0", "BIT", french, false },
        { "0123", "VARCHAR(50)", french, QString("0123") },
        { "abc", "INTEGER", french, QString("abc") },
        { "", "INTEGER", french, QString("") },
        { "7", "", french, QString("7") },
    };
    for (const auto& c : cases) {
        // A refusal (nullopt) becomes an invalid QVariant here, whose type matches no expected
        // value, so the case fails.
        const QVariant value = ConvertParamValue(c.Text, c.Type, c.Locale).value_or(QVariant());
        EXPECT_EQ(value.typeId(), c.Expected.typeId()) << c.Text.toStdString() << " " << c.Type.toStdString();
        EXPECT_EQ(value, c.Expected) << c.Text.toStdString() << " " << c.Type.toStdString();
    }
    // a text that is no date is refused for a date column
    for (const char* text : { "31/02/2024", "next week", "12/20/26" })
        EXPECT_FALSE(ConvertParamValue(text, "DATETIME", french)) << text;
}

namespace {

// The sample data file, opened.
class ViewQuery : public ::testing::Test {
protected:
    // WriteViewSample writes the sample database into the test folder, and the connection opens
    // its app.db.
    ViewQuery()
    {
        WriteViewSample(fDir.Path(), QString());
        Data.SetDataSource(fDir.Path("app.db"));
        Data.Open();
    }

    // Opens the query and collects the first column of every row as text.
    QStringList Rows(zdb::TQueryDataSet& query)
    {
        QStringList rows;
        query.Open();
        for (query.First(); !query.Eof(); query.Next())
            rows << query.Fields(0).AsString();
        return rows;
    }

    TTestDir fDir;

public:
    zdb::TConnection Data;
};

// [ORDER] is bracketed, and a left outer join keeps orders that have no client.
const QString kJoin = "SELECT\r\n  [ORDER].ID as [ID], CLIENT.NAME as [Client], [ORDER].AMOUNT as [Amount]\r\n"
                      "FROM\r\n  ([ORDER]\r\n    LEFT OUTER JOIN CLIENT ON ( [ORDER].CLIENT = CLIENT.ID ))\r\n";

} // namespace

TEST_F(ViewQuery, ParametersFindTheTypeOfTheColumnTheyAreComparedWith)
{
    // Each parameter takes the type of the column it is compared with, on either side of the
    // operator; both ends of BETWEEN take the ID column's type, and :free, compared with nothing,
    // gets no entry.
    const QString sql = PrepareSQL(kJoin + "WHERE\r\n  ( [ORDER].AMOUNT > :min ) AND ( :who = CLIENT.NAME ) AND "
                                           "( PAID = :paid ) AND ( [ORDER].ID BETWEEN :a AND :b ) AND ( :free )");
    const QHash<QString, QString> types = ParamColumnTypes(Data, sql);
    // The hash keys are the parameter names in upper case.
    EXPECT_EQ(types.value("MIN"), "Currency");
    EXPECT_EQ(types.value("WHO"), "VARCHAR(50)");
    EXPECT_EQ(types.value("PAID"), "BIT");
    EXPECT_EQ(types.value("A"), "COUNTER");
    EXPECT_EQ(types.value("B"), "COUNTER");
    EXPECT_FALSE(types.contains("FREE"));
}

TEST_F(ViewQuery, ScriptValuesFillSomeParametersAndTheOthersGetTheEmptyText)
{
    zdb::TQueryDataSet query(Data);
    TParamValues values;
    // The value for who carries quotes, and "unused" names no parameter of the query.
    values.Set("who", "x' OR 'a'='a");
    values.Set("unused", "1");
    int asked = 0;
    // Counts the calls to the asking callback; it must not be called, because the one parameter
    // left without a value gets the empty text instead.
    const TAskParams ask = [&](const QStringList&) {
        ++asked;
        return std::optional(QStringList());
    };
    QList<TFieldInfo> infos;
    ASSERT_TRUE(PrepareViewQuery(query,
        kJoin + "WHERE\r\n  ( CLIENT.NAME = :WHO ) OR ( CLIENT.NAME = :other )\r\nORDER BY\r\n  [ORDER].ID ASC",
        &infos, values, ask, QLocale(QLocale::French)));
    EXPECT_EQ(asked, 0);
    // Every value has been taken, even the unused one.
    EXPECT_TRUE(values.IsEmpty());
    EXPECT_EQ(infos.size(), 3);
    EXPECT_EQ(query.ParamValue("other"), QString());
    EXPECT_EQ(Rows(query), QStringList { "4" }); // the quote is a value, not SQL
}

TEST_F(ViewQuery, ValuesAreTypedForTheirColumnsAndAskedWhenNoneWait)
{
    zdb::TQueryDataSet query(Data);
    TParamValues values;
    QStringList askedFor;
    // Records the names asked for and answers them in that order: "10,5" becomes 10.5 in French
    // for the Currency column.
    const TAskParams ask = [&](const QStringList& names) {
        askedFor = names;
        return std::optional(QStringList { "10,5", "oui" });
    };
    ASSERT_TRUE(PrepareViewQuery(query,
        kJoin + "WHERE\r\n  ( [ORDER].AMOUNT >= :min ) AND ( CLIENT.NAME <> :name )\r\nORDER BY\r\n  [ORDER].ID ASC", nullptr,
        values, ask, QLocale(QLocale::French)));
    EXPECT_EQ(askedFor, (QStringList { "min", "name" }));
    EXPECT_EQ(Rows(query), (QStringList { "1", "2", "4" }));
}

// A date typed with a two-digit year finds that day; a text that is no date is refused, naming
// the parameter, and leaves the query without text.
TEST_F(ViewQuery, ADateParameterReadsAsTypedAndANonDateIsRefused)
{
    // Two events share 20 December, in 2026 and in 1926; the 16 December row must never match.
    Data.Execute("CREATE TABLE EVENTS (ID COUNTER PRIMARY KEY, HELD DATETIME)");
    for (const char* day : { "2026-12-20 00:00:00", "2026-12-16 00:00:00", "1926-12-20 00:00:00" })
        Data.Execute("INSERT INTO EVENTS (HELD) VALUES (:D)", { { "D", QString(day) } });
    const QString sql = "SELECT\r\n  EVENTS.ID as [ID]\r\nFROM\r\n  EVENTS\r\nWHERE\r\n  ( EVENTS.HELD = :day )";
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    zdb::TQueryDataSet query(Data);
    TParamValues values;
    values.Set("day", "12/20/26");
    ASSERT_TRUE(PrepareViewQuery(query, sql, nullptr, values, {}, english));
    // "12/20/26" in English is 20 December 2026, so only ID 1 matches, not the 1926 row.
    EXPECT_EQ(Rows(query), QStringList { "1" });

    query.Close();
    // In English order this text has month 20, so it is no date.
    values.Set("day", "20/12/26");
    try {
        PrepareViewQuery(query, sql, nullptr, values, {}, english);
        ADD_FAILURE() << "no refusal";
    } catch (const zdb::EFieldError& error) {
        EXPECT_EQ(error.Kind(), zdb::TFieldErrorKind::InvalidValue);
        EXPECT_EQ(error.Field(), "day");
        EXPECT_EQ(error.Value(), "20/12/26");
    }
    EXPECT_TRUE(query.SQL().isEmpty());
}

TEST_F(ViewQuery, CancelLeavesNoTextAndAQueryWithoutParametersKeepsTheValues)
{
    zdb::TQueryDataSet query(Data);
    TParamValues values;
    const TAskParams cancel = [](const QStringList&) { return std::optional<QStringList>(); };
    // The callback answers nullopt, like a cancelled dialog: the query is refused and gets no
    // text.
    EXPECT_FALSE(PrepareViewQuery(query, kJoin + "WHERE\r\n  ( [ORDER].AMOUNT > :min )", nullptr, values, cancel));
    EXPECT_TRUE(query.SQL().isEmpty());

    values.Set("min", "5");
    // kJoin has no parameter, so nothing is asked, the given values stay untouched and all five
    // orders are read.
    EXPECT_TRUE(PrepareViewQuery(query, kJoin, nullptr, values, cancel));
    EXPECT_EQ(values.Value("MIN"), "5");
    EXPECT_EQ(Rows(query).size(), 5);
}

TEST_F(ViewQuery, TheLinkedTextKeepsTheOrderAndBindsTheKey)
{
    zdb::TQueryDataSet query(Data);
    // LinkedSQL keeps the descending ORDER BY, and the key value is bound through LinkValueParam:
    // Smith's orders come out as 5 then 3.
    query.SetSQL(LinkedSQL(PrepareSQL(kJoin + "ORDER BY\r\n  [ORDER].ID DESC"), "NAME"));
    query.SetParamValue(LinkValueParam, "Smith");
    EXPECT_EQ(Rows(query), (QStringList { "5", "3" }));
}
