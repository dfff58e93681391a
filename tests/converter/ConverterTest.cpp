/*
 * Tests the Zuvurazi converter by running it as a separate process in a temporary folder and
 * reading the resulting SQLite file directly. Each converter test writes tab-separated dumps under
 * data/, runs the converter on a folder and a database with or without /F, then checks exit code,
 * output, tables, columns, rows, file modes and any files left beside the database. The last test
 * drives TLoadProgress with a fake millisecond clock and records each percent it shows.
 */
#include "LoadProgress.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

namespace {

// Exit code and merged standard output and error of one converter run; -1 until a run sets it.
struct TRun {
    int ExitCode = -1;
    QString Output;
};

// Every row of a table (in insertion order) or of a SELECT as "a|b|c"; "<null>" for a null.
QStringList Rows(const QString& database, const QString& table)
{
    QStringList rows;
    sqlite3* db = nullptr;
    // A database that cannot be opened read-only yields the single row "<no database>", so a
    // comparison shows it as a value.
    if (sqlite3_open_v2(QFile::encodeName(database).constData(), &db, SQLITE_OPEN_READONLY, nullptr)
        != SQLITE_OK) {
        sqlite3_close(db);
        return { "<no database>" };
    }
    sqlite3_stmt* s = nullptr;
    // A text starting with "SELECT " runs as it is; any other is a table name, quoted and ordered
    // by rowid to give insertion order.
    const QByteArray sql = table.startsWith("SELECT ")
        ? table.toUtf8()
        : "SELECT * FROM \"" + table.toUtf8() + "\" ORDER BY rowid";
    // A failed prepare leaves s null, so the loop does not run and "<no table>" is the only row.
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr) != SQLITE_OK)
        rows << "<no table>";
    while (s && sqlite3_step(s) == SQLITE_ROW) {
        QStringList values;
        for (int i = 0; i < sqlite3_column_count(s); ++i)
            values << (sqlite3_column_type(s, i) == SQLITE_NULL
                    ? QStringLiteral("<null>")
                    : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i))));
        rows << values.join(u'|');
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return rows;
}

QStringList Columns(const QString& database, const QString& table)
{
    QStringList names;
    for (const QString& row : Rows(database, "SELECT * FROM pragma_table_info('" + table + "')"))
        names << row.section(u'|', 1, 1);
    return names;
}

class TConverterTest : public ::testing::Test {
protected:
    // Runs the staged converter in the test folder with both output channels merged, waiting up to
    // 30 seconds.
    TRun Run(const QStringList& arguments)
    {
        QProcess process;
        process.setWorkingDirectory(fDir.Path());
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(StagePath("Zuvurazi"), arguments);
        process.waitForFinished(30000);
        return { process.exitCode(), QString::fromUtf8(process.readAll()) };
    }
    void Dump(const QString& name, const QByteArray& bytes) { fDir.WriteFile("data/" + name, bytes); }
    QString Db() const { return fDir.Path("app.res"); }
    TTestDir fDir;
};

} // namespace

TEST_F(TConverterTest, BadArgumentsTouchNothing)
{
    // Wrong arguments and a missing folder only print a message and still exit 0; the database
    // file must keep its bytes.
    fDir.WriteFile("app.res", "not touched");
    const TRun one = Run({ "data" });
    EXPECT_EQ(one.ExitCode, 0);
    EXPECT_EQ(one.Output, "Syntax error : Zuvurazi \"TextFileInputFolder\" \"OutputDataBase\" [/F]\n");
    const TRun missing = Run({ "nowhere", "app.res", "/F" });
    EXPECT_EQ(missing.ExitCode, 0);
    EXPECT_EQ(missing.Output, "Directory nowhere not exists\n");
    QFile file(Db());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "not touched");
}

