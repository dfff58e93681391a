// Backup, restore and compaction of a data database against the sqlite3 shell doing the same on
// a plain copy of it, the longest pause of the window thread while the compaction runs as the
// window runs it, a start that drops a column, then each command killed at random moments in a
// child process with the files examined afterwards. `--keep DIR` only backs up a small data
// database into DIR.
#include "ApplicationFixture.h"
#include "BenchOptions.h"
#include "Connection.h"
#include "DataMaintenance.h"
#include "ProgressWork.h"
#include "UDBUpdate.h"
#include "UJetConnection.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sqlite3.h>

namespace {

// Names the run's folder. Path joins a file name onto it, so every function of a run finds app.db,
// app.res and the copies in one place.
struct TFiles {
    QString Dir;
    QString Path(const QString& name) const { return QDir(Dir).filePath(name); }
};

// Appends `count` rows numbered from `from` in one transaction. ITEMS is created only when it is
// missing, so a second call on the same file adds to the rows already there. Each NAME carries an
// accented letter, and QTY cycles through 0 to 999.
void AddRows(const QString& file, int from, int count)
{
    zdb::TConnection db;
    db.SetDataSource(file);
    db.Open();
    if (!db.GetTableNames().contains("ITEMS"))
        db.Execute("CREATE TABLE ITEMS (ID COUNTER, NAME VARCHAR(50), QTY INTEGER, PRIMARY KEY (ID))");
    db.BeginTrans();
    zdb::TStatement insert = db.Prepare("INSERT INTO ITEMS (NAME, QTY) VALUES (:n, :q)");
    for (int i = from; i < from + count; ++i) {
        insert.Bind("n", QStringLiteral("item number %1 é").arg(i));
        insert.Bind("q", i % 1000);
        insert.Execute();
    }
    db.CommitTrans();
}

// Data file and application database of one run.
void MakeApplication(const TFiles& f, int rows)
{
    // The design file declares ITEMS with NAME and QTY, the two columns that AddRows fills.
    WriteApplicationDatabase(f.Path("app.res"), { { "ITEMS", { { "NAME", 1 }, { "QTY", 5 } } } });
    zdb::TConnection::CreateDatabase(f.Path("app.db"));
    AddRows(f.Path("app.db"), 0, rows);
}

// Returns -1 when SQLite's integrity check reports anything other than "ok", and otherwise the
// ITEMS row count. Ratios and KillRuns both read -1 as a damaged file.
qint64 Rows(const QString& file)
{
    zdb::TConnection db;
    db.SetDataSource(file);
    db.Open();
    if (db.Scalar("PRAGMA integrity_check").toString() != "ok")
        return -1;
    return db.Scalar("SELECT count(*) FROM ITEMS").toLongLong();
}

// Also gives -1 when opening or querying throws, as it can on a half-written file left by a killed
// child.
qint64 RowsOrBroken(const QString& file)
{
    try {
        return Rows(file);
    } catch (const std::exception&) {
        return -1;
    }
}

// Runs `command` with the runtime's two connections open on the run's files.
void WithMaintenance(const TFiles& f, const std::function<void(TDataMaintenance&)>& command)
{
    // Both connections get the file handlers before Open. TDataMaintenance works on the pair,
    // which lives only until `command` returns.
    zdb::TConnection design, data;
    design.SetDataSource(f.Path("app.res"));
    data.SetDataSource(f.Path("app.db"));
    InstallJetFileHandlers(design, {});
    InstallJetFileHandlers(data, {});
    design.Open();
    data.Open();
    TDataMaintenance maintenance(design, data, false);
    command(maintenance);
}

// Wall time of `work` in milliseconds, taken from nanoseconds so that short runs keep their
// fractions.
double Ms(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

// Waits for the sqlite3 shell with no timeout and throws when it cannot finish or exits non-zero.
// For an integrity check it also throws unless the trimmed output is exactly "ok", so a shell step
// never times a broken copy without failing.
void Shell(const QString& database, const QString& command)
{
    QProcess shell;
    shell.start("sqlite3", { database, command });
    if (!shell.waitForFinished(-1) || shell.exitCode() != 0)
        throw std::runtime_error("sqlite3 failed: " + command.toStdString());
    const QByteArray out = shell.readAllStandardOutput().trimmed();
    if (command.startsWith("PRAGMA integrity_check") && out != "ok")
        throw std::runtime_error("sqlite3 integrity check failed");
}

// The same rows in a plain SQLite database, for the shell (which lacks the engine's collation).
void PlainDatabase(const QString& file, int rows)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(file).constData(), &db) != SQLITE_OK)
        throw std::runtime_error("cannot create the plain database");
    // Same table and rows as app.db, all inserted inside the transaction that the trailing BEGIN
    // opens and the COMMIT below closes.
    sqlite3_exec(db, "CREATE TABLE ITEMS (ID INTEGER PRIMARY KEY AUTOINCREMENT, NAME VARCHAR(50), QTY INTEGER); BEGIN",
        nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO ITEMS (NAME, QTY) VALUES (?, ?)", -1, &insert, nullptr);
    for (int i = 0; i < rows; ++i) {
        const QByteArray name = QStringLiteral("item number %1 é").arg(i).toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the text, since `name` is destroyed at the end of
        // each turn.
        sqlite3_bind_text(insert, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 2, i % 1000);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    // Deletes every third row, as Ratios does on app.db, so the shell's VACUUM has the same room
    // to gain as the engine's compaction.
    sqlite3_exec(db, "COMMIT; DELETE FROM ITEMS WHERE ID % 3 = 0", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// The longest time, in ms, between two turns of the window thread's event loop while the
// compaction runs as the tools page runs it, with its progress window.
double CompactionGap(const TFiles& f)
{
    QEventLoop loop;
    QElapsedTimer clock;
    qint64 last = 0, longest = 0;
    const auto tick = [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    };
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    // A precise 1 ms timer ticks on each turn of the loop. Any gap well above 1 ms therefore comes
    // from work that holds the thread.
    ticks.setInterval(1);
    QObject::connect(&ticks, &QTimer::timeout, tick);
    // The compaction runs inside the loop from a zero-delay shot. The ticks just before and after
    // it bound the gap, so if the compaction lets no event through, the result is its whole
    // running time.
    QTimer::singleShot(0, [&] {
        tick();
        WithMaintenance(
            f, [](TDataMaintenance& m) { m.Compact(ProgressRunner(nullptr, QStringLiteral("compacting"))); });
        tick();
        loop.quit();
    });
    clock.start();
    ticks.start();
    loop.exec();
    return longest / 1e6;
}

// A start whose design dropped a column of ITEMS: its time and the data file's size, giving the
// freed room back and leaving it (the run before), each on a fresh copy of the same file.
void StartDroppingAColumn(const TFiles& f)
{
    // Each start copies app.db afresh and writes a design whose ITEMS keeps only NAME, so the
    // update meets a dropped QTY column.
    const auto start = [&](bool giveBack) {
        QFile::remove(f.Path("drop.db"));
        QFile::copy(f.Path("app.db"), f.Path("drop.db"));
        WriteApplicationDatabase(f.Path("drop.res"), { { "ITEMS", { { "NAME", 1 } } } });
        zdb::TConnection design, data;
        design.SetDataSource(f.Path("drop.res"));
        data.SetDataSource(f.Path("drop.db"));
        design.Open();
        TdmDBUpdate update(design, data);
        // When the room is not given back, each TWork handed to RunWork is dropped instead of run.
        if (!giveBack)
            update.RunWork = [](const TWork&) {};
        const double ms = Ms([&] { update.UpdateDatabase(); });
        // Backups left by the update that match "drop *.bck" are removed, so they do not pile up
        // between the two starts.
        for (const QFileInfo& backup : QDir(f.Dir).entryInfoList({ "drop *.bck" }))
            QFile::remove(backup.filePath());
        data.Close();
        return std::make_pair(ms, QFileInfo(f.Path("drop.db")).size() / 1e6);
    };
    // The run that leaves the room goes first. Both runs start from the same app.db, so their
    // times and sizes can be compared.
    const auto kept = start(false);
    const auto given = start(true);
    std::printf("start dropping a column of a %.1f MB file: %.0f ms, %.1f MB after (leaving the room: %.0f "
                "ms, %.1f MB)\n",
        QFileInfo(f.Path("app.db")).size() / 1e6, given.first, given.second, kept.first, kept.second);
}

void Ratios(int rows)
{
    QTemporaryDir dir;
    const TFiles f { dir.path() };
    MakeApplication(f, rows);
    {
        zdb::TConnection db;
        db.SetDataSource(f.Path("app.db"));
        db.Open();
        db.Execute("DELETE FROM ITEMS WHERE ID % 3 = 0"); // room for the compaction to gain
    }
    PlainDatabase(f.Path("plain.db"), rows);

    // each the shortest of three runs, ours and the shell's taking turns, as the load of the
    // machine then weighs the same on both
    double backup = 1e9, shellBackup = 1e9, restore = 1e9, shellRestore = 1e9, compact = 1e9, shellCompact = 1e9;
    for (int run = 0; run < 3; ++run) {
        // Each turn's backup writes copy.bck, the file that the restore on the following line
        // reads back, so the order within a turn matters.
        backup = std::min(backup, Ms([&] { WithMaintenance(f, [&](TDataMaintenance& m) { m.Backup(f.Path("copy.bck")); }); }));
        shellBackup = std::min(shellBackup, Ms([&] {
            Shell(f.Path("plain.db"), ".backup " + f.Path("shell.db"));
            Shell(f.Path("shell.db"), "PRAGMA integrity_check");
        }));
        restore = std::min(restore, Ms([&] { WithMaintenance(f, [&](TDataMaintenance& m) { m.Restore(f.Path("copy.bck")); }); }));
        shellRestore = std::min(shellRestore, Ms([&] {
            // The shell has no restore of its own, so its side is timed as a file copy followed by
            // an integrity check.
            QProcess::execute("cp", { f.Path("shell.db"), f.Path("shell2.db") });
            Shell(f.Path("shell2.db"), "PRAGMA integrity_check");
        }));
        compact = std::min(compact, Ms([&] { WithMaintenance(f, [&](TDataMaintenance& m) { m.Compact(); }); }));
        shellCompact = std::min(shellCompact, Ms([&] {
            // VACUUM INTO on the plain file, then a check of the result, timed against the
            // engine's compaction of app.db.
            Shell(f.Path("plain.db"), "VACUUM INTO '" + f.Path("vacuum.db") + "'");
            Shell(f.Path("vacuum.db"), "PRAGMA integrity_check");
        }));
        QFile::remove(f.Path("vacuum.db")); // VACUUM INTO wants a new file
    }
    // The data file and its backup must hold the same rows after the restores. A damaged file
    // gives -1 and fails this test too.
    if (Rows(f.Path("app.db")) != Rows(f.Path("copy.bck")))
        throw std::runtime_error("the restored rows differ");
    {
        zdb::TConnection db; // room again, as for the timed compactions
        db.SetDataSource(f.Path("app.db"));
        db.Open();
        db.Execute("DELETE FROM ITEMS WHERE ID % 3 = 1");
    }
    // The gap and the column drop run once, on the file just emptied again, and do not enter the
    // three timed ratios.
    const double gap = CompactionGap(f);
    StartDroppingAColumn(f);
    std::printf("%d rows: backup %.0f ms (shell %.0f), restore %.0f ms (cp and check %.0f), compact %.0f ms (shell %.0f)\n",
        rows, backup, shellBackup, restore, shellRestore, compact, shellCompact);
    std::printf("longest pause of the window thread while it compacts: %.1f ms\n", gap);
    std::printf("ratio backup: %.3f (target < 1.5)\n", backup / shellBackup);
    std::printf("ratio restore: %.3f (target < 1.5)\n", restore / shellRestore);
    std::printf("ratio compact: %.3f (target < 1.5)\n", compact / shellCompact);
    // The gap is divided by 100 ms, so a ratio below 1 means no pause reached 100 ms.
    std::printf("ratio compact_gap: %.2f (target < 1)\n", gap / 100);
}

// ---- killed commands ----------------------------------------------------------------------

int Child(const QString& command, const TFiles& f)
{
    // Any command other than backup or restore compacts.
    WithMaintenance(f, [&](TDataMaintenance& m) {
        if (command == "backup")
            m.Backup(f.Path("copy.bck"));
        else if (command == "restore")
            m.Restore(f.Path("copy.bck"));
        else
            m.Compact();
    });
    return 0;
}

// The template of every run: data of `rows` rows, a backup of `rows` + 1000.
void MakeKillTemplate(const TFiles& t, int rows)
{
    // The backup is taken while the data holds rows + 1000 rows, and the data is then cut back.
    // KillRuns tells old state from new by these two counts.
    MakeApplication(t, rows + 1000);
    WithMaintenance(t, [&](TDataMaintenance& m) { m.Backup(t.Path("copy.bck")); });
    zdb::TConnection db;
    db.SetDataSource(t.Path("app.db"));
    db.Open();
    db.Execute("DELETE FROM ITEMS WHERE ID > " + QString::number(rows));
}

void CopyFolder(const QString& from, const QString& to)
{
    // The target is emptied first, so nothing a killed run left behind reaches the next run.
    // Hidden files are copied too.
    QDir(to).removeRecursively();
    QDir().mkpath(to);
    for (const QString& name : QDir(from).entryList(QDir::Files | QDir::Hidden))
        QFile::copy(QDir(from).filePath(name), QDir(to).filePath(name));
}

QProcess* StartChild(const QString& command, const QString& dir)
{
    // Relaunches this executable with --child, which main hands to Child. The caller owns the
    // process and deletes it.
    auto* child = new QProcess;
    child->start(QApplication::applicationFilePath(), { "--child", command, dir });
    child->waitForStarted();
    return child;
}

void KillRuns(const QString& command, const TFiles& t, const QString& work, int rows, int runs)
{
    const TFiles f { work };
    CopyFolder(t.Dir, work);
    QElapsedTimer timer;
    timer.start();
    QProcess* whole = StartChild(command, work);
    whole->waitForFinished(-1);
    delete whole;
    // One uncut run measures how long the command takes. The span is at least 1 ms, so the random
    // bound below stays positive.
    const qint64 span = std::max<qint64>(1, timer.elapsed());

    int old = 0, fresh = 0, broken = 0;
    const qint64 before = QFileInfo(t.Path("app.db")).size();
    for (int run = 0; run < runs; ++run) {
        CopyFolder(t.Dir, work);
        QProcess* child = StartChild(command, work);
        // The kill lands at a random moment within that span: a span of 800 ms, for example, gives
        // a wait from 0 to 799 ms.
        QThread::msleep(QRandomGenerator::global()->bounded(span));
        child->kill();
        child->waitForFinished(-1);
        delete child;
        const qint64 data = RowsOrBroken(f.Path("app.db"));
        // After a backup, the run counts as old when the data is intact and copy.bck still holds
        // the template's rows + 1000. It counts as new when the copy holds exactly `rows`. A
        // missing copy scores -2 and counts as broken.
        if (command == "backup") {
            const qint64 copy = QFile::exists(f.Path("copy.bck")) ? RowsOrBroken(f.Path("copy.bck")) : -2;
            const bool dataKept = data == rows;
            if (dataKept && copy == rows + 1000)
                ++old;
            else if (dataKept && copy == rows)
                ++fresh;
            else
                ++broken;
        } else if (command == "restore") {
            // After a restore the data must be either the template's `rows` or the backup's rows +
            // 1000. Anything else, including -1, is broken.
            if (data == rows)
                ++old;
            else if (data == rows + 1000)
                ++fresh;
            else
                ++broken;
        } else if (data != rows) {
            // A compaction must never change the row count.
            ++broken;
        } else if (QFileInfo(f.Path("app.db")).size() < before) {
            // A file smaller than the template's means the compaction completed before the kill.
            ++fresh;
        } else {
            ++old;
        }
    }
    // the next command removes what a killed one left
    std::printf("kill %s: %d runs, old %d, new %d, broken %d\n", qPrintable(command), runs, old, fresh, broken);
    // Flushed so each line shows at once when stdout goes to a pipe or a file.
    std::fflush(stdout);
}

void Kills(int rows, int runs)
{
    QTemporaryDir dir;
    // The template lives in its own subfolder and is built once. Every run of every command starts
    // from a copy of it in "run".
    const TFiles t { QDir(dir.path()).filePath("template") };
    QDir().mkpath(t.Dir);
    MakeKillTemplate(t, rows);
    for (const char* command : { "backup", "restore", "compact" })
        KillRuns(command, t, QDir(dir.path()).filePath("run"), rows, runs);
}

int Keep(const QString& dir)
{
    QDir().mkpath(dir);
    const TFiles f { QDir(dir).absolutePath() };
    // Earlier outputs are removed so MakeApplication starts from an empty folder.
    QFile::remove(f.Path("app.db"));
    QFile::remove(f.Path("app.res"));
    QFile::remove(f.Path("backup.bck"));
    MakeApplication(f, 100);
    WithMaintenance(f, [&](TDataMaintenance& m) { m.Backup(f.Path("backup.bck")); });
    QFile::remove(f.Path("data.db"));
    // Afterwards only data.db and backup.bck remain: app.db is renamed, and the design file is
    // removed.
    QFile::rename(f.Path("app.db"), f.Path("data.db"));
    QFile::remove(f.Path("app.res"));
    std::printf("kept %s and %s\n", qPrintable(f.Path("data.db")), qPrintable(f.Path("backup.bck")));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Uses the offscreen platform unless another is set, so the benchmark runs without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    try {
        // The child and keep modes are recognised by their exact argument counts, before any
        // benchmark option is read.
        if (args.size() == 4 && args[1] == "--child")
            return Child(args[2], TFiles { args[3] });
        if (args.size() == 3 && args[1] == "--keep")
            return Keep(args[2]);
        const TBenchOptions options(argc, argv);
        // Without --quick, the ratios use a million rows, and then each command is killed in 100
        // runs on 100,000 rows.
        Ratios(options.Size(1000000, 20000));
        Kills(options.Size(100000, 2000), options.Size(100, 5));
    } catch (const std::exception& e) {
        std::printf("failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
