/*
 * Tests the query model behind the visual builder, using TSampleQuery helpers on the sample fake
 * engine: window aliases and placement, link rules, the columns grid, the sort lists, criteria
 * rows and column validation. Most cases start from Query.New(), since the fixture's query carries
 * over between the steps of one test. The last test checks the hit test for a drawn link on its
 * own.
 */
#include "FakeEngine.h"
#include "LinkGeometry.h"
#include "ULang.h"

#include <gtest/gtest.h>

namespace {

class QueryModel : public ::testing::Test, public TSampleQuery {
protected:
    // One caption per window in window order; the alias shows in parentheses when it differs from
    // the table, as in T(T_1).
    QStringList Captions() const
    {
        QStringList captions;
        for (const TQueryTable& t : Query.Tables)
            captions << t.Caption();
        return captions;
    }
    // The validation texts are in the TSQLGrid section of the language file.
    QString Message(const char* key) const { return Language.SectionText("TSQLGrid", key); }
};

} // namespace

TEST_F(QueryModel, UniqueAliasNumbersWindowsOfOneTableAndNeverRepeatsAnAlias)
{
    const struct {
        QStringList drops;
        QStringList captions;
    } cases[] = {
        { { "T", "T", "T" }, { "T", "T(T_1)", "T(T_2)" } },
        { { "T2", "T2" }, { "T2", "T2(T2_1)" } },
        { { "S.X", "S.X" }, { "S.X(S)", "S.X(S_1)" } },
        // T_1 is held by the second window of T: the table T_1 gets the next free number.
        { { "T", "T", "T_1" }, { "T", "T(T_1)", "T_1(T_1_1)" } },
        { { "T_1", "T", "T" }, { "T_1", "T", "T(T_2)" } },
    };
    // Query.New() clears each case, so aliases are numbered from scratch.
    for (const auto& c : cases) {
        Query.New();
        for (const QString& table : c.drops)
            Query.DropTable(table, QPoint(0, 0));
        EXPECT_EQ(Captions(), c.captions) << c.drops.join(',').toStdString();
    }
}

TEST_F(QueryModel, DropCentresTheWindowOnXWithItsCaptionBarOnY)
{
    const int t = Query.DropTable("T_CLIENT", QPoint(300, 200));
    // The left edge is x minus 76 (153 wide) and the top is y minus 10: (300,200) gives (224,190).
    EXPECT_EQ(Query.Tables[t].Bounds, QRect(300 - 76, 200 - 10, 153, 160));
    EXPECT_EQ(Query.Tables[t].ItemText(1), "NAME (Text)");
    EXPECT_EQ(Query.AddTable("t_order", false), 1); // the list is searched without regard to case
    EXPECT_EQ(Query.Tables[1].TableName, "T_ORDER");
    // Without a point the window is placed as if dropped at (100,50).
    EXPECT_EQ(Query.Tables[1].Bounds.topLeft(), QPoint(100 - 76, 50 - 10));
    // An unknown table gives -1 and adds no window.
    EXPECT_EQ(Query.AddTable("NOPE", true), -1);
    EXPECT_EQ(Query.Tables.size(), 2);
}