TEST_F(TConverterTest, LoadsDumpsAsText)
{
    // The header has a quoted name with doubled quotes and blanks trimmed; the rows keep backslash
    // escapes as text, read Windows-1252 bytes, pad a short line and cut a long one to the
    // header's three columns.
    Dump("T_FORM.dbtext",
        " \"Quoted \"\"name\"\"\" \tCAPTION\tNOTE\t\r\n"
        "1\tO'Neil\tline\\nnext\t\r\n"
        "2\t\t\xe9t\xe9 \x80\t\r\n" // é and € in Windows-1252; '' stays a text
        "3\tshort\r\n"
        "4\tlong\tx\textra\tmore\t\r\n");
    // Each table is named after its file without the extension, so A_B.dbtext makes A_B and
    // AxB.txt makes AxB.
    Dump("A_B.dbtext", "X\t\r\nab\t\r\n");
    Dump("AxB.txt", "Y\t\nxy\t\n"); // any extension; LF alone ends a line
    const TRun run = Run({ "data", "app.res", "/F" });
    EXPECT_EQ(run.ExitCode, 0) << qPrintable(run.Output);
    EXPECT_EQ(run.Output, QString::fromUtf8("\nBase de donnée créée\n"));
    EXPECT_EQ(Columns(Db(), "T_FORM"), (QStringList { "Quoted \"name\"", "CAPTION", "NOTE" }));
    EXPECT_EQ(Rows(Db(), "T_FORM"),
        (QStringList { "1|O'Neil|line\\nnext", QString::fromUtf8("2||été €"), "3|short|", "4|long|x" }));
    // Missing and empty values are stored as empty text, never as null.
    EXPECT_EQ(
        Rows(Db(), "SELECT count(*) FROM T_FORM WHERE CAPTION IS NULL OR NOTE IS NULL"), QStringList { "0" });
    EXPECT_EQ(Rows(Db(), "A_B"), QStringList { "ab" });
    EXPECT_EQ(Rows(Db(), "AxB"), QStringList { "xy" });

    // Without /F the rows are added; with /F (also by an absolute path) the file is built anew.
    EXPECT_EQ(Run({ "data", "app.res" }).ExitCode, 0);
    EXPECT_EQ(Rows(Db(), "A_B"), (QStringList { "ab", "ab" }));
    // An absolute folder and database path work too, and the rebuilt database is the only file
    // left in the folder.
    EXPECT_EQ(Run({ fDir.Path("data"), Db(), "/F" }).ExitCode, 0);
    EXPECT_EQ(Rows(Db(), "A_B"), QStringList { "ab" });
    EXPECT_EQ(QDir(fDir.Path()).entryList(QDir::Files | QDir::Hidden), QStringList { "app.res" });
}

