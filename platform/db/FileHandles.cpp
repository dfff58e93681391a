#include "FileHandles.h"

#include "DbError.h"
#include "DbFileHeader.h"
#include "DbMessages.h"
#include "FileError.h"
#include "HeaderVfs.h"
#include "JetFunctions.h"

#include <QFile>
#include <sqlite3.h>

namespace zdb {

namespace {

constexpr int BusyTimeoutMs = 5000;

} // namespace

// Closes a handle. An exclusive handle keeps its journal file between transactions; back in
// normal locking, the read that drops the lock also removes it. That read has rolled back any
// hot journal, so a journal still there beside an exclusive handle, alone on the file, is one
// that a crash outside a transaction left: removed too. A shared handle has none left.
void CloseHandle(sqlite3* db, bool exclusive)
{
    if (exclusive) {
        if (!sqlite3_get_autocommit(db))
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        if (sqlite3_exec(db, "PRAGMA locking_mode=NORMAL; SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr)
            == SQLITE_OK)
            QFile::remove(QString::fromUtf8(sqlite3_db_filename(db, "main")) + QStringLiteral("-journal"));
    }
    sqlite3_close(db);
}

sqlite3* OpenHandle(const QString& fileName, bool exclusive, bool building)
{
    HeaderVfs::Name();
    sqlite3* db = nullptr;
    const QByteArray uri = HeaderVfs::Uri(fileName, exclusive, building);
    const int rc = sqlite3_open_v2(uri.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    if (rc != SQLITE_OK) {
        const int code = db ? sqlite3_extended_errcode(db) : rc;
        sqlite3_close(db);
        if ((code & 0xFF) == SQLITE_CANTOPEN && IsReadOnlyPath(fileName))
            RaiseSqlite(nullptr, SQLITE_READONLY, QString(), fileName);
        if ((code & 0xFF) == SQLITE_CANTOPEN) {
            EDatabaseError missing(TDbErrorKind::NotFound, DbMessages::NotFound(fileName));
            missing.SetFileName(fileName);
            throw missing;
        }
        RaiseSqlite(nullptr, code, QString(), fileName);
    }
    sqlite3_extended_result_codes(db, 1);
    // A quoted name is always a name: a missing column is an error, never a string.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    JetFunctions::Register(db);
    try {
        sqlite3_busy_timeout(db, exclusive ? 0 : BusyTimeoutMs);
        ExecNative(db, exclusive ? "PRAGMA locking_mode=EXCLUSIVE" : "PRAGMA locking_mode=NORMAL");
        ExecNative(db, "PRAGMA journal_mode=DELETE; PRAGMA foreign_keys=ON; SELECT count(*) FROM sqlite_master");
    } catch (const EDatabaseError& e) {
        sqlite3_close(db);
        switch (e.Kind()) {
        case TDbErrorKind::FileInUse: RaiseSqlite(nullptr, SQLITE_BUSY, QString(), fileName);
        case TDbErrorKind::NotADatabase: RaiseSqlite(nullptr, SQLITE_NOTADB, QString(), fileName);
        case TDbErrorKind::Damaged: RaiseSqlite(nullptr, SQLITE_CORRUPT, e.Statement(), fileName);
        case TDbErrorKind::ReadOnly: RaiseSqlite(nullptr, SQLITE_READONLY, e.Statement(), fileName);
        case TDbErrorKind::DiskFull: RaiseSqlite(nullptr, SQLITE_FULL, e.Statement(), fileName);
        default: throw;
        }
    }
    return db;
}

void StartNewFile(const QString& fileName, const QString& reportedName)
{
    QFile file(fileName);
    const QByteArray page = DbFileHeader::NewPage();
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || file.write(page) != page.size() || !file.flush()) {
        const QString reason = file.errorString();
        const TFileFault fault = FileFaultOf(fileName, true, file.error() == QFileDevice::ResourceError);
        if (file.isOpen())
            file.remove();
        switch (fault) {
        case TFileFault::ReadOnly: RaiseSqlite(nullptr, SQLITE_READONLY, QString(), reportedName);
        case TFileFault::DiskFull: RaiseSqlite(nullptr, SQLITE_FULL, QString(), reportedName);
        default: break;
        }
        EDatabaseError error(fault == TFileFault::NotFound ? TDbErrorKind::NotFound : TDbErrorKind::Other,
            DbMessages::CannotCreate(reportedName, reason));
        error.SetFileName(reportedName);
        throw error;
    }
}

} // namespace zdb
