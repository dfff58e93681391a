/*
 * Tests creating, compacting and backing up Jet database files through CreateMSAccessDatabase and
 * CompactMSAccessDatabase. Each test works in its own TTestDir: MakeData builds a file with freed
 * space for compaction to reclaim, Rows reopens a file on a fresh connection to count what it
 * holds, and ErrorText turns a thrown EZidoError into text so that failures compare by message.
 */
#include "Connection.h"
#include "TestSupport.h"
#include "UMSAccess.h"
#include "USimpleBase.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Returns the EZidoError message, or the text "no error" when f throws nothing; other exception
// types reach the test framework.
QString ErrorText(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EZidoError& e) {
        return e.Message();
    }
    return "no error";
}

QString MakeData(const TTestDir& dir, const QString& name)
{
    const QString file = dir.Path(name);
    CreateMSAccessDatabase(file);
    zdb::TConnection db;
    db.SetDataSource(file);
    db.Open();
    db.Execute("CREATE TABLE T (ID COUNTER, S MEMO, PRIMARY KEY (ID))");
    // 200 rows of 500 characters go in, then all but IDs 1 to 10 are deleted, so the file carries
    // freed space and exactly 10 rows for the compaction tests to check.
    for (int i = 0; i < 200; ++i)
        db.Execute("INSERT INTO T (S) VALUES (:s)", {{"s", QString(500, QChar(u'a' + i % 26))}});
    db.Execute("DELETE FROM T WHERE ID > 10");
    return file;
}

int Rows(const QString& file)
{
    zdb::TConnection db;
    db.SetDataSource(file);
    db.Open();
    return db.Scalar("SELECT count(*) FROM T").toInt();
}

} // namespace

TEST(MSAccess, CreateMakesAnEmptyDatabaseInJetForm)
{
    TTestDir dir;
    CreateMSAccessDatabase(dir.Path("new.db"));
    EXPECT_EQ(ReadDatabaseSignature(dir.Path("new.db")), "Standard Jet DB");
    zdb::TConnection db;
    db.SetDataSource(dir.Path("new.db"));
    db.Open();
    EXPECT_TRUE(db.GetTableNames().isEmpty());
    EXPECT_THROW(CreateMSAccessDatabase(dir.Path("new.db")), EZidoError);
    EXPECT_THROW(CreateMSAccessDatabase(dir.Path("none/new.db")), EZidoError);
}

TEST(MSAccess, CompactionWithAndWithoutBackup)
{
    TTestDir dir;
    const QString file = MakeData(dir, "Data.db");
    const qint64 before = QFile(file).size();
    // True keeps a backup beside the file with the .bak extension, Data.db giving Data.bak,
    // holding the same 10 rows in Jet form.
    CompactMSAccessDatabase(file, QString(), true, 3);
    EXPECT_LT(QFile(file).size(), before);
    EXPECT_EQ(Rows(file), 10);
    EXPECT_EQ(Rows(dir.Path("Data.bak")), 10);
    EXPECT_EQ(ReadDatabaseSignature(dir.Path("Data.bak")), "Standard Jet DB");
    EXPECT_EQ(ReadDatabaseSignature(file), "Standard Jet DB");

    // Compacting without a backup also removes the .bak left by the run before.
    CompactMSAccessDatabase(file, QString(), false, 3);
    EXPECT_FALSE(QFile::exists(dir.Path("Data.bak")));
    EXPECT_EQ(Rows(file), 10);
}

TEST(MSAccess, FailuresKeepTheData)
{
    TTestDir dir;
    const QString file = MakeData(dir, "Data.db");
    EXPECT_EQ(ErrorText([&] { CompactMSAccessDatabase(dir.Path("none.db"), QString(), true, 3); }),
              dir.Path("none.db") + " not found");
    EXPECT_NE(ErrorText([&] { CompactMSAccessDatabase(file, "secret", true, 3); }), "no error");
    {
        // While this connection holds the file, the backup cannot be created; the error names
        // Data.bak and the rows are all still there after it.
        zdb::TConnection open;
        open.SetDataSource(file);
        open.Open();
        EXPECT_EQ(ErrorText([&] { CompactMSAccessDatabase(file, QString(), true, 3); }),
            "Error creating the file : " + dir.Path("Data.bak"));
    }
    EXPECT_EQ(Rows(file), 10);

    // A file that the engine cannot read: the compaction fails and the original comes back.
    dir.WriteFile("Broken.db", "not a database at all");
    // Without a backup the error names the file itself, and its original bytes are put back.
    EXPECT_EQ(ErrorText([&] { CompactMSAccessDatabase(dir.Path("Broken.db"), QString(), false, 3); }),
        "Error creating the file : " + dir.Path("Broken.db"));
    QFile broken(dir.Path("Broken.db"));
    ASSERT_TRUE(broken.open(QIODevice::ReadOnly));
    EXPECT_EQ(broken.readAll(), "not a database at all");
    EXPECT_FALSE(QFile::exists(dir.Path("Broken.bak")));
}

