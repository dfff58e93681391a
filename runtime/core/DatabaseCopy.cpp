/*
 * Copies the chosen tables of the data connection into a new plain SQLite file through the sqlite3
 * API, then puts that file in place of the target. WriteDatabaseCopy first refuses a busy target
 * (TTargetLock), creates a hidden temporary file beside it and counts every table's rows to scale
 * the progress. In one transaction with journaling off, CopyTable builds each table (CreateTable,
 * then its indexes) and inserts its rows through BindStored. After a second busy check the
 * temporary file is renamed over the target; any earlier throw leaves QTemporaryFile to delete it,
 * and SQLite or file errors become EZidoError through RaiseAbort.
 */
#include "DatabaseCopy.h"

#include "Errors.h"
#include "ReplaceFile.h"
#include "TSqlText.h"
#include "TableTransfer.h"
#include "ULang.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <fcntl.h>
#include <memory>
#include <sqlite3.h>
#include <unistd.h>

namespace {

QByteArray Quoted(const QString& name)
{
    // Doubles each embedded quote so any name is a valid SQLite identifier: a"b becomes "a""b".
    return '"' + name.toUtf8().replace('"', "\"\"") + '"';
}

[[noreturn]] void RaiseAbort(const QString& cause)
{
    // The cause, from SQLite or from the file system, goes with the export-abort text as its
    // second argument.
    throw EZidoError(Language.SectionText("frmExport", "msgMSACCESSAbortExport"), cause);
}

// The plain database being written.
class TPlainDatabase {
public:
    explicit TPlainDatabase(const QString& fileName)
    {
        // No SQLITE_OPEN_CREATE: the file must already exist, as QTemporaryFile has made it. A
        // failed open still usually leaves a handle, so Fail can read its message and the
        // destructor releases it.
        if (sqlite3_open_v2(QFile::encodeName(fileName).constData(), &fDb, SQLITE_OPEN_READWRITE, "unix") != SQLITE_OK)
            Fail();
    }
    // sqlite3_close_v2 on a null handle does nothing, so after a successful Close the destructor
    // has no work; on an exception path it releases the open handle.
    ~TPlainDatabase() { sqlite3_close_v2(fDb); }
    TPlainDatabase(const TPlainDatabase&) = delete;
    TPlainDatabase& operator=(const TPlainDatabase&) = delete;