// A window dropped onto others moves to the nearest free place; one dropped where there is
// room stays where it was dropped.
TEST_F(QueryModel, ANewWindowLandsClearOfTheOthers)
{
    const struct {
        const char* name;
        QList<QPoint> drops;
    } cases[] = {
        { "the same point", { { 300, 200 }, { 300, 200 }, { 300, 200 }, { 300, 200 } } },
        { "near the origin", { { 0, 0 }, { 10, 10 }, { 0, 0 } } },
        { "overlapping a little", { { 300, 200 }, { 400, 250 } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Query.New();
        for (const QPoint& at : c.drops)
            Query.DropTable("T_CLIENT", at);
        // The first window always stays where it was dropped.
        EXPECT_EQ(Query.Tables[0].Bounds.topLeft(), c.drops[0] - QPoint(76, 10));
        for (int i = 0; i < Query.Tables.size(); ++i)
            for (int j = i + 1; j < Query.Tables.size(); ++j)
                EXPECT_FALSE(Query.Tables[i].Bounds.intersects(Query.Tables[j].Bounds)) << i << " " << j;
        for (int i = 1; i < Query.Tables.size(); ++i) {
            EXPECT_GE(Query.Tables[i].Bounds.left(), 0);
            EXPECT_GE(Query.Tables[i].Bounds.top(), 0);
            // A moved window stays near the first: within 600 pixels measured along x plus y.
            EXPECT_LT(
                (Query.Tables[i].Bounds.topLeft() - Query.Tables[0].Bounds.topLeft()).manhattanLength(), 600);
        }
    }
    Query.New();
    Query.DropTable("T_CLIENT", QPoint(100, 60));
    Query.DropTable("T_ORDER", QPoint(500, 60)); // room there
    // (500,60) gives 424 and 50, the place it was dropped, since nothing is there.
    EXPECT_EQ(Query.Tables[1].Bounds.topLeft(), QPoint(500 - 76, 50));
}

TEST_F(QueryModel, LinkRules)
{
    const int o = Add("T_ORDER"), c = Add("T_CLIENT");
    // A link needs two windows, existing items and a known window.
    EXPECT_EQ(Query.AddLink("T_ORDER", 1, "T_ORDER", 2), -1); // within one window
    EXPECT_EQ(Query.AddLink("T_ORDER", 9, "T_CLIENT", 0), -1); // no such item
    EXPECT_EQ(Query.AddLink("T_ORDER", 0, "NOPE", 0), -1);
    const int first = Link(o, "CLIENT", c, "ID");
    ASSERT_EQ(first, 0);
    EXPECT_EQ(Link(o, "CLIENT", c, "ID"), -1); // the same items again
    EXPECT_EQ(Link(c, "ID", o, "CLIENT"), -1); // either direction
    EXPECT_TRUE(Query.ItemLinked("T_ORDER", Item(o, "CLIENT")));
    EXPECT_TRUE(Query.ItemLinked("T_CLIENT", Item(c, "ID")));
    EXPECT_FALSE(Query.ItemLinked("T_ORDER", Item(o, "ID")));

    // Sets operator 4 and join type 1 on the first link.
    Query.SetLinkParams(first, 4, 1);
    const int second = Link(o, "ID", c, "ID");
    // The join type belongs to the ordered pair of windows, so the new link takes it; the operator
    // starts at 0.
    EXPECT_EQ(Query.Links[second].JoinType, 1); // taken from the first link of the pair
    EXPECT_EQ(Query.Links[second].JoinOperator, 0);
    Query.SetLinkParams(second, 5, 2);
    // Changing the join on one link of the pair changes it on the other, while each keeps its own
    // operator.
    EXPECT_EQ(Query.Links[first].JoinType, 2);
    EXPECT_EQ(Query.Links[first].JoinOperator, 4);
    const int reverse = Link(c, "NAME", o, "NUM");
    EXPECT_EQ(Query.Links[reverse].JoinType, 0); // another direction is another pair
    // 6 is past the operators, as the document tests also refuse it.
    Query.SetLinkParams(reverse, 6, 0); // out of range: nothing changes
    EXPECT_EQ(Query.Links[reverse].JoinOperator, 0);
    // The hint shows operator 4 as <=.
    EXPECT_EQ(Query.LinkHint(first), "T_ORDER.CLIENT (Numeric) <= T_CLIENT.ID (Numeric)");

    Query.RemoveLink(first);
    EXPECT_FALSE(Query.ItemLinked("T_ORDER", Item(o, "CLIENT")));
    EXPECT_TRUE(Query.ItemLinked("T_CLIENT", Item(c, "ID"))); // still used by the second link
}

TEST_F(QueryModel, CloseTableTakesItsLinksColumnsAndSortEntries)
{
    const int o = Add("T_ORDER", { "NUM", "AMOUNT" });
    const int c = Add("T_CLIENT", { "NAME" });
    const int p = Add("T_PRODUCT");
    Link(o, "CLIENT", c, "ID");
    Link(p, "ID", o, "ID");
    Sort("T_ORDER", "NUM");
    EXPECT_FALSE(Query.HasCheckedItems(p));
    ASSERT_TRUE(Query.HasCheckedItems(o));

    // Both links touch T_ORDER, so both go along with its columns and sort entry.
    Query.CloseTable(o);
    EXPECT_EQ(Captions(), (QStringList { "T_CLIENT", "T_PRODUCT" }));
    EXPECT_TRUE(Query.Links.isEmpty());
    EXPECT_EQ(Query.ColumnsGrid.ColCount(), 2);
    EXPECT_EQ(Query.ColumnsGrid.Cell(1, TSQLGrid::rowField), "NAME (Text)");
    EXPECT_EQ(Query.SortSrc, QStringList { "T_CLIENT.NAME (Text)" });
    EXPECT_TRUE(Query.SortDest.isEmpty());

    Query.CloseTable(0);
    // Column count stays 2 for one empty column, as the grid keeps one column more than the
    // fields.
    EXPECT_TRUE(Query.ColumnsGrid.IsEmpty()); // the last column is emptied, not deleted
    EXPECT_EQ(Query.ColumnsGrid.ColCount(), 2);
}

TEST_F(QueryModel, CheckingAddsAColumnWithASafeCaption)
{
    const int c = Add("T_CLIENT", { "TOWN", "NAME" });
    const TSQLGrid& grid = Query.ColumnsGrid;
    // Columns follow the order of checking, TOWN then NAME, after column 0.
    ASSERT_EQ(grid.ColCount(), 3);
    EXPECT_EQ(grid.Cell(1, TSQLGrid::rowTable), "T_CLIENT");
    EXPECT_EQ(grid.Cell(1, TSQLGrid::rowField), "TOWN (Text)");
    EXPECT_EQ(grid.Cell(1, TSQLGrid::rowCaption), "Town (city) name");
    EXPECT_EQ(grid.Cell(1, TSQLGrid::rowShow), "Yes");
    EXPECT_EQ(Query.SortSrc, (QStringList { "T_CLIENT.TOWN (Text)", "T_CLIENT.NAME (Text)" }));
    Query.ItemCheck(c, Item(c, "TOWN"), false);
    EXPECT_EQ(grid.ColCount(), 2);
    EXPECT_EQ(grid.Cell(1, TSQLGrid::rowField), "NAME (Text)");
    EXPECT_EQ(Query.SortSrc, QStringList { "T_CLIENT.NAME (Text)" });
    Query.SetCaption(1, "a[b]");
    // Square brackets in a caption become parentheses.
    EXPECT_EQ(grid.Cell(1, TSQLGrid::rowCaption), "a(b)");
}

TEST_F(QueryModel, ShowingAndHidingKeepOneSortEntryPerField)
{
    Add("T_ORDER", { "NUM", "AMOUNT" });
    const int num = Col("T_ORDER", "NUM");
    Sort("T_ORDER", "NUM", true);
    Query.SetShown(num, false);
    EXPECT_EQ(Query.ColumnsGrid.Cell(num, TSQLGrid::rowShow), "");
    // Hiding a column takes its field out of the sort order.
    EXPECT_TRUE(Query.SortDest.isEmpty());
    Query.SetShown(num, true); // back among the sortable fields, not the sort order
    EXPECT_EQ(Query.SortSrc, (QStringList { "T_ORDER.AMOUNT (Currency)", "T_ORDER.NUM (Numeric)" }));
    EXPECT_TRUE(Query.SortDest.isEmpty());

    // A sorted column hidden by hand in a loaded grid and shown again is not listed twice.
    Sort("T_ORDER", "AMOUNT");
    const int amount = Col("T_ORDER", "AMOUNT");
    Query.ColumnsGrid.SetCell(amount, TSQLGrid::rowShow, QString());
    Query.SetShown(amount, true);
    // AMOUNT was already in the sort order, so showing it again does not put it back among the
    // sortable fields.
    EXPECT_EQ(Query.SortSrc, QStringList { "T_ORDER.NUM (Numeric)" });
    EXPECT_EQ(Query.SortDest.size(), 1);
    // Any non-empty mark counts, whatever language wrote it.
    Query.ColumnsGrid.SetCell(amount, TSQLGrid::rowShow, "Oui");
    EXPECT_TRUE(Query.ColumnsGrid.IsShown(amount));
}

TEST_F(QueryModel, SortListCommands)
{
    Add("T_CLIENT", { "ID", "NAME", "TOWN" });
    // The entries are added in source order, ID before TOWN, whatever order the indexes come in,
    // each as ASC.
    Query.SortAdd({ 2, 0 });
    ASSERT_EQ(Query.SortDest.size(), 2);
    EXPECT_EQ(Query.SortDest[0], (TSortEntry { "T_CLIENT.ID (Numeric)", "ASC" }));
    EXPECT_EQ(Query.SortDest[1].Caption, "T_CLIENT.TOWN (Text)");
    EXPECT_EQ(Query.SortSrc, QStringList { "T_CLIENT.NAME (Text)" });
    Query.SetSortOrder(1, true);
    // Moves the entry at 1, now DESC, to the front.
    Query.SortMove(1, 0);
    EXPECT_EQ(Query.SortDest[0], (TSortEntry { "T_CLIENT.TOWN (Text)", "DESC" }));
    Query.SortRemove(0);
    // A removed entry goes back at the end of the sortable fields.
    EXPECT_EQ(Query.SortSrc, (QStringList { "T_CLIENT.NAME (Text)", "T_CLIENT.TOWN (Text)" }));
}

TEST_F(QueryModel, CriteriaRowsAndTheirLabels)
{
    Query.DeleteCriterion(); // one row only: emptied, not deleted
    EXPECT_EQ(Query.Criteria, QStringList { "" });
    Query.SetCriterion(0, "a");
    Query.AddCriterion();
    Query.SetCriterion(1, "b");
    Query.AddCriterion();
    Query.SetCriterion(2, "c");
    // Removes the last row, "c".
    Query.DeleteCriterion();
    EXPECT_EQ(Query.Criteria, (QStringList { "a", "b" }));
    Query.MoveCriterion(0, 1);
    EXPECT_EQ(Query.Criteria, (QStringList { "b", "a" }));
    Query.ClearCriterion(0);
    EXPECT_EQ(Query.Criteria, (QStringList { "", "a" }));
    Query.ClearCriterion(1);
    EXPECT_EQ(Query.Criteria, QStringList { "" });

    const struct {
        int type;
        const char *first, *other;
    } labels[] = { { 0, "", "AND" }, { 1, "", "OR" }, { 2, "NOT", "OR" }, { 3, "NOT", "AND" } };
    for (const auto& l : labels) {
        Query.CriteriaType = l.type;
        EXPECT_EQ(Query.ConnectorLabel(0), l.first);
        EXPECT_EQ(Query.ConnectorLabel(1), l.other);
    }
}

TEST_F(QueryModel, NewForgetsEverything)
{
    const int o = Add("T_ORDER", { "NUM" });
    Link(o, "CLIENT", Add("T_CLIENT"), "ID");
    Query.SetCriterion(0, "x");
    Query.AddCriterion();
    Query.RemoveDuplicates = true;
    Query.CriteriaType = 2;
    Sort("T_ORDER", "NUM");
    Query.New();
    EXPECT_TRUE(Query.Tables.isEmpty() && Query.Links.isEmpty() && Query.SortSrc.isEmpty() && Query.SortDest.isEmpty());
    EXPECT_TRUE(Query.ColumnsGrid.IsEmpty());
    EXPECT_EQ(Query.Criteria, QStringList { "" });
    EXPECT_FALSE(Query.RemoveDuplicates);
    EXPECT_EQ(Query.CriteriaType, 0);
}

TEST_F(QueryModel, ValidateColumns)
{
    enum { Shown = 1, Hidden = 2 };
    const struct {
        const char* what;
        QList<std::tuple<const char*, int, const char*, bool>> columns; // field, shown, function, grouped
        const char* error;
    } cases[] = {
        { "no column", {}, "msgOneFieldTableIsRequired" },
        { "all hidden", { { "NUM", Hidden, "", false } }, "msgOneFieldTableIsRequired" },
        { "count beside a plain column", { { "NUM", Shown, "COUNT", false }, { "CLIENT", Shown, "", false } }, "msgFuncError" },
        { "count beside a grouped column", { { "NUM", Shown, "COUNT", false }, { "CLIENT", Shown, "", true } }, nullptr },
        { "function and group on one", { { "NUM", Shown, "SUM", true } }, "msgFuncError" },
        { "sum on text", { { "NAME", Shown, "SUM", false } }, "msgFuncTypeError" },
        { "count on text", { { "NAME", Shown, "COUNT", false } }, nullptr },
        { "sum on currency and numeric", { { "AMOUNT", Shown, "SUM", false }, { "NUM", Shown, "MAX", false } }, nullptr },
        { "hidden avg on text", { { "NUM", Shown, "", false }, { "NAME", Hidden, "AVG", false } }, "msgFuncTypeError" },
    };
    for (const auto& c : cases) {
        Query.New();
        // Each case starts with T_ORDER and T_CLIENT windows; a field is looked for in T_ORDER
        // first, then T_CLIENT.
        const int o = Add("T_ORDER");
        const int cl = Add("T_CLIENT");
        for (const auto& [field, shown, function, grouped] : c.columns) {
            const int t = Item(o, field) >= 0 ? o : cl;
            Query.ItemCheck(t, Item(t, field), true);
            const int col = Col(Query.Tables[t].Alias, field);
            Query.SetShown(col, shown == Shown);
            Query.SetFunction(col, int(std::find(AggregateNames.begin(), AggregateNames.end(), std::string_view(function))
                - AggregateNames.begin()));
            Query.SetGrouped(col, grouped);
        }
        // Rules shown: one shown column at least; an aggregate beside an ungrouped plain column,
        // or a function and group on one column, fail; SUM or AVG on text fails even when hidden,
        // COUNT on text does not.
        const bool valid = Query.ColumnsGrid.Validate();
        EXPECT_EQ(valid, c.error == nullptr) << c.what;
        EXPECT_EQ(Query.ColumnsGrid.ErrorText, c.error ? Message(c.error) : QString()) << c.what;
    }
}

TEST(LinkGeometry, ALinkIsHitWithinSixPixelsOfItsMiddleSegment)
{
    const struct {
        QPoint a, b, at;
        bool hit;
    } cases[] = {
        { { 100, 50 }, { 300, 150 }, { 200, 100 }, true },
        { { 100, 50 }, { 300, 150 }, { 200, 106 }, true },  // 6 down: about 5.4 from the line
        { { 100, 50 }, { 300, 150 }, { 200, 114 }, false }, // about 12.5 from it
        { { 100, 50 }, { 300, 150 }, { 94, 44 }, true },    // the bounds, 6 beyond the end
        { { 100, 50 }, { 300, 150 }, { 93, 47 }, false },   // left of them
        { { 100, 80 }, { 300, 80 }, { 250, 86 }, true },
        { { 100, 80 }, { 300, 80 }, { 250, 87 }, false },
        { { 200, 20 }, { 200, 90 }, { 194, 60 }, true },
        { { 200, 20 }, { 200, 90 }, { 200, 97 }, false },
    };
    // From (100,50) to (300,150) the line passes (200,100), so (200,106) is 6 divided by √1.25,
    // about 5.4, from it: a hit.
    for (const auto& c : cases)
        EXPECT_EQ(LinkSegmentHit(c.a, c.b, c.at), c.hit) << c.at.x() << "," << c.at.y();
}
