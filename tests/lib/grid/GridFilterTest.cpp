/*
 * Drives the grid's filter functions against the sample table in a temporary data file. Choose and
 * ToggleFilterValue build one TColumnFilter per field in a map. Apply turns every filter into a
 * condition with BuildFilter, sets it on the open query, and lists each remaining row's first
 * column, so every expectation is a row order. Further tests cover refused typed values and
 * reading the distinct value lists with their groups. The English language file is loaded before
 * each test and unloaded after it.
 */
#include "DataSetFixture.h"

#include "Errors.h"
#include "TDataSet.h"
#include "UGridFilter.h"
#include "UGridSample.h"
#include "ULang.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace zgrid;

namespace {

// The sample with ties broken by ID, so that every order is certain.
const QString SampleByQty = QStringLiteral("SELECT\r\n  SAMPLE.ID, SAMPLE.NAME, SAMPLE.QTY, SAMPLE.ACTIVE\r\nFROM\r\n"
                                           "  SAMPLE\r\nWHERE\r\n  ( SAMPLE.QTY > 0 ) OR ( SAMPLE.ACTIVE = true )\r\n"
                                           "ORDER BY\r\n  SAMPLE.QTY DESC, SAMPLE.ID");

// The file is declared before the query, so its connection exists when the query is built from it.
// The filters are kept by field name, so Apply passes the columns in name order.
struct GridFilter : ::testing::Test {
    TDataFile file;
    zdb::TQueryDataSet query {file.Connection()};
    std::map<QString, TColumnFilter> filters;

    void SetUp() override
    {
        Language.SetFileName(StagePath("Langs/English.lng"));
        CreateSampleTable(file.Connection());
    }
    void TearDown() override { Language.SetFileName(QString()); }

    void Open(const QString& sql, const QVariantMap& params = {})
    {
        query.SetSQL(sql);
        for (auto it = params.begin(); it != params.end(); ++it)
            query.SetParamValue(it.key(), it.value());
        query.Open();
    }
    void Choose(const QString& field, int item, const QString& typed = QString())
    {
        const zdb::TField& f = query.FieldByName(field);
        // A fixed day is passed as today, so the relative date items always select the same rows.
        ChooseFilterItem(filters[field], f.FieldName(), f.Type(), item, typed, QDate(2026, 3, 15));
    }
    // Applies the filters as the grid does and lists the first column of the rows.
    QString Apply()
    {
        QList<TFilterColumn> columns;
        for (const auto& [name, filter] : filters)
            columns << TFilterColumn {name, FilterMenuOf(query.FieldByName(name).Kind()), &filter};
        const TFilterText text = BuildFilter(columns);
        query.SetFilter(text.Condition, text.Params);
        // An empty condition turns filtering off, so clearing every filter gives back the query's
        // own rows.
        query.SetFiltered(!text.Condition.isEmpty());
        QStringList ids;
        for (query.First(); !query.Eof(); query.Next())
            ids << query.Fields(0).AsString();
        return ids.join(',');
    }
};

} // namespace

TEST_F(GridFilter, EachMenuItemKeepsTheQuerysConditionAndOrder)
{
    Open(SampleByQty);
    const std::string base = "7,9,1,8,2,4,5,3,10"; // row 6 never: it fails both criteria of the query
    ASSERT_EQ(Apply().toStdString(), base);
    struct TCase {
        const char* Field;
        int Item;
        const char* Typed;
        const char* Ids;
    };
    // Typed text is matched literally. '%', '_', ']' and a quote are not wildcards or delimiters;
    // for example item 5 with "%" keeps only row 4, and with "_" keeps nothing. Item 2 with
    // "ALPHA" finds row 1, so text comparisons ignore case. The QTY items parse the typed text as
    // a number, such as "4.5".
    const TCase cases[] = {
        {"NAME", 0, "", "9,8"},
        {"NAME", 1, "", "7,1,2,4,5,3,10"},
        {"NAME", 2, "ALPHA", "1"},
        {"NAME", 2, "O'Brien", "3"},
        {"NAME", 2, "a]b", "5"},
        {"NAME", 3, "alpha", "7,8,2,4,5,3,10"},
        {"NAME", 4, "a", "1,2,5"},
        {"NAME", 5, "%", "4"},
        {"NAME", 5, "_", ""},
        {"NAME", 5, "]", "5"},
        {"NAME", 5, "a]", "5"},
        {"NAME", 5, "'", "3"},
        {"NAME", 5, "A", "7,1,2,5,10"},
        {"NAME", 6, "a", "7,1,2,10"},
        {"NAME", 4, "[a", ""},
        {"QTY", 0, "", ""},
        {"QTY", 1, "", base.c_str()},
        {"QTY", 2, "0", "3,10"},
        {"QTY", 3, "0", "7,9,1,8,2,4,5"},
        {"QTY", 4, "3", "4,5,3,10"},
        {"QTY", 5, "4.5", "7,9,1"},
    };
    for (const TCase& c : cases) {
        // Starting from no filters means each case tests one column and one item alone.
        filters.clear();
        Choose(c.Field, c.Item, c.Typed);
        EXPECT_EQ(Apply().toStdString(), c.Ids) << c.Field << ' ' << c.Item << ' ' << c.Typed;
    }
    filters.clear();
    EXPECT_EQ(Apply().toStdString(), base); // cleared: the query as it was
}