TEST_F(TConverterTest, FailureKeepsTheDatabaseAsItWas)
{
    // A table the database already has, with a key that line 4 breaks.
    sqlite3* db = nullptr;
    // A table T that already has the key 'old', so a later load can clash with it.
    ASSERT_EQ(sqlite3_open(QFile::encodeName(Db()).constData(), &db), SQLITE_OK);
    sqlite3_exec(db, "CREATE TABLE T (A TEXT PRIMARY KEY, B TEXT); INSERT INTO T VALUES ('old', '');",
        nullptr, nullptr, nullptr);
    sqlite3_close(db);
    Dump("A.dbtext", "X\t\r\n1\t\r\n");
    Dump("T.dbtext", "A\tB\t\r\nnew\t\t\r\nnext\t\t\r\nold\t\t\r\n");
    const TRun refused = Run({ "data", "app.res" });
    // A failed load exits with 217 and names the file and line, here data/T.dbtext(4).
    EXPECT_EQ(refused.ExitCode, 217);
    EXPECT_TRUE(refused.Output.contains("data/T.dbtext(4): ")) << qPrintable(refused.Output);
    EXPECT_EQ(Rows(Db(), "T"), QStringList { "old|" });
    EXPECT_EQ(Rows(Db(), "A"), QStringList { "<no table>" });

    QFile::remove(fDir.Path("data/T.dbtext"));
    // Each case fails before any row is written: a column count unlike the existing table's, a
    // header of blanks only (with and without /F), and a file with no name before its extension,
    // which is named without a line.
    const struct {
        const char* name;
        const char* file;
        QByteArray dump;
        QStringList arguments;
        const char* where;
    } cases[] = {
        { "another column count", "T.dbtext", "A\r\nx\r\n", { "data", "app.res" }, "data/T.dbtext(1): " },
        { "header without columns", "T.dbtext", " \t \r\n", { "data", "app.res" }, "data/T.dbtext(1): " },
        { "header without columns, /F", "T.dbtext", " \t \r\n", { "data", "app.res", "/F" },
            "data/T.dbtext(1): " },
        { "no table name", ".dbtext", "A\t\r\nx\t\r\n", { "data", "app.res", "/F" }, "data/.dbtext: " },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fDir.WriteFile(QStringLiteral("data/") + c.file, c.dump);
        const TRun run = Run(c.arguments);
        EXPECT_EQ(run.ExitCode, 217);
        EXPECT_TRUE(run.Output.contains(c.where)) << qPrintable(run.Output);
        EXPECT_EQ(Rows(Db(), "T"), QStringList { "old|" });
        // After each failure no temporary file is left beside app.res.
        EXPECT_EQ(QDir(fDir.Path()).entryList(QDir::Files | QDir::Hidden), QStringList { "app.res" });
        QFile::remove(fDir.Path(QStringLiteral("data/") + c.file));
    }
    // A sub-folder cannot be read as a dump.
    QDir().mkpath(fDir.Path("data/sub"));
    QFile::remove(fDir.Path("data/T.dbtext"));
    // A run that fails on a sub-folder must not create the new database it names.
    const TRun folder = Run({ "data", "new.res" });
    EXPECT_EQ(folder.ExitCode, 217);
    EXPECT_TRUE(folder.Output.contains("sub")) << qPrintable(folder.Output);
    EXPECT_FALSE(QFile::exists(fDir.Path("new.res")));
}

TEST_F(TConverterTest, ReadsDumpsPieceByPiece)
{
    // A CR LF split by the end of the first 1 MB piece, a CR or an LF alone, a line longer
    // than a piece, and a last line without its end; é is two bytes once in UTF-8.
    const qsizetype piece = 1 << 20;
    QByteArray dump = "A\tB\t\r\n1\t";
    dump += QByteArray(piece - 1 - dump.size(), '\xe9');
    dump += "\r\n2\tnext\r3\tlast\n4\t" + QByteArray(3 * piece, 'a') + "\r\n5";
    ASSERT_EQ(dump.indexOf("\r\n2"), piece - 1);
    Dump("T.dbtext", dump);
    const TRun run = Run({ "data", "app.res", "/F" });
    ASSERT_EQ(run.ExitCode, 0) << qPrintable(run.Output);
    // Row 1's B holds piece - 9 single é bytes, each read as one character, so its length is piece
    // - 9; the lone CR and lone LF each end a line, and the last line without an end still loads
    // as 5 with an empty B.
    EXPECT_EQ(Rows(Db(), "SELECT A, length(B), substr(B, 1, 2) FROM T ORDER BY rowid"),
        (QStringList { QString::fromUtf8("1|%1|éé").arg(piece - 9), "2|4|ne", "3|4|la",
            QString("4|%1|aa").arg(3 * piece), "5|0|" }));
}

TEST_F(TConverterTest, WideHeaderOverShortLines)
{
    // The most columns a table may have; lines of one, two or five values, one full line.
    const int columns = 2000;
    QByteArray header;
    QByteArray full;
    for (int j = 0; j < columns; ++j) {
        header += "C" + QByteArray::number(j) + '\t';
        full += "v" + QByteArray::number(j) + '\t';
    }
    // Lines shorter than the header are filled with empty text, e.g. d to h fill C0 to C4 and C5
    // to C1999 stay empty, never null.
    Dump("W.dbtext", header + "\r\na\tb\r\nc\r\nd\te\tf\tg\th\r\n" + full + "\r\nz\r\n");
    const QString row = "SELECT C0, C1, C4, C5, C1999 FROM W ORDER BY rowid";
    const QStringList rows { "a|b|||", "c||||", "d|e|h||", "v0|v1|v4|v5|v1999", "z||||" };
    ASSERT_EQ(Run({ "data", "app.res", "/F" }).ExitCode, 0);
    EXPECT_EQ(Columns(Db(), "W").size(), columns);
    EXPECT_EQ(Rows(Db(), row), rows);
    EXPECT_EQ(Rows(Db(), "SELECT count(*) FROM W WHERE C3 IS NULL OR C1999 IS NULL"), QStringList { "0" });
    EXPECT_EQ(Rows(Db(), "SELECT * FROM pragma_integrity_check"), QStringList { "ok" });

    // Into the existing table the rows come as wide as it is.
    ASSERT_EQ(Run({ "data", "app.res" }).ExitCode, 0);
    // Without /F the same lines are appended to the existing table, so every row appears twice in
    // the same order.
    EXPECT_EQ(Rows(Db(), row), rows + rows);
}

