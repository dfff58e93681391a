/*
 * Tests cursor navigation of a table data set over 600 client rows, more than one page of the
 * cursor. The tests cover walking, jumps and their bounds, bookmarks, Locate and Lookup, and sort
 * and filter kept across Close and Open. They also cover Refresh after changes made straight to
 * the table, and an empty table. Each row's name is C followed by its four-digit ID, so expected
 * names follow from record numbers.
 */
#include "DataSetFixture.h"

#include <gtest/gtest.h>

using namespace zdb;

namespace {

struct Navigation : ::testing::Test {
    TDataFile file;
    TTableDataSet clients { file.Connection() };

    void SetUp() override
    {
        file.CreateClients(600); // more rows than a page of the cursor
        clients.SetTableName("CLIENTS");
        clients.Open();
    }
    // Reads the current record, so it shows where the last call left the cursor.
    QString Name() const { return clients.FieldByName("NAME").AsString(); }
};

} // namespace

TEST_F(Navigation, WalksEveryRowInOrderAcrossPages)
{
    EXPECT_TRUE(clients.Bof());
    EXPECT_EQ(clients.RecNo(), 1);
    int n = 0;
    for (clients.First(); !clients.Eof(); clients.Next()) {
        ++n;
        // ASSERT stops at the first wrong row rather than reporting up to 600 failures.
        ASSERT_EQ(clients.RecNo(), n);
        ASSERT_EQ(Name(), QStringLiteral("C%1").arg(n, 4, 10, QChar('0')));
    }
    EXPECT_EQ(n, 600);
    EXPECT_EQ(clients.RecNo(), 600); // Eof stays on the last record
    EXPECT_EQ(clients.RecordCount(), 600);
}

TEST_F(Navigation, JumpsAndBounds)
{
    EXPECT_EQ(clients.RecordCount(), 600); // counted before the rows are read
    clients.Last();
    EXPECT_TRUE(clients.Eof());
    EXPECT_EQ(Name(), QString("C0600"));
    clients.Prior();
    EXPECT_EQ(clients.RecNo(), 599);
    // From record 599 the move stops at record 1, so it returns the 598 steps actually taken
    // rather than the -1000 asked for.
    EXPECT_EQ(clients.MoveBy(-1000), -598);
    EXPECT_TRUE(clients.Bof());
    EXPECT_EQ(clients.MoveBy(450), 450);
    EXPECT_EQ(Name(), QString("C0451"));
    // From record 451, only 149 steps remain to record 600.
    EXPECT_EQ(clients.MoveBy(1000), 149);
    EXPECT_TRUE(clients.Eof());
    clients.SetRecNo(300);
    EXPECT_EQ(Name(), QString("C0300"));
    EXPECT_FALSE(clients.Bof() || clients.Eof());
}

TEST_F(Navigation, BookmarksAndLocate)
{
    clients.SetRecNo(523);
    const TBookmark mark = clients.Bookmark();
    clients.First();
    clients.GotoBookmark(mark);
    EXPECT_EQ(Name(), QString("C0523"));

    EXPECT_TRUE(clients.Locate({ "NAME" }, { "c0377" }, { .CaseInsensitive = true }));
    EXPECT_EQ(clients.RecNo(), 377);
    // Without CaseInsensitive the lowercase key finds nothing, and the cursor does not move.
    EXPECT_FALSE(clients.Locate({ "NAME" }, { "c0377" }));
    EXPECT_EQ(clients.RecNo(), 377); // not found: stays
    EXPECT_TRUE(clients.Locate({ "CITY", "AGE" }, { "Lyon", "4" })); // values convert to the field
    EXPECT_EQ(Name(), QString("C0004"));
    // A partial key matches on the prefix; C0590 is the first name in table order that starts with
    // C059.
    EXPECT_TRUE(clients.Locate({ "NAME" }, { "C059" }, { .PartialKey = true }));
    EXPECT_EQ(Name(), QString("C0590"));
    // A value that cannot convert to the field's kind gives false rather than an exception.
    EXPECT_FALSE(clients.Locate({ "AGE" }, { "not a number" }));
    EXPECT_EQ(clients.Lookup({ "ID" }, { 12 }, "NAME"), QVariant("C0012"));
    EXPECT_EQ(Name(), QString("C0590")); // a lookup does not move
}

TEST_F(Navigation, SortAndFilterSurviveAReopen)
{
    clients.SetRecNo(7);
    clients.SetSort("[AGE] DESC, NAME");
    EXPECT_EQ(Name(), QString("C0007")); // the current record stays
    clients.First();
    // Sorted by AGE descending, the first row has the highest age, 89.
    EXPECT_EQ(clients.FieldByName("AGE").AsInteger(), 89);
    EXPECT_EQ(Name(), QString("C0089"));
    // The filter takes a named parameter bound from the map, and it applies only once SetFiltered
    // is true.
    clients.SetFilter("[CITY] = :city AND AGE < 10", { { "city", "Paris" } });
    clients.SetFiltered(true);
    EXPECT_EQ(clients.RecordCount(), 18);
    clients.Close();
    // After the reopen, sort and filter still apply: the first row is in Paris, with the highest
    // age under 10.
    clients.Open();
    EXPECT_EQ(clients.RecordCount(), 18);
    EXPECT_EQ(clients.FieldByName("CITY").AsString(), QString("Paris"));
    EXPECT_EQ(clients.FieldByName("AGE").AsInteger(), 9);
    clients.SetFiltered(false);
    EXPECT_EQ(clients.RecordCount(), 600);
    EXPECT_ANY_THROW(clients.SetSort("AGE; DROP TABLE CLIENTS"));
    // A rejected sort text leaves the previous sort in place.
    EXPECT_EQ(clients.Sort(), QString("[AGE] DESC, NAME"));
}

TEST_F(Navigation, RefreshKeepsTheRecordWhenItStillExists)
{
    clients.SetRecNo(400);
    file.Connection().Execute("DELETE FROM CLIENTS WHERE ID < 11");
    file.Connection().Execute("UPDATE CLIENTS SET CITY = 'Brest' WHERE ID = 400");
    clients.Refresh();
    EXPECT_EQ(Name(), QString("C0400"));
    // The ten rows with IDs 1 to 10 are gone, so record 400 now sits at position 390.
    EXPECT_EQ(clients.RecNo(), 390);
    EXPECT_EQ(clients.FieldByName("CITY").AsString(), QString("Brest"));
    file.Connection().Execute("DELETE FROM CLIENTS WHERE ID = 400");
    clients.Refresh();
    EXPECT_EQ(clients.RecNo(), 390); // gone: the same place
    // The row after the deleted one takes its position, hence C0401.
    EXPECT_EQ(Name(), QString("C0401"));
}

TEST_F(Navigation, EmptyTable)
{
    file.Connection().Execute("DELETE FROM CLIENTS");
    clients.Refresh();
    EXPECT_TRUE(clients.IsEmpty());
    EXPECT_TRUE(clients.Bof() && clients.Eof());
    EXPECT_EQ(clients.RecNo(), 0);
    EXPECT_EQ(clients.RecordCount(), 0);
    // Moving on an empty table does not throw; only Delete does.
    clients.Next();
    clients.Last();
    EXPECT_TRUE(clients.FieldByName("NAME").IsNull());
    EXPECT_ANY_THROW(clients.Delete());
}
