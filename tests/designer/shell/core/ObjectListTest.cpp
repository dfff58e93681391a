/*
 * Tests the grouped list built from design objects: grouping by category, headers shown only when
 * there is more than one group, neighbours across and within groups, collapsing and selection, and
 * tile and report geometry. It also tests the order updates PlanMove plans for a move inside one
 * category. Obj fills just the fields these tests look at, and PrintTo makes gtest print a failing
 * TOrderUpdate readably.
 */
#include "DesignObjects.h"
#include "GroupedListModel.h"

#include <gtest/gtest.h>

namespace {

TDesignObject Obj(const QString& category, int order, int kind, int id, const QString& caption = "x")
{
    TDesignObject o;
    o.Category = category;
    o.Order = order;
    o.Kind = kind;
    o.Id = id;
    o.Caption = caption;
    return o;
}

} // namespace

// gtest calls a PrintTo overload for the type when it prints the values of a failed EXPECT_EQ.
void PrintTo(const TOrderUpdate& u, std::ostream* os)
{
    *os << "{kind " << u.Kind << ", id " << u.Id << ", order " << u.Order << "}";
}

TEST(ObjectList, OneCategoryIsOneGroupWithoutHeaders)
{
    const TGroupedListModel m = BuildObjectList({Obj("Stock", 1, otForm, 1), Obj("Stock", 2, otView, 1)});
    ASSERT_EQ(m.GroupCount(), 1);
    EXPECT_FALSE(m.ShowGroupHeaders());
    EXPECT_EQ(m.Group(0).Caption, "Stock");
    EXPECT_EQ(m.EntryCount(), 2);
}

TEST(ObjectList, EachChangeOfCategoryStartsAGroup)
{
    // Categories compare without regard to case, as the database orders them.
    const TGroupedListModel m = BuildObjectList({Obj("", 1, otForm, 1), Obj("Sales", 1, otForm, 2),
                                                 Obj("sales", 2, otReport, 7), Obj("Stock", 1, otView, 3)});
    // Three groups, not four: the empty category forms its own group captioned "", while Sales and
    // sales, adjacent, share one.
    ASSERT_EQ(m.GroupCount(), 3);
    EXPECT_TRUE(m.ShowGroupHeaders());
    EXPECT_EQ(m.Group(0).Caption, "");
    EXPECT_EQ(m.Group(1).Entries.size(), 2);
    // TEntryRef is {group, entry}: report 7 is the second entry of group 1.
    EXPECT_EQ(m.Find(otReport, 7), (TEntryRef{1, 1}));
    EXPECT_FALSE(m.Find(otView, 7).IsValid());

    const TObjectCounts counts = CountObjects({Obj("", 1, otForm, 1), Obj("", 1, otView, 1), Obj("", 1, otForm, 2)});
    EXPECT_EQ(counts.Forms, 2);
    EXPECT_EQ(counts.Views, 1);
}

TEST(ObjectList, NeighboursInTheListAndInTheGroup)
{
    const TGroupedListModel m
        = BuildObjectList({Obj("A", 1, otForm, 1), Obj("A", 2, otView, 2), Obj("B", 1, otForm, 3)});
    EXPECT_FALSE(m.Before({0, 0}).IsValid());
    // Stepping back from the first entry of group 1 lands on the last entry of group 0.
    EXPECT_EQ(m.Before({1, 0}), (TEntryRef{0, 1})); // across groups
    EXPECT_EQ(m.After({0, 1}), (TEntryRef{1, 0}));
    EXPECT_FALSE(m.After({1, 0}).IsValid());
    EXPECT_FALSE(m.AfterInGroup({0, 1}).IsValid());
    EXPECT_FALSE(m.BeforeInGroup({1, 0}).IsValid());
    EXPECT_EQ(m.AfterInGroup({0, 0}), (TEntryRef{0, 1}));
}

TEST(ObjectList, CollapsingHidesEntriesOnlyWhenHeadersShow)
{
    TGroupedListModel one = BuildObjectList({Obj("A", 1, otForm, 1), Obj("A", 2, otForm, 2)});
    one.Select({0, 1});
    one.SetAllExpanded(false);
    // A lone group shows no header, so collapsing it hides nothing and keeps the selection.
    EXPECT_TRUE(one.IsVisible({0, 1}));
    EXPECT_EQ(one.Selected(), (TEntryRef{0, 1}));

    TGroupedListModel two = BuildObjectList({Obj("A", 1, otForm, 1), Obj("B", 1, otForm, 2), Obj("C", 1, otForm, 3)});
    two.Select({1, 0});
    two.SetExpanded(1, false);
    // Collapsing the selected entry's group clears the selection, and selecting a hidden entry is
    // refused.
    EXPECT_FALSE(two.Selected().IsValid());
    two.Select({1, 0});
    EXPECT_FALSE(two.Selected().IsValid());
    // Group 1 is collapsed, so stepping from {0,0} skips it and lands on {2,0}, and back again.
    EXPECT_EQ(two.NextVisible({0, 0}, 1), (TEntryRef{2, 0}));
    EXPECT_EQ(two.NextVisible({2, 0}, -1), (TEntryRef{0, 0}));
    two.SetExpanded(0, false);
    EXPECT_EQ(two.FirstVisible(), (TEntryRef{2, 0}));
}

