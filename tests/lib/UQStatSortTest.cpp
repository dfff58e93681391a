/*
 * Tests the query that counts rows per value of a field, with its order for each mode, and the
 * pairing of the editor's four sort commands with stored modes.
 */
#include "Errors.h"
#include "UQStatSort.h"

#include <gtest/gtest.h>

TEST(StatSort, TheCountingQueryOrdersForModesOneToFourOnly)
{
    const QString head = "SELECT [TOWN],count(*) AS VCOUNT\nFROM [CLIENTS]\nGROUP BY [TOWN]";
    const std::pair<int, const char*> cases[] = { { 0, "" }, { 1, "\nORDER BY 2 DESC" }, { 2, "\nORDER BY 2 ASC" },
        { 3, "\nORDER BY 1 DESC" }, { 4, "\nORDER BY 1 ASC" }, { 7, "" }, { -1, "" } };
    for (const auto& [mode, order] : cases)
        EXPECT_EQ(StatisticsSQL("CLIENTS", "TOWN", mode), head + order) << mode;
    // A bracket in the field name or an empty table name raises EZidoError.
    EXPECT_THROW(StatisticsSQL("CLIENTS", "A]B", 1), EZidoError);
    EXPECT_THROW(StatisticsSQL("", "TOWN", 1), EZidoError);
}

TEST(StatSort, TheEditorsCommandsPairWithTheStoredModes)
{
    // by count largest first, smallest first, by value A to Z, Z to A
    const int stored[] = { 1, 2, 4, 3 };
    for (int command = 0; command < 4; ++command) {
        EXPECT_EQ(StatSortStored(command), stored[command]);
        EXPECT_EQ(StatSortCommandOf(stored[command]), command);
    }
    // Stored values outside 1 to 4 fall back to command 0.
    for (int unknown : { 0, 5, -3 })
        EXPECT_EQ(StatSortCommandOf(unknown), 0) << unknown;
}
