// Whole-file operations of the engine: snapshot copies and compaction in place.
#include "Connection.h"

#include "DbError.h"
#include "DbMessages.h"
#include "FileHandles.h"
#include "HeaderVfs.h"
#include "ReplaceFile.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace zdb {

namespace {

constexpr int BusyRetries = 250; // 50 ms each: a writer of the source commits meanwhile

void CopyPages(sqlite3* from, sqlite3* to)
{
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup)
        RaiseSqlite(to, sqlite3_errcode(to), QStringLiteral("BACKUP"));
    int rc = SQLITE_OK;
    for (int busy = 0; busy < BusyRetries;) {
        rc = sqlite3_backup_step(backup, -1);
        if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED)
            break;
        ++busy;
        sqlite3_sleep(50);
    }
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE)
        RaiseSqlite(to, rc, QStringLiteral("BACKUP"));
}

} // namespace

void TConnection::SnapshotDatabase(const QString& source, const QString& newFile)
{
    sqlite3* from = OpenHandle(source, false);
    sqlite3* to = nullptr;
    try {
        StartNewFile(newFile, newFile);
        try {
            to = OpenHandle(newFile, true, true);
            CopyPages(from, to);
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
                                 const std::function<void(const QString& copy)>& beforeReplace)
{
    sqlite3* db = OpenHandle(fileName, true);
    try {
        QFile::remove(tempFile);
        StartNewFile(tempFile, fileName);
        // open until renamed, so that another program sees the copy in use, not left over; its
        // engine handles are all closed before this one is
        QFile held(tempFile);
        held.open(QIODevice::ReadOnly);
        try {
            const QString uri = QString::fromUtf8(HeaderVfs::Uri(tempFile, true, true));
            ExecNative(db, QStringLiteral("VACUUM INTO '") + uri + u'\'');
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
