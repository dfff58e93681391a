/*
 * Exercises the backup, restore and compaction commands of TDataMaintenance on a real data file in
 * a test folder. The fixture writes a language file in which every message starts with its own
 * key, so Outcome can reduce any raised error to that key. Each test starts from a design database
 * with one CLIENTS form and a data file holding three committed rows. It then checks the outcome
 * key, whether the data connection is still open, the rows on each side and the exact files left
 * in the folder.
 */
#include "ApplicationFixture.h"
#include "Connection.h"
#include "DataMaintenance.h"
#include "TestSupport.h"
#include "UJetConnection.h"
#include "ULang.h"
#include "USimpleBase.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

// The keys the commands may raise; each one gets a text in test.lng whose first word is the key
// itself.
const char* const kKeys[] = { "msgBackupFileBusy", "msgBackupError", "msgBackupSameFile", "msgRestoreFileBusy",
    "msgRestoreError", "msgRestoreSameFile", "msgRestoreNotValid" };

// An application with one form, CLIENTS, and its data file open as the runtime holds it.
class DataMaintenance : public ::testing::Test {
protected:
    DataMaintenance()
    {
        QByteArray texts = "[frmMain]\n";
        // For "msgBackupError" this writes "msgBackupError=msgBackupError %1", so the message
        // begins with the key whatever path fills %1.
        for (const char* key : kKeys)
            texts += QByteArray(key) + '=' + key + " %1\n";
        fDir.WriteFile("test.lng", texts);
        Language.SetFileName(fDir.Path("test.lng"));
        WriteApplicationDatabase(fDir.Path("app.res"), { { "CLIENTS", { { "NAME", 1 } } } });
        fDesign.SetDataSource(fDir.Path("app.res"));
        InstallJetFileHandlers(fDesign, {});
        fDesign.Open();
        // The data file is created empty and its table is made by hand, so the rows are exactly
        // known: Ann, Bob and Chloé with IDs in insertion order.
        zdb::TConnection::CreateDatabase(Data());
        fData.SetDataSource(Data());
        InstallJetFileHandlers(fData, {});
        fData.Open();
        fData.Execute("CREATE TABLE CLIENTS (ID COUNTER, NAME VARCHAR(50), PRIMARY KEY (ID))");
        for (const char* name : { "Ann", "Bob", "Chloé" })
            AddClient(name);
    }
    // Clears the global language file so later tests do not resolve messages through this
    // fixture's texts.
    ~DataMaintenance() override { Language.SetFileName(QString()); }

    QString Data() const { return fDir.Path("app.db"); }
    // The name is bound to :n rather than spliced into the SQL, so a text such as "Chloé" goes in
    // as a value.
    void AddClient(const QString& name) { fData.Execute("INSERT INTO CLIENTS (NAME) VALUES (:n)", { { "n", name } }); }
    static QStringList Clients(zdb::TConnection& db)
    {
        QStringList names;
        zdb::TStatement rows = db.Prepare("SELECT NAME FROM CLIENTS ORDER BY ID");
        while (rows.Next())
            names << rows.Text(0);
        return names;
    }
    // Opens a connection of its own, so a backup or the data file can be read without going
    // through fData.
    static QStringList ClientsOf(const QString& file)
    {
        zdb::TConnection db;
        db.SetDataSource(file);
        db.Open();
        return Clients(db);
    }
    // The key of the message a command raised, or "done".
    QString Outcome(const std::function<void()>& command) const
    {
        try {
            command();
        } catch (const EZidoError& e) {
            // With the fixture's texts, an error reading "msgBackupSameFile /tmp/x/app.db" yields
            // "msgBackupSameFile"; a text with no space is returned whole.
            return e.Message().section(' ', 0, 0);
        }
        return "done";
    }
    // Hidden files are listed too, so a leftover temporary copy such as ".copy.bck.part~" would
    // show up.
    QStringList Files() const { return QDir(fDir.Path()).entryList(QDir::Files | QDir::Hidden); }

    TTestDir fDir;
    zdb::TConnection fDesign, fData;
    // Declared after fDesign and fData, so both connections exist when it is built; false is
    // passed as it stands.
    TDataMaintenance fMaintenance { fDesign, fData, false };
};