    void Execute(const QByteArray& sql)
    {
        if (sqlite3_exec(fDb, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            Fail();
    }
    sqlite3_stmt* Prepare(const QByteArray& sql)
    {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(fDb, sql.constData(), int(sql.size()), &statement, nullptr) != SQLITE_OK)
            Fail();
        return statement;
    }
    void Close()
    {
        // sqlite3_close fails while statements are unfinalized; each CopyTable finalizes its
        // insert statement when it returns, so none should remain at the final Close.
        if (sqlite3_close(fDb) != SQLITE_OK)
            Fail();
        fDb = nullptr;
    }
    [[noreturn]] void Fail() const { RaiseAbort(QString::fromUtf8(sqlite3_errmsg(fDb))); }

private:
    sqlite3* fDb = nullptr;
};

using TStatementPtr = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

// The table's statement: columns with their Jet types as declared types, the counter as
// SQLite's own, the primary key.
QByteArray CreateTable(const QString& table, const QList<TTransferColumn>& columns)
{
    // A column that is both counter and key is declared INTEGER PRIMARY KEY AUTOINCREMENT inline.
    // Example: counter key ID plus Name gives CREATE TABLE "T" ("ID" INTEGER PRIMARY KEY
    // AUTOINCREMENT, "Name" <its type>).
    QList<QByteArray> parts;
    QList<QByteArray> key;
    bool counterKey = false;
    for (const TTransferColumn& column : columns) {
        QByteArray part = Quoted(column.Info.Name) + ' ';
        if (column.Info.AutoIncrement && column.Info.PrimaryKey) {
            part += "INTEGER PRIMARY KEY AUTOINCREMENT";
            counterKey = true;
        } else {
            part += column.Info.Type.toUtf8();
        }
        if (column.Info.NotNull)
            part += " NOT NULL";
        if (column.Info.PrimaryKey)
            key << Quoted(column.Info.Name);
        parts << part;
    }
    // SQLite allows one primary key per table, so the table-level clause is left out once the
    // counter carries it; keys A and B without a counter give PRIMARY KEY ("A", "B").
    if (!key.isEmpty() && !counterKey)
        parts << "PRIMARY KEY (" + key.join(", ") + ')';
    return "CREATE TABLE " + Quoted(table) + " (" + parts.join(", ") + ')';
}

void BindStored(TPlainDatabase& db, sqlite3_stmt* insert, int at, const QVariant& value)
{
    int rc = SQLITE_OK;
    // The variant's type picks the binding: an invalid variant binds null, integers and booleans
    // bind as 64-bit integers (true as 1), doubles as reals, byte arrays as blobs, anything else
    // as the UTF-8 text of toString.
    switch (value.typeId()) {
    case QMetaType::UnknownType: rc = sqlite3_bind_null(insert, at); break;
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Bool: rc = sqlite3_bind_int64(insert, at, value.toLongLong()); break;
    case QMetaType::Double: rc = sqlite3_bind_double(insert, at, value.toDouble()); break;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, needed because `bytes` dies at the end of
        // this case.
        rc = sqlite3_bind_blob64(insert, at, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
        break;
    }
    default: {
        const QByteArray text = value.toString().toUtf8();
        rc = sqlite3_bind_text64(insert, at, text.constData(), sqlite3_uint64(text.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    }
    if (rc != SQLITE_OK)
        db.Fail();
}

// `done` runs on across all tables, so the progress covers the whole copy rather than restarting
// at each table.
void CopyTable(zdb::TConnection& data, TPlainDatabase& db, const QString& table, qint64& done,
    TPercentProgress& progress, const TExportEvents& events)
{
    const QList<TTransferColumn> columns = TransferColumns(data, table);
    db.Execute(CreateTable(table, columns));
    // Each source index is recreated with its uniqueness and its column order.
    for (const zdb::TIndexInfo& index : data.GetIndexes(table)) {
        QList<QByteArray> names;
        for (const QString& column : index.Columns)
            names << Quoted(column);
        db.Execute(QByteArray(index.Unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ") + Quoted(index.Name) + " ON "
            + Quoted(table) + " (" + names.join(", ") + ')');
    }
    QList<QByteArray> names, marks;
    for (const TTransferColumn& column : columns) {
        names << Quoted(column.Info.Name);
        marks << "?";
    }
    TStatementPtr insert(db.Prepare("INSERT INTO " + Quoted(table) + " (" + names.join(", ") + ") VALUES ("
                             + marks.join(", ") + ')'),
        &sqlite3_finalize);
    zdb::TStatement select = data.Prepare(QStringLiteral("SELECT * FROM ") + zdb::BracketName(table));
    // Column i of the select binds to parameter i + 1, since SQLite numbers parameters from 1.
    while (select.Next()) {
        for (int i = 0; i < columns.size(); ++i)
            BindStored(db, insert.get(), i + 1, select.StoredValue(i));
        if (sqlite3_step(insert.get()) != SQLITE_DONE)
            db.Fail();
        // Reset lets the one prepared insert serve every row; the next row's binds overwrite the
        // old values.
        sqlite3_reset(insert.get());
        progress.Step(++done);
        // Checked after each row, so a stop ends the copy within one row.
        StopWhenAsked(events);
    }
}

// SQLite's own locks of a file: its pending and reserved bytes and its shared range.
constexpr off_t kSqliteLocks = 0x40000000;
constexpr off_t kSqliteLockBytes = 2 + 510;

// A target that another program holds: a SQLite lock on it (a reader's or a writer's), or a
// journal or a WAL beside it that holds pages (a writer's, or one a crash left, which would be
// played back into the new file). While the object lives it holds those locks itself, so that
// no program starts on the old file before the new one takes its place.
class TTargetLock {
public:
    explicit TTargetLock(const QString& target)
    {
        // A target that does not exist yet has nothing to hold: Held stays false.
        if (!QFileInfo::exists(target))
            return;
        fHeld = zdb::TConnection::IsFileInUse(target) || Journaled(target);
        if (fHeld)
            return; // a connection of this process has it: no descriptor of ours may touch it
        const QByteArray path = QFile::encodeName(target);
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = kSqliteLocks;
        lock.l_len = kSqliteLockBytes;
        // F_OFD_SETLK does not wait: if another process holds any SQLite lock in that range it
        // fails and the target counts as held. An OFD lock belongs to this descriptor and lasts
        // until the destructor closes it.
        fFd = open(path.constData(), O_RDWR | O_CLOEXEC);
        if (fFd >= 0) {
            fHeld = fcntl(fFd, F_OFD_SETLK, &lock) != 0;
            return;
        }
        fFd = open(path.constData(), O_RDONLY | O_CLOEXEC); // a read-only file: a look only
        // Without write access a write lock cannot be taken, so F_OFD_GETLK only reports whether a
        // conflicting lock exists, without taking one.
        fHeld = fFd >= 0 && fcntl(fFd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    }
    ~TTargetLock()
    {
        if (fFd >= 0)
            close(fFd);
    }
    TTargetLock(const TTargetLock&) = delete;
    TTargetLock& operator=(const TTargetLock&) = delete;

    bool Held() const { return fHeld; }

private:
    static bool Journaled(const QString& target)
    {
        // Any non-empty WAL counts as holding pages; a rollback journal counts only when its first
        // 8 bytes are not all zero, so an empty or zeroed journal does not.
        if (QFileInfo(target + QStringLiteral("-wal")).size() > 0)
            return true;
        QFile journal(target + QStringLiteral("-journal"));
        if (!journal.open(QIODevice::ReadOnly))
            return false;
        const QByteArray header = journal.read(8); // zeroed once its transaction is over
        return header.count('\0') != header.size();
    }

    int fFd = -1;
    bool fHeld = false;
};

[[noreturn]] void RaiseBusy(const QString& target)
{
    throw EZidoError(Language.SectionText("frmExport", "msgMSACCESSFileOutBusy").arg(target));
}

} // namespace

void WriteDatabaseCopy(zdb::TConnection& data, const QStringList& tables, const QString& target,
    const TExportEvents& events)
{
    // This lock is a temporary released at once: it only refuses before any work is done.
    if (TTargetLock(target).Held())
        RaiseBusy(target);
    const QFileInfo info(target);
    // Same folder as the target, so the final rename stays on one file system; /d/data.db gets a
    // hidden name such as /d/.data.db.a1b2c3.
    QTemporaryFile temporary(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    if (!temporary.open())
        RaiseAbort(temporary.errorString());
    // Closed so SQLite can open it by name; the object still deletes the file on destruction until
    // auto-remove is turned off.
    temporary.close();
    try {
        if (events.OnProgress)
            events.OnProgress(TExportPhase::Counting, 0);
        qint64 total = 0;
        for (const QString& table : tables)
            total += data.Scalar(QStringLiteral("SELECT COUNT(*) FROM ") + zdb::BracketName(table)).toLongLong();
        TPercentProgress progress(events.OnProgress ? [&events](int percent) { events.OnProgress(TExportPhase::Records, percent); }
                                                     : std::function<void(int)>(),
            total);
        qint64 done = 0;
        TPlainDatabase db(temporary.fileName());
        // With journaling off there is no rollback, which suits a file that is thrown away whole
        // on any failure.
        db.Execute("PRAGMA journal_mode=OFF");
        db.Execute("BEGIN");
        for (const QString& table : tables)
            CopyTable(data, db, table, done, progress, events);
        if (events.OnProgress)
            events.OnProgress(TExportPhase::Saving, 0);
        db.Execute("COMMIT");
        db.Close();
    } catch (const zdb::EDatabaseError& error) {
        StopWhenAsked(events); // an interrupted read
        RaiseAbort(error.Message());
    }
    // A stop asked during the commit is still honoured before the target is touched.
    StopWhenAsked(events);
    temporary.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    // Held until the function returns, so no other program starts on the old target between this
    // check and the rename.
    const TTargetLock lock(target);
    if (lock.Held())
        RaiseBusy(target);
    if (QString reason; !ReplaceFile(temporary.fileName(), target, &reason))
        RaiseAbort(reason);
    // The file now lives under the target's name; with auto-remove on, the destructor would try to
    // delete the temporary path.
    temporary.setAutoRemove(false);
}