TEST(ObjectList, LayoutFlowsTilesAndHidesCollapsedGroups)
{
    TListMetrics m;
    m.Margin = 0;
    m.Spacing = 10;
    m.HeaderHeight = 20;
    m.Tile = QSize(100, 40);
    TGroupedListModel model = BuildObjectList(
        {Obj("A", 1, otForm, 1), Obj("A", 2, otForm, 2), Obj("A", 3, otForm, 3), Obj("B", 1, otForm, 4)});

    // 230 pixels hold two tiles of 100 with 10 between them.
    TListLayout l = LayoutGroupedList(model, TListStyle::Tile, 230, m);
    EXPECT_EQ(l.Headers[0], QRect(0, 0, 230, 20));
    EXPECT_EQ(l.Entries[0][0], QRect(0, 30, 100, 40));
    EXPECT_EQ(l.Entries[0][1], QRect(110, 30, 100, 40));
    EXPECT_EQ(l.Entries[0][2], QRect(0, 80, 100, 40));
    EXPECT_EQ(l.Headers[1].top(), 140);
    EXPECT_EQ(l.EntryAt(QPoint(115, 35)), (TEntryRef{0, 1}));
    EXPECT_EQ(l.HeaderAt(QPoint(5, 145)), 1);
    // x 105 falls in the spacing between 100 and 110, which belongs to no tile.
    EXPECT_FALSE(l.EntryAt(QPoint(105, 35)).IsValid()); // the gap between two tiles

    model.SetExpanded(0, false);
    l = LayoutGroupedList(model, TListStyle::Tile, 230, m);
    // A collapsed group's entries get null rectangles, and the next header moves up to 30, just 10
    // below the first header.
    EXPECT_TRUE(l.Entries[0][0].isNull());
    EXPECT_EQ(l.Headers[1].top(), 30);

    // Report rows span the width, one per line; one group shows no header.
    const TListLayout r = LayoutGroupedList(BuildObjectList({Obj("A", 1, otForm, 1), Obj("A", 2, otForm, 2)}),
                                            TListStyle::Report, 300, m);
    EXPECT_TRUE(r.Headers[0].isNull());
    // The second row starts one RowHeight down at x 0 and spans the full 300, with no header space
    // above the lone group.
    EXPECT_EQ(r.Entries[0][1], QRect(0, m.RowHeight, 300, m.RowHeight));
}

// index is the object's position in the category, step is -1 for up or +1 for down, and expected
// lists only the rows whose order changes, as {kind, id, new order}.
struct MoveCase {
    const char* name;
    QList<TDesignObject> category;
    int index;
    int step;
    QList<TOrderUpdate> expected;
};

TEST(ObjectList, PlanMoveTable)
{
    // In the fourth case, orders 3,3,4,9 are renumbered to 3,4,5,9, and then the form and the view
    // trade 3 and 4. The view ends at its old 3, so only the form (4) and the report (5) are
    // listed.
    const QList<MoveCase> cases = {
        {"distinct orders swap only the two rows",
         {Obj("A", 1, otForm, 10), Obj("A", 2, otView, 20), Obj("A", 5, otForm, 11)},
         1, -1,
         {{otForm, 10, 2}, {otView, 20, 1}}},
        {"down past a report",
         {Obj("A", 1, otForm, 10), Obj("A", 4, otReport, 3)},
         0, 1,
         {{otForm, 10, 4}, {otReport, 3, 1}}},
        {"equal orders across kinds are renumbered, then swapped",
         {Obj("A", 1, otForm, 1), Obj("A", 1, otView, 1), Obj("A", 1, otQStat, 1)},
         2, -1,
         {{otView, 1, 3}, {otQStat, 1, 2}}},
        {"renumbering raises only what does not exceed its predecessor",
         {Obj("A", 3, otForm, 1), Obj("A", 3, otView, 1), Obj("A", 4, otReport, 1), Obj("A", 9, otForm, 2)},
         0, 1,
         {{otForm, 1, 4}, {otReport, 1, 5}}}, // the view keeps 3, now first
        {"no neighbour above the first", {Obj("A", 1, otForm, 1), Obj("A", 2, otForm, 2)}, 0, -1, {}},
        {"no neighbour below the last", {Obj("A", 1, otForm, 1), Obj("A", 2, otForm, 2)}, 1, 1, {}},
    };
    // A failing case prints its name after the mismatch.
    for (const MoveCase& c : cases)
        EXPECT_EQ(PlanMove(c.category, c.index, c.step), c.expected) << c.name;
}