TEST_F(GridFilter, BooleanValuesValueListsAndTwoColumnsAtOnce)
{
    Open(SampleByQty);
    TColumnFilter& active = filters["ACTIVE"];
    // Selecting both boolean values keeps every row, and removing one keeps the rows with the
    // other.
    ToggleFilterValue(active, BooleanFilterValue(0), true);
    EXPECT_EQ(Apply(), "7,2,3,10");
    ToggleFilterValue(active, BooleanFilterValue(1), true);
    EXPECT_EQ(Apply(), "7,9,1,8,2,4,5,3,10");
    ToggleFilterValue(active, BooleanFilterValue(0), false);
    EXPECT_EQ(Apply(), "9,1,8,4,5");

    ToggleFilterValue(filters["NAME"], "Delta", true);
    ToggleFilterValue(filters["NAME"], "Alpha", true);
    // Filters on two columns must both hold, so Delta's row is dropped by the ACTIVE filter.
    EXPECT_EQ(Apply(), "1"); // Delta is active
    Choose("NAME", 5, "a"); // a condition wins over the column's values, and empties them
    EXPECT_TRUE(filters["NAME"].Values.isEmpty());
    EXPECT_EQ(Apply(), "1,5");
    ClearColumnFilter(filters["ACTIVE"]);
    EXPECT_EQ(Apply(), "7,1,2,5,10");
}

TEST_F(GridFilter, GroupedQueriesAndHostParametersKeepWorking)
{
    Open(QStringLiteral("SELECT\r\n  SAMPLE.ACTIVE, COUNT (SAMPLE.ID) as [Count]\r\nFROM\r\n  SAMPLE\r\nGROUP BY\r\n"
                        "  SAMPLE.ACTIVE\r\nORDER BY\r\n  SAMPLE.ACTIVE"));
    // The count column is filtered through its caption, and the condition applies to the grouped
    // value.
    Choose("Count", 5, "4"); // a column without a name of its own, by its caption
    EXPECT_EQ(Apply(), "False");
    query.Close();
    query.SetFiltered(false); // the grouped query's condition names its own column
    filters.clear();

    // The host's parameter stays a number across the reopening.
    Open(QStringLiteral("SELECT\r\n  SAMPLE.ID, SAMPLE.NAME\r\nFROM\r\n  SAMPLE\r\nWHERE\r\n  ( SAMPLE.QTY > :minQty )\r\n"
                        "ORDER BY\r\n  SAMPLE.QTY DESC"),
        {{"minQty", 2}});
    Choose("NAME", 5, "a");
    EXPECT_EQ(Apply(), "7,1,2");
}

TEST_F(GridFilter, DateItemsCompareWithMidnightOfTheirDay)
{
    file.Connection().Execute("CREATE TABLE EVENTS (ID COUNTER PRIMARY KEY, D DATETIME)");
    const QDate today(2026, 3, 15);
    for (const QVariant& d : {QVariant(QDateTime(today.addDays(-1), QTime(0, 0))), QVariant(QDateTime(today, QTime(0, 0))),
             QVariant(QDateTime(today.addDays(1), QTime(0, 0))), QVariant(QDateTime(today.addDays(5), QTime(0, 0))), QVariant()})
        file.Connection().Execute("INSERT INTO EVENTS (D) VALUES (:d)", {{"d", d}});
    Open("SELECT\r\n  EVENTS.ID, EVENTS.D\r\nFROM\r\n  EVENTS\r\nORDER BY\r\n  EVENTS.ID");
    const std::pair<int, const char*> cases[] = {{0, "5"}, {1, "1,2,3,4"}, {7, "3"}, {8, "2"}, {9, "1"}, {11, "3,4"}, {12, "1"}};
    for (const auto& [item, ids] : cases) {
        filters.clear();
        Choose("D", item);
        EXPECT_EQ(Apply().toStdString(), ids) << item;
    }
    filters.clear();
    Choose("D", 4, "2026-03-16");
    EXPECT_EQ(Apply(), "1,2");
    Choose("D", 6, "2026-03-16"); // no condition of its own: the last one holds
    EXPECT_EQ(filters["D"].Kind, 6);
    EXPECT_EQ(Apply(), "1,2");
}

