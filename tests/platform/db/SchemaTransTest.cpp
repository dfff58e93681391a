/*
 * Tests schema transactions and the index and relation listings. BeginSchemaTrans is allowed only
 * outside any transaction and opens one in which table-rebuilding ALTERs may run. CommitTrans
 * checks foreign keys, throwing and rolling back on a broken one, and RollbackTrans undoes
 * rebuilds and data together. TFamily gives each test a parent P with a cascading child C.
 */
#include "DbTestSupport.h"

#include <gtest/gtest.h>

using namespace zdb;

namespace {

// A parent with a cascading child, both with rows.
struct TFamily : TDbFixture {
    TFamily()
    {
        // P's row gets ID 1 from the counter, and C's row points at it.
        Run({"CREATE TABLE P (ID COUNTER, A INTEGER, B INTEGER, PRIMARY KEY (ID))",
             "CREATE TABLE C (P_ID INTEGER, N INTEGER)",
             "ALTER TABLE C ADD CONSTRAINT C_P FOREIGN KEY (P_ID) REFERENCES P (ID) ON DELETE CASCADE",
             "INSERT INTO P (A, B) VALUES (1, 2)", "INSERT INTO C (P_ID, N) VALUES (1, 10)"});
    }
};

} // namespace

TEST(SchemaTransaction, RebuildsTablesWithoutCascadeAndEnforcesKeysAgainAfterwards)
{
    TFamily f;
    f.Db->BeginSchemaTrans();
    // C's constraint is dropped and re-added while P is rebuilt, yet C's row survives.
    f.Run({"ALTER TABLE P DROP COLUMN B", "ALTER TABLE C DROP CONSTRAINT C_P",
           "ALTER TABLE C ADD CONSTRAINT C_P2 FOREIGN KEY (P_ID) REFERENCES P (ID) ON DELETE CASCADE"});
    f.Db->CommitTrans();
    EXPECT_FALSE(f.Db->InTransaction());
    EXPECT_EQ(f.Rows("SELECT P_ID, N FROM C"), (QStringList{"1|10"}));
    EXPECT_EQ(f.Db->GetColumns("P").size(), 2);

    // P has no row 99: keys are enforced again after the commit.
    EXPECT_THROW(f.Run({"INSERT INTO C (P_ID, N) VALUES (99, 0)"}), EDatabaseError);
    f.Run({"DELETE FROM P"});
    EXPECT_TRUE(f.Rows("SELECT N FROM C").isEmpty());
}

TEST(SchemaTransaction, RollbackUndoesARebuild)
{
    TFamily f;
    f.Db->BeginSchemaTrans();
    f.Run({"ALTER TABLE P DROP COLUMN B", "UPDATE C SET N=11"});
    // The rebuild and the data change are both undone, and C_P is back.
    f.Db->RollbackTrans();
    EXPECT_EQ(f.Db->GetColumns("P").size(), 3);
    EXPECT_EQ(f.Rows("SELECT N FROM C"), (QStringList{"10"}));
    EXPECT_EQ(f.Db->GetRelations("C").value(0).Name, "C_P");
    EXPECT_THROW(f.Run({"INSERT INTO C (P_ID, N) VALUES (99, 0)"}), EDatabaseError);
}

TEST(SchemaTransaction, CommitRefusesABrokenKeyAndRollsBack)
{
    TFamily f;
    f.Db->BeginSchemaTrans();
    f.Run({"INSERT INTO C (P_ID, N) VALUES (99, 0)"});
    // C's new row 99 has no parent, so the commit throws, rolls back and ends the transaction.
    EXPECT_THROW(f.Db->CommitTrans(), EDatabaseError);
    EXPECT_FALSE(f.Db->InTransaction());
    EXPECT_EQ(f.Rows("SELECT N FROM C"), (QStringList{"10"}));
    EXPECT_THROW(f.Run({"INSERT INTO C (P_ID, N) VALUES (99, 0)"}), EDatabaseError);
}

TEST(SchemaTransaction, OnlyOutsideATransactionAndRebuildsOnlyInsideOne)
{
    TFamily f;
    f.Db->BeginTrans();
    EXPECT_THROW(f.Db->BeginSchemaTrans(), EDatabaseError);
    // A rebuilding ALTER is refused in a plain transaction, so P keeps all three columns.
    EXPECT_THROW(f.Run({"ALTER TABLE P DROP COLUMN B"}), EDatabaseError);
    f.Db->RollbackTrans();
    EXPECT_EQ(f.Db->GetColumns("P").size(), 3);
}

TEST(SchemaListing, IndexesAndRelationsByTheirJetNames)
{
    TFamily f;
    // Setting B to 1 matches A's only value, so the self-referencing P_C finds no orphan.
    f.Run({"UPDATE P SET B=1", "CREATE UNIQUE INDEX P_A ON P (A)", "CREATE INDEX P_B ON P (B)",
           "ALTER TABLE P ADD CONSTRAINT P_C FOREIGN KEY (B) REFERENCES P (A)"});
    QStringList indexes;
    // The table name is looked up without regard to case.
    for (const TIndexInfo& i : f.Db->GetIndexes("p"))
        indexes << QString("%1 %2 %3").arg(i.Name, i.Columns.join(','), i.Unique ? "unique" : "plain");
    indexes.sort();
    EXPECT_EQ(indexes, (QStringList{"P_A A unique", "P_B B plain"}));

    QStringList relations;
    for (const TRelationInfo& r : f.Db->GetRelations("C") + f.Db->GetRelations("P"))
        relations << QString("%1 %2 %3 %4 %5")
                         .arg(r.Name, r.Columns.join(','), r.RefTable, r.RefColumns.join(','),
                              r.CascadeDelete ? "cascade" : "restrict");
    // P_C has no ON DELETE, so it is listed as restrict.
    EXPECT_EQ(relations, (QStringList{"C_P P_ID P ID cascade", "P_C B P A restrict"}));
}
