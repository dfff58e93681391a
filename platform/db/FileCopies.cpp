// Whole-file operations of the engine: snapshot copies and compaction in place.
#include "Connection.h"

#include "DbError.h"
#include "DbMessages.h"
#include "FileHandles.h"
#include "HeaderVfs.h"
#include "ReplaceFile.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <sqlite3.h>

namespace zdb {

namespace {

constexpr int BusyRetries = 250; // 50 ms each: a writer of the source commits meanwhile
constexpr int StepPages = 256;

// The pages of `from` into `to`, in steps told to `progress`, all inside one read of the source
// (as one step would make it), so the copy is of one moment.
void CopyPages(sqlite3* from, sqlite3* to, const TProgress& progress)
{
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup)
        RaiseSqlite(to, sqlite3_errcode(to), QStringLiteral("BACKUP"));
    int rc = SQLITE_OK;
    bool reading = false;
    for (int busy = 0; busy < BusyRetries;) {
        if (!reading) {
            sqlite3_exec(from, "BEGIN; SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
            reading = !sqlite3_get_autocommit(from); // a lock refused now is taken by the step
        }
        rc = sqlite3_backup_step(backup, progress ? StepPages : -1);
        if (rc == SQLITE_OK) {
            if (progress
                && !progress(sqlite3_backup_pagecount(backup) - sqlite3_backup_remaining(backup),
                    sqlite3_backup_pagecount(backup))) {
                rc = SQLITE_INTERRUPT;
                break;
            }
            continue;
        }
        if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED)
            break;
        ++busy;
        sqlite3_sleep(50);
    }
    sqlite3_backup_finish(backup);
    if (!sqlite3_get_autocommit(from))
        sqlite3_exec(from, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_DONE)
        RaiseSqlite(to, rc, QStringLiteral("BACKUP"));
}

// The pages a handle reads, told to a progress as `base` plus at most `span` of `total`, while
// it lives; a progress that says stop interrupts the statement running.
class TReadProgress {
public:
    TReadProgress(sqlite3* db, const TProgress& progress, qint64 base, qint64 span, qint64 total)
        : fDb(db)
        , fProgress(progress)
        , fBase(base)
        , fSpan(span)
        , fTotal(total)
        , fStart(Misses())
    {
        if (fProgress)
            sqlite3_progress_handler(fDb, StepsPerCall, Call, this);
    }
    ~TReadProgress() { sqlite3_progress_handler(fDb, 0, nullptr, nullptr); }
    TReadProgress(const TReadProgress&) = delete;
    TReadProgress& operator=(const TReadProgress&) = delete;

private:
    static constexpr int StepsPerCall = 1000;

    qint64 Misses() const
    {
        int current = 0, highest = 0;
        sqlite3_db_status(fDb, SQLITE_DBSTATUS_CACHE_MISS, &current, &highest, 0);
        return current;
    }
    static int Call(void* self)
    {
        auto& p = *static_cast<TReadProgress*>(self);
        return p.fProgress(p.fBase + std::min(p.Misses() - p.fStart, p.fSpan), p.fTotal) ? 0 : 1;
    }

    sqlite3* fDb;
    const TProgress& fProgress;
    qint64 fBase, fSpan, fTotal, fStart;
};

qint64 PragmaInt(sqlite3* db, const char* pragma)
{
    sqlite3_stmt* statement = nullptr;
    qint64 value = 0;
    if (sqlite3_prepare_v2(db, pragma, -1, &statement, nullptr) == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_ROW)
        value = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    return value;
}

// SQLite finds the copy sound.
void CheckCopy(
    const QString& copy, const QString& fileName, const TProgress& progress, qint64 base, qint64 total)
{
    sqlite3* db = OpenHandle(copy, true);
    bool sound = false;
    try {
        const TReadProgress reads(db, progress, base, total - base, total);
        sqlite3_stmt* check = nullptr;
        const int rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
        int step = rc == SQLITE_OK ? sqlite3_step(check) : rc;
        sound = step == SQLITE_ROW
            && qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok") == 0;
        if (step == SQLITE_ROW)
            step = SQLITE_OK;
        sqlite3_finalize(check);
        if (step != SQLITE_OK && step != SQLITE_DONE)
            RaiseSqlite(db, step, QStringLiteral("PRAGMA integrity_check"));
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    CloseHandle(db, true);
    if (!sound)
        throw EDatabaseError(TDbErrorKind::Damaged, DbMessages::Damaged(fileName));
}

} // namespace

void TConnection::SnapshotDatabase(const QString& source, const QString& newFile, const TProgress& progress)
{
    sqlite3* from = OpenHandle(source, false);
    sqlite3* to = nullptr;
    try {
        StartNewFile(newFile, newFile);
        try {
            to = OpenHandle(newFile, true, true);
            CopyPages(from, to, progress);
            CloseHandle(to, true);
        } catch (...) {
            if (to)
                sqlite3_close(to);
            QFile::remove(newFile);
            throw;
        }
    } catch (...) {
        sqlite3_close(from);
        throw;
    }
    CloseHandle(from, false);
}

void TConnection::CompactInPlace(const QString& fileName, const QString& tempFile,
    const std::function<void(const QString& copy)>& beforeReplace, const TProgress& progress)
{
    sqlite3* db = OpenHandle(fileName, true);
    try {
        // the copy reads each page in use, the check each page of the copy
        const qint64 pages = std::max<qint64>(
            1, PragmaInt(db, "PRAGMA page_count") - PragmaInt(db, "PRAGMA freelist_count"));
        QFile::remove(tempFile);
        StartNewFile(tempFile, fileName);
        // open until renamed, so that another program sees the copy in use, not left over; its
        // engine handles are all closed before this one is
        QFile held(tempFile);
        held.open(QIODevice::ReadOnly);
        try {
            const QString uri = QString::fromUtf8(HeaderVfs::Uri(tempFile, true, true));
            {
                const TReadProgress reads(db, progress, 0, pages, 2 * pages);
                ExecNative(db, QStringLiteral("VACUUM INTO '") + uri + u'\'');
            }
            CheckCopy(tempFile, fileName, progress, pages, 2 * pages);
            beforeReplace(tempFile);
            QString reason;
            if (!ReplaceFile(tempFile, QFileInfo(fileName).absoluteFilePath(), &reason))
                throw EDatabaseError(TDbErrorKind::Other, DbMessages::CannotCreate(fileName, reason));
        } catch (...) {
            QFile::remove(tempFile);
            throw;
        }
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    CloseHandle(db, true);
}

} // namespace zdb