// The rows expected wherever nothing uncommitted and nothing added after the backup may survive.
const QStringList kRows { "Ann", "Bob", "Chloé" };

} // namespace

TEST_F(DataMaintenance, ABackupTakenUnderAnOpenEditIsRestoredWithTheCommittedRows)
{
    fData.BeginTrans();
    AddClient("uncommitted");
    // The backup runs while the transaction holding "uncommitted" is still open, so only the three
    // committed rows may reach the copy.
    EXPECT_EQ(Outcome([&] { fMaintenance.Backup(fDir.Path("copy.bck")); }), "done");
    EXPECT_TRUE(fData.InTransaction()) << "the open edit goes on";
    fData.CommitTrans();
    EXPECT_TRUE(IsSimpleDatabase(fDir.Path("copy.bck"))) << "a closed file of ours is disguised";
    EXPECT_EQ(ClientsOf(fDir.Path("copy.bck")), kRows);

    AddClient("Dan");
    EXPECT_EQ(Outcome([&] { fMaintenance.Restore(fDir.Path("copy.bck")); }), "done");
    // After a restore the data connection must be closed; the rows are then read through a fresh
    // connection.
    EXPECT_FALSE(fData.Connected()) << "the program ends after a restore";
    EXPECT_EQ(ClientsOf(Data()), kRows);
    // The exact listing shows that neither the backup nor the restore leaves a temporary or side
    // file behind.
    EXPECT_EQ(Files(), (QStringList { "app.db", "app.res", "copy.bck", "test.lng" }));
}

TEST_F(DataMaintenance, ABackupReplacesTheOldOneOnlyWhenItsFileIsFree)
{
    fMaintenance.Backup(fDir.Path("copy.bck"));
    AddClient("Dan");
    // Plants a stale file under the temporary name a backup uses, to show that the next successful
    // backup removes it.
    fDir.WriteFile(".copy.bck.part~", "what a killed backup left");
    {
        // While holder keeps copy.bck open, the backup must report it busy and leave its old three
        // rows in place.
        zdb::TConnection holder;
        holder.SetDataSource(fDir.Path("copy.bck"));
        holder.Open();
        EXPECT_EQ(Outcome([&] { fMaintenance.Backup(fDir.Path("copy.bck")); }), "msgBackupFileBusy");
    }
    EXPECT_EQ(ClientsOf(fDir.Path("copy.bck")), kRows);
    // The holder has gone with its scope, so the same backup now succeeds and takes Dan as well.
    EXPECT_EQ(Outcome([&] { fMaintenance.Backup(fDir.Path("copy.bck")); }), "done");
    EXPECT_EQ(ClientsOf(fDir.Path("copy.bck")), kRows + QStringList { "Dan" });
    EXPECT_FALSE(Files().contains(".copy.bck.part~"));
    // A folder that does not exist gives the general backup error rather than the busy one.
    EXPECT_EQ(Outcome([&] { fMaintenance.Backup(fDir.Path("none/copy.bck")); }), "msgBackupError");
}

TEST_F(DataMaintenance, TheDataFileItselfIsNeverABackupNorARestoreFile)
{
    // A symbolic link and a hard link both reach the data file; together with "./app.db" they give
    // four names that every command must know as the data file itself.
    QFile::link(Data(), fDir.Path("link.bck"));
    std::filesystem::create_hard_link(Data().toStdString(), fDir.Path("hard.bck").toStdString());
    for (const QString& name : { Data(), fDir.Path("./app.db"), fDir.Path("link.bck"), fDir.Path("hard.bck") }) {
        EXPECT_EQ(Outcome([&] { fMaintenance.Backup(name); }), "msgBackupSameFile") << name.toStdString();
        EXPECT_EQ(Outcome([&] { fMaintenance.Restore(name); }), "msgRestoreSameFile") << name.toStdString();
    }
    EXPECT_TRUE(fData.Connected());
    EXPECT_EQ(Clients(fData), kRows);
}