TEST_F(GridFilter, AValueOfTheWrongTypeIsRefusedAndChangesNothing)
{
    Open(SampleByQty);
    // The failures below are checked against this filter, which keeps rows whose QTY exceeds 4.
    Choose("QTY", 5, "4");
    const TColumnFilter before = filters["QTY"];
    for (const char* typed : {"abc", "4,5,6"}) {
        try {
            Choose("QTY", 4, typed);
            ADD_FAILURE() << typed;
        } catch (const EZidoError& e) {
            // The message carries both the refused text and the field's name.
            EXPECT_TRUE(e.Message().contains(typed) && e.Message().contains("QTY")) << e.Message().toStdString();
        }
    }
    EXPECT_EQ(filters["QTY"].ConditionItem, before.ConditionItem);
    EXPECT_EQ(filters["QTY"].TypedValue, before.TypedValue);
    // The query still keeps only the rows above 4, so neither the refused values nor the empty one
    // replaced the filter.
    Choose("QTY", 4, ""); // an empty value changes nothing either
    EXPECT_EQ(Apply(), "7,9,1");
}

TEST_F(GridFilter, ValueListsReadTheQueryWithItsParameters)
{
    const auto captions = [](const QList<TValueItem>& items) {
        QStringList list;
        for (const TValueItem& item : items)
            list << item.Caption;
        return list.join('|');
    };
    // Values are distinct and sorted ignoring case, whatever the query's own ORDER BY; the empty
    // name sorts first. A query with parameters is read with them applied, as the DESC query below
    // shows.
    auto list = ReadValueList(file.Connection(), SampleByQty, {}, "NAME", zdb::TFieldKind::Text);
    EXPECT_EQ(captions(list.Items), "|50% off|a]b|Alpha|alpha beta|Delta|O'Brien|Omega");
    EXPECT_TRUE(list.Groups.isEmpty());
    list = ReadValueList(file.Connection(), "SELECT NAME FROM SAMPLE WHERE QTY > :minQty ORDER BY NAME DESC",
        {{"minQty", 4}}, "NAME", zdb::TFieldKind::Text);
    EXPECT_EQ(captions(list.Items), "Alpha|Delta");
}

TEST_F(GridFilter, LongValueListsComeInGroupsAndTheLastGroupIsWhole)
{
    file.Connection().Execute("CREATE TABLE VALS (V VARCHAR(20))");
    const auto fill = [&](int count, const std::function<QString(int)>& value) {
        file.Connection().Execute("DELETE FROM VALS");
        // The guard keeps each batch of inserts in one transaction, committed once at the end.
        zdb::TTransactionGuard transaction(file.Connection());
        for (int i = 0; i < count; ++i)
            file.Connection().Execute("INSERT INTO VALS (V) VALUES (:v)", {{"v", value(i)}});
        transaction.Commit();
    };
    const auto read = [&] { return ReadValueList(file.Connection(), "SELECT V FROM VALS", {}, "V", zdb::TFieldKind::Text); };

    // For example, thirty values starting with a, b or c give three groups captioned with the
    // upper-case letter, ten values each.
    fill(30, [](int i) { return QString(QChar('a' + i % 3)) + QString::number(i); });
    auto list = read();
    ASSERT_EQ(list.Groups.size(), 3);
    EXPECT_EQ(list.Groups[0].Caption, "A");
    EXPECT_EQ(list.Groups[2].Items.size(), 10);

    // 27 letters of three values each: 26 groups, the 26th with its three values.
    static const QString keys = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQ");
    fill(81, [](int i) { return keys[i / 3] + QString::number(i); });
    list = read();
    // Groups stop at MaxValueGroups, and the last group kept still holds all of its values rather
    // than being cut.
    ASSERT_EQ(list.Groups.size(), MaxValueGroups);
    EXPECT_EQ(list.Groups.back().Caption, "P");
    EXPECT_EQ(list.Groups.back().Items.size(), 3);

    fill(MaxDistinctValues, [](int i) { return QStringLiteral("v%1").arg(i, 4, 10, QChar('0')); });
    EXPECT_FALSE(read().Groups.isEmpty());
    fill(MaxDistinctValues + 1, [](int i) { return QStringLiteral("v%1").arg(i, 4, 10, QChar('0')); });
    // MaxDistinctValues values still give groups, while one more gives neither groups nor items.
    EXPECT_TRUE(read().Groups.isEmpty() && read().Items.isEmpty());
}
