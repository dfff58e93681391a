/*
 * Tests TRowCache, which holds rows of QVariant values by position in fixed-size pages that may be
 * only partly filled. Emplace returns the slot of a row so that its values can be written, and
 * Find and Contains look a row up. The tests cover eviction of the least recently used page,
 * invalidation of one position or of all positions from one on, and pinned pages. In every test
 * the first constructor argument is the number of values in a row (here 2) and the second the page
 * size.
 */
#include "TRowCache.h"

#include <gtest/gtest.h>

using zdb::TRowCache;

namespace {

// Fills both values of the row at pos, so a check can tell each row by its position.
void Put(TRowCache& cache, int pos)
{
    QVariant* row = cache.Emplace(pos);
    row[0] = pos;
    row[1] = QStringLiteral("r%1").arg(pos);
}

} // namespace

TEST(TRowCache, HoldsRowsByPositionInPartialPages)
{
    // Pages of 4 rows: positions 0 and 2 fall in page 0, 5 in page 1 and 9 in page 2, which gives
    // 3 pages. With a third argument of 0, no page was dropped here.
    TRowCache cache(2, 4, 0);
    for (int pos : { 0, 2, 5, 9 })
        Put(cache, pos);
    for (int pos = 0; pos < 12; ++pos) {
        const bool held = pos == 0 || pos == 2 || pos == 5 || pos == 9;
        ASSERT_EQ(cache.Contains(pos), held) << pos;
        const QVariant* row = cache.Find(pos);
        ASSERT_EQ(row != nullptr, held) << pos;
        if (row) {
            EXPECT_EQ(row[0].toInt(), pos);
            EXPECT_EQ(row[1].toString(), QStringLiteral("r%1").arg(pos));
        }
    }
    EXPECT_EQ(cache.PageCount(), 3);
    EXPECT_EQ(cache.Find(-1), nullptr);
}

TEST(TRowCache, EvictsTheLeastRecentlyUsedPage)
{
    // Pages of 2 rows, with at most 2 pages held.
    TRowCache cache(2, 2, 2);
    Put(cache, 0); // page 0
    Put(cache, 2); // page 1
    // Looking up position 0 makes page 0 the most recently used, so page 1 is dropped next.
    ASSERT_NE(cache.Find(1 - 1), nullptr); // page 0 used last
    Put(cache, 4); // page 2: page 1 goes
    EXPECT_TRUE(cache.Contains(0));
    EXPECT_FALSE(cache.Contains(2));
    EXPECT_TRUE(cache.Contains(4));
    EXPECT_EQ(cache.PageCount(), 2);
}

TEST(TRowCache, InvalidationAfterInsertOrRemoveKeepsEarlierRows)
{
    TRowCache cache(2, 4, 0);
    for (int pos = 0; pos < 10; ++pos)
        Put(cache, pos);
    // Position 4 shares a page with 5, but only positions from 5 on are dropped.
    cache.InvalidateFrom(5);
    for (int pos = 0; pos < 10; ++pos)
        EXPECT_EQ(cache.Contains(pos), pos < 5) << pos;
    cache.Invalidate(1);
    EXPECT_FALSE(cache.Contains(1));
    EXPECT_TRUE(cache.Contains(2));
    QVariant* again = cache.Emplace(1);
    // A slot filled again after invalidation holds no old value.
    EXPECT_TRUE(again[0].isNull()); // an invalidated slot starts empty
    cache.Clear();
    EXPECT_EQ(cache.PageCount(), 0);
}

TEST(TRowCache, APinnedPageOutlivesEvictionAndInvalidation)
{
    TRowCache cache(2, 2, 2);
    Put(cache, 0);
    // A pinned page stays through eviction and keeps its address, so a row pointer taken from it
    // still works.
    cache.Pin(0);
    const QVariant* current = cache.Find(0);
    for (int pos = 2; pos < 20; pos += 2)
        Put(cache, pos); // pages 1 to 9 come and go
    EXPECT_EQ(cache.Find(0), current);
    EXPECT_EQ(current[1].toString(), QString("r0"));
    // The pinned page counts toward the limit of 2, and the pages added in turn share the other
    // place.
    EXPECT_EQ(cache.PageCount(), 2);
    // Position 19 is pinned before it is filled.
    cache.Pin(19);
    Put(cache, 19);
    cache.InvalidateFrom(0); // the rows are gone, the pinned row's memory stays
    EXPECT_FALSE(cache.Contains(19));
    EXPECT_TRUE(cache.Find(18) == nullptr);
    QVariant* again = cache.Emplace(19);
    EXPECT_TRUE(again[0].isNull());
}
