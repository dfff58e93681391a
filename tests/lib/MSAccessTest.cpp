#include "Connection.h"
#include "TestSupport.h"
#include "UMSAccess.h"
#include "USimpleBase.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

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
    CompactMSAccessDatabase(file, QString(), true, 3);
    EXPECT_LT(QFile(file).size(), before);
    EXPECT_EQ(Rows(file), 10);
    EXPECT_EQ(Rows(dir.Path("Data.bak")), 10);
    EXPECT_EQ(ReadDatabaseSignature(dir.Path("Data.bak")), "Standard Jet DB");
    EXPECT_EQ(ReadDatabaseSignature(file), "Standard Jet DB");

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
        zdb::TConnection open;
        open.SetDataSource(file);
        open.Open();
        EXPECT_EQ(ErrorText([&] { CompactMSAccessDatabase(file, QString(), true, 3); }),
            "Error creating the file : " + dir.Path("Data.bak"));
    }
    EXPECT_EQ(Rows(file), 10);

    // A file that the engine cannot read: the compaction fails and the original comes back.
    dir.WriteFile("Broken.db", "not a database at all");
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
    dir.WriteFile(".Data.db.compact~", "a copy a killed compaction left");
    CompactMSAccessDatabase(file, QString(), true, 3);
    EXPECT_FALSE(QFile::exists(dir.Path(".Data.db.compact~")));
    {
        zdb::TConnection db;
        db.SetDataSource(file);
        db.Open();
        db.Execute("DELETE FROM T");
    }
    EXPECT_EQ(Rows(dir.Path("Data.bak")), 10) << "the backup is not the compacted file";
}
