/*
 * Kills a holder process at a chosen moment, then checks what the next open of the file finds. The
 * first test has the holder run statements on the fixture's database and then kills it. The next
 * open must roll back any unfinished transaction, remove the journal, and still accept writes
 * without leaving a journal. The second test kills a holder that keeps creating databases, and
 * checks that each file it leaves is a whole, empty database that passes an integrity check.
 */
#include "DbTestSupport.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

using namespace zdb;

namespace {

// Reads the first column of each row of sql from file, on a fresh exclusive connection of its own.
QStringList RowsOf(const QString& file, const QString& sql)
{
    TConnection db;
    db.SetDataSource(file);
    db.SetExclusive(true);
    db.Open();
    QStringList rows;
    TStatement s = db.Prepare(sql);
    while (s.Next())
        rows << s.Value(0).toString();
    return rows;
}

} // namespace

TEST(Crash, AKilledSessionIsRolledBackByTheNextOpenWhichLeavesNoJournal)
{
    struct TCase {
        const char* Mode;
        QStringList Statements;
        QStringList Rows;
    };
    // Each case must leave rows 1 and 2. The INSERT of 2 runs before BEGIN and commits, while
    // everything after BEGIN (an insert, an update to 9, a delete of all rows) dies uncommitted
    // with the holder.
    const TCase cases[] = {
        {"exclusive", {"INSERT INTO T VALUES (2)", "BEGIN", "INSERT INTO T VALUES (3)", "UPDATE T SET N = 9"}, {"1", "2"}},
        {"shared", {"INSERT INTO T VALUES (2)", "BEGIN", "DELETE FROM T", "INSERT INTO T VALUES (3)"}, {"1", "2"}},
        {"exclusive", {"INSERT INTO T VALUES (2)"}, {"1", "2"}},
    };
    for (const TCase& c : cases) {
        TDbFixture f("design.rivo");
        f.Run({"CREATE TABLE T (N INTEGER)", "INSERT INTO T VALUES (1)"});
        // Closed first so that the holder, in exclusive mode, can open the same file.
        f.Db->Close();
        const QString journal = f.File + "-journal";
        {
            THolder holder(f.File, c.Mode, c.Statements);
            holder.Kill();
        }
        if (c.Statements.contains("BEGIN")) {
            EXPECT_TRUE(QFile::exists(journal)) << c.Mode << ": the crash leaves a hot journal";
        }
        EXPECT_EQ(RowsOf(f.File, "SELECT N FROM T ORDER BY N"), c.Rows) << c.Mode;
        // The open inside RowsOf has rolled back the hot journal and removed it, so the database
        // is the only file left.
        EXPECT_EQ(QDir(f.Dir.Path()).entryList(QDir::Files), QStringList{"design.rivo"}) << c.Mode;

        f.Db->SetExclusive(true);
        f.Db->Open();
        f.Db->Execute("INSERT INTO T VALUES (4)");
        f.Db->Close();
        EXPECT_EQ(QDir(f.Dir.Path()).entryList(QDir::Files), QStringList{"design.rivo"}) << "no journal after a write";
    }
}

TEST(Crash, CreateDatabaseKilledAtAnyMomentLeavesNoFileOrAWholeOne)
{
    for (int delayMs : {0, 2, 5, 11, 23}) {
        TTestDir dir;
        {
            THolder creator(dir.Path(), "create");
            QThread::msleep(delayMs);
            creator.Kill();
        }
        for (const QString& name : QDir(dir.Path()).entryList(QDir::Files)) {
            ASSERT_TRUE(name.endsWith(".rivo")) << name.toStdString();
            TConnection db;
            db.SetDataSource(dir.Path(name));
            ASSERT_NO_THROW(db.Open()) << name.toStdString() << " is whole";
            EXPECT_TRUE(db.GetTableNames().isEmpty());
            EXPECT_EQ(db.Scalar("PRAGMA integrity_check").toString(), "ok");
        }
    }
}
