// The statistics of the runtime without a window: grouping fields, the counting query and its
// slices on a real application and data file.
#include "QStatData.h"
#include "QStatFixture.h"
#include "TDataSet.h"
#include "UQStatSort.h"

#include <gtest/gtest.h>

namespace {

// Repeats each values[i] counts[i] times, in order. For example, Repeat({A, B, C}, {3, 5, 1})
// gives A A A B B B B B C. counts needs at least as many entries as values.
QVariantList Repeat(const QVariantList& values, const QList<int>& counts)
{
    QVariantList all;
    for (int i = 0; i < values.size(); ++i)
        for (int n = 0; n < counts[i]; ++n)
            all << values[i];
    return all;
}

class QStatData : public ::testing::Test {
protected:
    // Reads the TOWN slices of CLIENTS with the given sort mode. Each call makes a new query
    // dataset on the fixture's data connection.
    QList<TStatSlice> Slices(int sortMode)
    {
        zdb::TQueryDataSet query(fApp.Data);
        return ReadSlices(query, { "CLIENTS", "TOWN", sortMode });
    }
    TQStatFixture fApp;
};

} // namespace

TEST_F(QStatData, SortModesOrderTheSlices)
{
    fApp.AddTowns(Repeat({ "A", "B", "C" }, { 3, 5, 1 }));
    // With A 3, B 5 and C 1, the expectations give the order for each mode: mode 1 is by count,
    // largest first; mode 2 is by count, smallest first; mode 3 is by label, descending; mode 4 is
    // by label, ascending.
    EXPECT_EQ(Slices(1), (QList<TStatSlice> { { "B", 5 }, { "A", 3 }, { "C", 1 } }));
    EXPECT_EQ(Slices(2), (QList<TStatSlice> { { "C", 1 }, { "A", 3 }, { "B", 5 } }));
    EXPECT_EQ(Slices(3), (QList<TStatSlice> { { "C", 1 }, { "B", 5 }, { "A", 3 } }));
    EXPECT_EQ(Slices(4), (QList<TStatSlice> { { "A", 3 }, { "B", 5 }, { "C", 1 } }));
    // Modes 0 and 7 set no particular order. The slices are sorted by label first, so only the
    // count for each label is compared.
    for (int unordered : { 0, 7 }) {
        QList<TStatSlice> slices = Slices(unordered);
        std::sort(slices.begin(), slices.end(), [](const TStatSlice& x, const TStatSlice& y) { return x.Label < y.Label; });
        EXPECT_EQ(slices, (QList<TStatSlice> { { "A", 3 }, { "B", 5 }, { "C", 1 } })) << unordered;
    }
}

TEST_F(QStatData, ValuesAreGroupedWithoutRegardToCaseButWithAccents)
{
    fApp.AddTowns({ "Paris", "PARIS", "Paris", QString::fromUtf8("Genève"), "Geneve", QString::fromUtf8("GENÈVE") });
    // The three Paris spellings make one group of 3. Genève and GENÈVE make a group of 2, and the
    // unaccented Geneve stays on its own with 1.
    const QList<TStatSlice> slices = Slices(1);
    ASSERT_EQ(slices.size(), 3);
    // The group's label is compared in lower case, because the test does not fix which spelling
    // labels it.
    EXPECT_EQ(slices[0].Label.toLower(), "paris");
    EXPECT_EQ(slices[0].Count, 3);
    EXPECT_EQ(slices[1].Label.toLower(), QString::fromUtf8("genève"));
    EXPECT_EQ(slices[1].Count, 2);
    EXPECT_EQ(slices[2], (TStatSlice { "Geneve", 1 }));
}

// A null and an empty text show alike: one slice, in its place in every order.
TEST_F(QStatData, NullsAndEmptyTextsMakeOneSliceWithAnEmptyLabel)
{
    // Three nulls give a single slice with an empty label.
    fApp.AddTowns({ QVariant(), QVariant(), QVariant() });
    EXPECT_EQ(Slices(4), (QList<TStatSlice> { { "", 3 } }));
    // The 3 nulls and these 2 empty texts make one empty slice of 5, ahead of Lyon's 4.
    fApp.AddTowns({ "Lyon", "Lyon", "Lyon", "Lyon", "", "" });
    EXPECT_EQ(Slices(1), (QList<TStatSlice> { { "", 5 }, { "Lyon", 4 } }));
    // In mode 2, Lyon comes first because it has fewer rows. In mode 3, Lyon comes first because
    // its label sorts after the empty one.
    EXPECT_EQ(Slices(2), (QList<TStatSlice> { { "Lyon", 4 }, { "", 5 } }));
    EXPECT_EQ(Slices(3), (QList<TStatSlice> { { "Lyon", 4 }, { "", 5 } }));
    EXPECT_EQ(Slices(4), (QList<TStatSlice> { { "", 5 }, { "Lyon", 4 } }));
}

TEST_F(QStatData, GroupingFieldsComeInTheirOrderAndAGoneOneCountsNothing)
{
    // A query with no grouping field gives an empty list.
    EXPECT_TRUE(StatFields(fApp.Design, fApp.QStatId).isEmpty());
    // STARS is added first but has order 1. TOWN, added later with order 0, must come out first.
    const int stars = fApp.AddGroupingField("STARS", 2, 1);
    const int town = fApp.AddGroupingField("TOWN", 4, 0);
    // Fields come by their order. TOWN carries the caption "Town", which the fixture sets on it.
    const QList<TStatField> fields = StatFields(fApp.Design, fApp.QStatId);
    ASSERT_EQ(fields.size(), 2);
    EXPECT_EQ(fields[0].Caption, "Town");
    EXPECT_EQ(fields[0].Id, town);
    EXPECT_EQ(fields[1].Id, stars);
    // The grouping field's id resolves to its table, its field name and its own sort mode.
    const std::optional<TStatFieldQuery> query = StatFieldQuery(fApp.Design, stars);
    ASSERT_TRUE(query);
    EXPECT_EQ(query->Table, "CLIENTS");
    EXPECT_EQ(query->Field, "STARS");
    EXPECT_EQ(query->SortMode, 2);
    // Only the two rows above exist, so stars + town + 1 is an id that no row has, and no query
    // comes back.
    EXPECT_FALSE(StatFieldQuery(fApp.Design, stars + town + 1));
}

TEST_F(QStatData, AMissingTableRaisesItsError)
{
    // The data is opened here because no row is added; in the other tests AddTowns opens it.
    fApp.OpenData();
    zdb::TQueryDataSet query(fApp.Data);
    // A table that does not exist fails in the database layer. A field name with a closing bracket
    // is refused with EZidoError instead.
    EXPECT_THROW(ReadSlices(query, { "GONE", "TOWN", 1 }), zdb::EDatabaseError);
    EXPECT_THROW(ReadSlices(query, { "CLIENTS", "NO]NAME", 1 }), EZidoError);
}