TEST_F(TConverterTest, ReplacingKeepsTheModeAndRemovesLeftovers)
{
    // What a killed run left, and files that only look alike.
    for (const char* name : { ".app.res.Ab12Cd~", ".app.res.Ab12Cd~-journal", ".app.res.x9Y8z7~" })
        fDir.WriteFile(name, "left by a killed run");
    for (const char* name : { ".app.res.backup", ".app.res.Ab12Cd", ".app.res.Ab1~" })
        fDir.WriteFile(name, "the user's");
    Dump("T.dbtext", "A\t\r\n1\t\r\n");

    const struct {
        const char* name;
        QStringList arguments;
        mode_t umask;
        int mode; // of app.res before the run, or -1 when there is none
        int expected;
    } cases[] = {
        { "new file, /F", { "data", "app.res", "/F" }, 027, -1, 0640 },
        { "replaced", { "data", "app.res", "/F" }, 022, 0604, 0604 },
        { "new file", { "data", "app.res" }, 002, -1, 0664 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(Db());
        if (c.mode >= 0) {
            fDir.WriteFile("app.res", QByteArray());
            ASSERT_EQ(chmod(QFile::encodeName(Db()).constData(), mode_t(c.mode)), 0);
        }
        // The umask is set only around the run, because the child process inherits it from the
        // test.
        const mode_t old = umask(c.umask);
        const TRun run = Run(c.arguments);
        umask(old);
        ASSERT_EQ(run.ExitCode, 0) << qPrintable(run.Output);
        struct stat info { };
        ASSERT_EQ(stat(QFile::encodeName(Db()).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, mode_t(c.expected));
        EXPECT_EQ(Rows(Db(), "T"), QStringList { "1" });
    }
    // Once the runs are done the leftovers are gone and the user's lookalikes remain, listed by
    // name.
    EXPECT_EQ(QDir(fDir.Path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
        (QStringList { ".app.res.Ab12Cd", ".app.res.Ab1~", ".app.res.backup", "app.res" }));
}

// With /F a database that is a symbolic link stays one: the file it names is rebuilt, in its
// own folder, with the mode it had.
TEST_F(TConverterTest, ReplacingThroughALinkRebuildsTheFileItNames)
{
    Dump("T.dbtext", "A\t\r\n1\t\r\n");
    fDir.WriteFile("store/app.db", QByteArray());
    ASSERT_EQ(Run({ "data", "store/app.db" }).ExitCode, 0); // the old data: T with one row
    ASSERT_EQ(chmod(QFile::encodeName(fDir.Path("store/app.db")).constData(), 0600), 0);
    // app.res becomes a symbolic link to store/app.db, given relative to app.res's folder.
    ASSERT_TRUE(QFile::link("store/app.db", Db()));
    Dump("T.dbtext", "A\t\r\n2\t\r\n3\t\r\n");

    const TRun run = Run({ "data", "app.res", "/F" });
    ASSERT_EQ(run.ExitCode, 0) << qPrintable(run.Output);
    EXPECT_TRUE(QFileInfo(Db()).isSymLink());
    EXPECT_EQ(Rows(fDir.Path("store/app.db"), "T"), (QStringList { "2", "3" }));
    struct stat info { };
    ASSERT_EQ(stat(QFile::encodeName(fDir.Path("store/app.db")).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, mode_t(0600));
    // No temporary file remains in store, the folder where the named file was rebuilt.
    EXPECT_EQ(QDir(fDir.Path("store")).entryList(QDir::Files | QDir::Hidden), QStringList { "app.db" });
}

// A run with /F that is killed leaves its temporary database; the next run, with /F or not,
// removes it, but never the temporary database of a run still going.
TEST_F(TConverterTest, TheNextRunRemovesTheFileOfAKilledOneNotOfARunningOne)
{
    // Three million rows keep the load going long enough for its temporary file to be seen.
    QByteArray big = "A\tB\r\n";
    for (int i = 0; i < 3000000; ++i)
        big += "row\t" + QByteArray::number(i) + "\r\n";
    fDir.WriteFile("big/T.dbtext", big);
    Dump("S.dbtext", "A\r\n1\r\n");
    const auto temporaries = [&] {
        return QDir(fDir.Path()).entryList({ ".app.res.*~*" }, QDir::Files | QDir::Hidden); // journals too
    };
    // the temporary database of a run that has just made it
    const auto startBig = [&](QProcess& run) {
        const QStringList before = temporaries();
        QString made;
        run.setWorkingDirectory(fDir.Path());
        run.start(StagePath("Zuvurazi"), { "big", "app.res", "/F" });
        // The new temporary is the name ending in ~ that was not there before this start.
        EXPECT_TRUE(WaitUntil([&] {
            for (const QString& name : temporaries())
                if (name.endsWith('~') && !before.contains(name))
                    made = name;
            return !made.isEmpty();
        }));
        return made;
    };
    QProcess killed;
    const QString left = startBig(killed);
    // Waiting for the journal lets the kill fall after the run began writing its temporary
    // database.
    WaitUntil([&] { return temporaries().contains(left + "-journal"); }, 2000);
    killed.kill();
    killed.waitForFinished();
    QProcess running;
    const QString live = startBig(running);

    // A run without /F removes the killed run's files but keeps each file of the running one,
    // which must still be running afterwards.
    ASSERT_EQ(Run({ "data", "app.res" }).ExitCode, 0);
    for (const QString& name : temporaries())
        EXPECT_TRUE(name.startsWith(live)) << name.toStdString();
    EXPECT_TRUE(temporaries().contains(live));
    EXPECT_EQ(running.state(), QProcess::Running);
    running.kill();
    running.waitForFinished();
    // Once that run is killed too, the next /F run removes its files and leaves no temporary at
    // all.
    ASSERT_EQ(Run({ "data", "app.res", "/F" }).ExitCode, 0);
    EXPECT_TRUE(temporaries().isEmpty());
    EXPECT_EQ(Rows(Db(), "S"), QStringList { "1" });
}

TEST(LoadProgress, QuietFirstSecondThenAtMostFourTimesASecond)
{
    // Total 1000 bytes on a fake clock: 300 bytes at 1000 ms shows 30, 1100 ms is under 250 ms
    // later and shows nothing, 1250 ms shows 40, 1500 ms is still 40 and shows nothing, 2000 ms
    // shows 90 and Finish shows 100.
    qint64 now = 0;
    QList<int> shown;
    TLoadProgress progress(
        1000, [&] { return now; }, [&](int percent) { shown << percent; });
    const struct {
        qint64 at;
        qint64 bytes;
    } steps[]
        = { { 0, 100 }, { 999, 100 }, { 1000, 100 }, { 1100, 100 }, { 1250, 0 }, { 1500, 0 }, { 2000, 500 } };
    for (const auto& step : steps) {
        now = step.at;
        progress.Add(step.bytes);
    }
    progress.Finish();
    EXPECT_EQ(shown, (QList<int> { 30, 40, 90, 100 }));

    QList<int> quick;
    TLoadProgress fast(
        1000, [] { return qint64(900); }, [&](int percent) { quick << percent; });
    fast.Add(1000);
    fast.Finish();
    EXPECT_TRUE(quick.isEmpty());
}