TEST(MSAccess, CompactionReplacesWhatAKilledOneLeftAndKeepsTheBackupApart)
{
    TTestDir dir;
    const QString file = MakeData(dir, "Data.db");
    // A leftover copy under this hidden name must not stop the compaction and is gone once it
    // succeeds.
    dir.WriteFile(".Data.db.compact~", "a copy a killed compaction left");
    CompactMSAccessDatabase(file, QString(), true, 3);
    EXPECT_FALSE(QFile::exists(dir.Path(".Data.db.compact~")));
    {
        zdb::TConnection db;
        db.SetDataSource(file);
        db.Open();
        // Emptying the compacted file must leave the backup at 10 rows, which shows the two are
        // separate files.
        db.Execute("DELETE FROM T");
    }
    EXPECT_EQ(Rows(dir.Path("Data.bak")), 10) << "the backup is not the compacted file";
}

// A compaction tells how far it is, the copy then its check, and stops when asked, leaving the
// file as it was and nothing beside it.
TEST(MSAccess, CompactionTellsHowFarItIsAndStopsWhenAsked)
{
    TTestDir dir;
    const QString file = dir.Path("Data.db");
    CreateMSAccessDatabase(file);
    {
        zdb::TConnection db;
        db.SetDataSource(file);
        db.Open();
        db.Execute("CREATE TABLE T (ID COUNTER, S VARCHAR(255), PRIMARY KEY (ID))");
        db.BeginTrans();
        for (int i = 0; i < 5000; ++i)
            db.Execute("INSERT INTO T (S) VALUES (:s)", { { "s", QString(200, QChar(u'a' + i % 26)) } });
        db.CommitTrans();
        db.Execute("DELETE FROM T WHERE ID % 2 = 0");
    }
    QList<QPair<qint64, qint64>> told;
    // The callback gets done and total; returning true lets the compaction go on.
    CompactMSAccessDatabase(file, QString(), false, 3, [&](qint64 done, qint64 total) {
        told.append({ done, total });
        return true;
    });
    EXPECT_EQ(Rows(file), 2500);
    QList<QPair<qint64, qint64>> known;
    // Calls with total 0 are left out; the rest must share one total, never pass it and never go
    // back.
    for (const auto& step : told)
        if (step.second > 0)
            known.append(step);
    ASSERT_GT(known.size(), 2);
    for (qsizetype i = 0; i < known.size(); ++i) {
        EXPECT_EQ(known[i].second, known.first().second);
        EXPECT_LE(known[i].first, known[i].second);
        if (i > 0) {
            EXPECT_GE(known[i].first, known[i - 1].first);
        }
    }
    EXPECT_GT(known.last().first, known.last().second / 2) << "the check is told too";

    QFile data(file);
    ASSERT_TRUE(data.open(QIODevice::ReadOnly));
    const QByteArray before = data.readAll();
    data.close();
    int calls = 0;
    // Calls with total 0 pass; the first with a total sets calls to 1 and goes on, the second
    // reaches 2, returns false, and the compaction throws EAbort.
    EXPECT_THROW(CompactMSAccessDatabase(file, QString(), true, 3,
                     [&](qint64, qint64 total) { return total == 0 || ++calls < 2; }),
        EAbort);
    ASSERT_TRUE(data.open(QIODevice::ReadOnly));
    EXPECT_EQ(data.readAll(), before);
    // Hidden files included, only Data.db remains: neither backup nor temporary copy is left
    // behind.
    EXPECT_EQ(QDir(dir.Path()).entryList(QDir::Files | QDir::Hidden), QStringList { "Data.db" });
}