TEST_F(DataMaintenance, ARestoreRefusesWhatIsNoBackupOfThisApplication)
{
    fMaintenance.Backup(fDir.Path("copy.bck"));
    QFile whole(fDir.Path("copy.bck"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    // Half of a real backup: the file exists but is not a whole database.
    fDir.WriteFile("truncated.bck", bytes.left(bytes.size() / 2));
    fDir.WriteFile("text.bck", "not a database");
    {
        zdb::TConnection other; // one of ours, without this application's tables
        zdb::TConnection::CreateDatabase(fDir.Path("other.bck"));
        other.SetDataSource(fDir.Path("other.bck"));
        other.Open();
        other.Execute("CREATE TABLE ORDERS (ID COUNTER, PRIMARY KEY (ID))");
    }
    // Made with the sqlite3 command-line tool, which must be on the path; the file has a CLIENTS
    // table of the same columns.
    ASSERT_EQ(QProcess::execute("sqlite3", { fDir.Path("plain.bck"), "CREATE TABLE CLIENTS (ID INTEGER, NAME TEXT);" }), 0);
    AddClient("Dan");
    // Only the missing file gives msgRestoreError; every existing file that is no backup of this
    // application, app.res included, gives msgRestoreNotValid. After each, the data stays open
    // with Dan and no temporary copy remains.
    for (const char* name : { "truncated.bck", "text.bck", "other.bck", "plain.bck", "app.res", "none.bck" }) {
        EXPECT_EQ(Outcome([&] { fMaintenance.Restore(fDir.Path(name)); }),
            QString(name) == "none.bck" ? "msgRestoreError" : "msgRestoreNotValid")
            << name;
        EXPECT_TRUE(fData.Connected()) << name;
        EXPECT_EQ(Clients(fData), kRows + QStringList { "Dan" }) << name;
        EXPECT_FALSE(Files().contains(".app.db.part~")) << name;
    }
}

TEST_F(DataMaintenance, ARestoreWaitsForEveryOtherUserOfTheDataFile)
{
    fMaintenance.Backup(fDir.Path("copy.bck"));
    AddClient("Dan");
    QProcess holder;
    // ZIDO_DB_HOLDER is started on the data file with "shared"; it answers "open" once it holds
    // the file, and the test lets it go by sending a newline.
    holder.start(ZIDO_DB_HOLDER, { Data(), "shared" });
    // Waits up to ten seconds for the helper's first line.
    ASSERT_TRUE(holder.waitForReadyRead(10000));
    ASSERT_EQ(holder.readLine().trimmed(), "open");
    EXPECT_EQ(Outcome([&] { fMaintenance.Restore(fDir.Path("copy.bck")); }), "msgRestoreFileBusy");
    EXPECT_TRUE(fData.Connected());
    EXPECT_EQ(Clients(fData), kRows + QStringList { "Dan" });
    holder.write("\n");
    holder.waitForFinished(10000);
}

TEST_F(DataMaintenance, CompactionReportsItsGainAndReopensTheDataAlsoWhenItFails)
{
    // 300 rows of 40 letters, about 12000 characters, are added and then deleted, so the file
    // keeps free space that compaction must gain, more than 4000 bytes of it.
    for (int i = 0; i < 300; ++i)
        AddClient(QString(40, QChar('a' + i % 26)));
    fData.Execute("DELETE FROM CLIENTS WHERE ID > 3");
    const qint64 before = QFileInfo(Data()).size();
    const qint64 gain = fMaintenance.Compact();
    EXPECT_GT(gain, 4000);
    // The value returned is exactly the drop in the data file's size.
    EXPECT_EQ(gain, before - QFileInfo(Data()).size());
    EXPECT_TRUE(fData.Connected());
    EXPECT_EQ(Clients(fData), kRows);
    EXPECT_LT(fMaintenance.Compact(), 100) << "no free space left";

    zdb::TConnection holder;
    holder.SetDataSource(Data());
    holder.Open();
    // With another connection holding the file, Compact(RunHere, 2) must fail; the data must still
    // be reopened with its rows, and no temporary file may remain.
    EXPECT_NE(Outcome([&] { fMaintenance.Compact(RunHere, 2); }), "done");
    EXPECT_TRUE(fData.Connected());
    EXPECT_EQ(Clients(fData), kRows);
    EXPECT_EQ(Files(), (QStringList { "app.db", "app.res", "test.lng" }));
}

// A data file or a backup that is a symbolic link stays one: the file it names takes the new
// content, and the temporary copy is made beside that file.
TEST_F(DataMaintenance, FilesThatAreLinksStayLinks)
{
    // The data file is moved into store and replaced with a relative link to it, so the connection
    // is closed first and reopened through the link.
    fData.Close();
    QDir().mkpath(fDir.Path("store"));
    ASSERT_TRUE(QFile::rename(Data(), fDir.Path("store/app.db")));
    ASSERT_TRUE(QFile::link("store/app.db", Data()));
    fDir.WriteFile("store/old.bck", "an older backup");
    ASSERT_TRUE(QFile::link("store/old.bck", fDir.Path("old.bck")));
    fData.Open();
    const auto links
        = [&] { return QFileInfo(Data()).isSymLink() && QFileInfo(fDir.Path("old.bck")).isSymLink(); };

    EXPECT_EQ(Outcome([&] { fMaintenance.Backup(fDir.Path("old.bck")); }), "done");
    EXPECT_TRUE(links());
    EXPECT_EQ(ClientsOf(fDir.Path("store/old.bck")), kRows);
    AddClient("Dan");
    EXPECT_EQ(Outcome([&] { fMaintenance.Compact(); }), "done");
    EXPECT_TRUE(links());
    EXPECT_EQ(Clients(fData), kRows + QStringList { "Dan" });
    EXPECT_EQ(Outcome([&] { fMaintenance.Restore(fDir.Path("old.bck")); }), "done");
    EXPECT_TRUE(links());
    EXPECT_EQ(ClientsOf(fDir.Path("store/app.db")), kRows);
    // The temporary copies were made beside the targets in store, and none of them is left there.
    EXPECT_EQ(QDir(fDir.Path("store")).entryList(QDir::Files | QDir::Hidden),
        (QStringList { "app.db", "old.bck" }));
}

// Each command tells how far its copy is and stops when asked, wherever it then is, leaving the
// data, the backup and the folder as they were and the data open.
TEST_F(DataMaintenance, EachCommandTellsItsProgressAndAStopLeavesEverythingAsItWas)
{
    fData.BeginTrans();
    // 20000 rows in one transaction, so each copy takes several progress reports and can be
    // stopped at the first, second or third.
    for (int i = 0; i < 20000; ++i)
        AddClient(QString(50, QChar('a' + i % 26)));
    fData.CommitTrans();
    fMaintenance.Backup(fDir.Path("copy.bck"));
    AddClient("Dan");
    const struct {
        const char* Name;
        std::function<void(const TRunWork&)> Command;
    } commands[] = {
        { "backup", [&](const TRunWork& run) { fMaintenance.Backup(fDir.Path("copy.bck"), run); } },
        { "restore", [&](const TRunWork& run) { fMaintenance.Restore(fDir.Path("copy.bck"), run); } },
        { "compact", [&](const TRunWork& run) { fMaintenance.Compact(run); } },
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.Name);
        const QStringList files = Files();
        const qsizetype rows = Clients(fData).size(), copied = ClientsOf(fDir.Path("copy.bck")).size();
        // The callback returns ++calls < stopAt: with stopAt 1 the first report already answers
        // false, and with 3 the third does. Each stop must raise EAbort and change neither row
        // counts nor the folder.
        for (int stopAt = 1; stopAt <= 3; ++stopAt) {
            int calls = 0;
            EXPECT_THROW(
                c.Command([&](const TWork& work) { work([&](qint64, qint64) { return ++calls < stopAt; }); }),
                EAbort);
            EXPECT_TRUE(fData.Connected());
            EXPECT_EQ(Clients(fData).size(), rows);
            EXPECT_EQ(ClientsOf(fDir.Path("copy.bck")).size(), copied);
            EXPECT_EQ(Files(), files);
        }
        qint64 known = 0;
        // A full run: every report must have done at most total, or done 0 when total is 0, and at
        // least one report must give a known total.
        c.Command([&](const TWork& work) {
            work([&](qint64 done, qint64 total) {
                EXPECT_LE(done, total == 0 ? 0 : total);
                known += total > 0;
                return true;
            });
        });
        EXPECT_GT(known, 0) << "the copy tells how far it is";
        // Restore leaves the data closed, so it is reopened before the next command runs.
        if (!fData.Connected()) // restored: the program would end and start again
            fData.Open();
    }
}
