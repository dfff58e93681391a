/*
 * Wraps the process's default SQLite VFS so that each main database file is read past a leading
 * header page. On open the shim checks that page and shifts every later read, write, truncate,
 * size and size hint by one page. Journals and temporary files go straight to the real VFS. Each
 * open main file also takes a shared or exclusive open-file-description lock on one byte of the
 * page. These locks are counted per file and process in a table guarded by a mutex, and released
 * on close. Name registers the shim once, Uri builds a URI that selects it, and IsFileInUse reads
 * the same table before probing the file.
 */
#include "HeaderVfs.h"

#include "DbFileHeader.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zdb::HeaderVfs {

namespace {

// Added to every main-file offset: with a page of P bytes, SQLite's offset 0 is real offset P.
constexpr sqlite3_int64 Shift = DbFileHeader::PageSize;
constexpr off_t LockByte = 1024; // inside the header page, never locked by SQLite itself

// One lock descriptor per file and process. Open-file-description locks conflict between
// processes and between descriptors, and closing another descriptor of the file does not
// release them. The descriptor is closed only when the last connection of the process
// leaves, so SQLite's own POSIX locks of other connections are never dropped by us.
struct TFileLock {
    // The descriptor that carries the lock; it stays open while either count is above zero.
    int Fd = -1;
    // Connections of this process using the file in each mode; AcquireLock lets Exclusive reach at
    // most 1, and never beside a nonzero Shared.
    int Shared = 0;
    int Exclusive = 0;
};

std::mutex LocksMutex;
// Keyed by device and inode, so two paths to one file share a single entry and a single lock.
std::map<std::pair<dev_t, ino_t>, TFileLock> Locks;

// Non-blocking: returns false at once when another descriptor or process holds a conflicting lock
// on LockByte, without waiting.
bool SetLock(int fd, short type)
{
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = LockByte;
    fl.l_len = 1;
    return fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

// Base comes first, so SQLite's sqlite3_file pointer is this struct; the real VFS's file object
// lies right after it (shim + 1), and szOsFile reserves room for both.
struct TShimFile {
    sqlite3_file Base;
    sqlite3_file* Real;
    std::pair<dev_t, ino_t> Key;
    bool Exclusive;
};

sqlite3_vfs* RealVfs = nullptr;
sqlite3_vfs ShimVfs;
sqlite3_io_methods ShimMethods;

sqlite3_file* RealOf(sqlite3_file* f) { return reinterpret_cast<TShimFile*>(f)->Real; }

// An unknown key is ignored. Closing the descriptor drops the lock for the whole process, so it
// happens only when both counts reach zero.
void ReleaseLock(const std::pair<dev_t, ino_t>& key, bool exclusive)
{
    std::lock_guard guard(LocksMutex);
    auto it = Locks.find(key);
    if (it == Locks.end())
        return;
    (exclusive ? it->second.Exclusive : it->second.Shared)--;
    if (it->second.Exclusive + it->second.Shared == 0) {
        close(it->second.Fd);
        Locks.erase(it);
    }
}

// SQLITE_OK, or SQLITE_BUSY when another holder forbids this use.
int AcquireLock(const char* path, bool exclusive, std::pair<dev_t, ino_t>& key)
{
    // stat runs before the mutex is taken, to get the key; a path that cannot be stat'ed is
    // reported as CANTOPEN.
    struct stat st {};
    if (stat(path, &st) != 0)
        return SQLITE_CANTOPEN;
    key = {st.st_dev, st.st_ino};
    std::lock_guard guard(LocksMutex);
    auto it = Locks.find(key);
    // Inside this process the table decides: an exclusive request, or any request beside an
    // exclusive holder, is BUSY without touching any lock, and a further shared use only counts.
    if (it != Locks.end()) {
        if (exclusive || it->second.Exclusive > 0)
            return SQLITE_BUSY;
        it->second.Shared++;
        return SQLITE_OK;
    }
    const int fd = open(path, O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return SQLITE_CANTOPEN;
    // A conflict with another process is BUSY; the descriptor is closed because no entry records
    // it.
    if (!SetLock(fd, exclusive ? F_WRLCK : F_RDLCK)) {
        close(fd);
        return SQLITE_BUSY;
    }
    TFileLock lock;
    lock.Fd = fd;
    (exclusive ? lock.Exclusive : lock.Shared) = 1;
    Locks.emplace(key, lock);
    return SQLITE_OK;
}

int ShimClose(sqlite3_file* f)
{
    auto* shim = reinterpret_cast<TShimFile*>(f);
    // The real file is closed first, and only if its own open succeeded, before this connection's
    // count is released.
    const int rc = shim->Real->pMethods ? shim->Real->pMethods->xClose(shim->Real) : SQLITE_OK;
    ReleaseLock(shim->Key, shim->Exclusive);
    return rc;
}

int ShimRead(sqlite3_file* f, void* buf, int amount, sqlite3_int64 offset)
{
    sqlite3_file* real = RealOf(f);
    return real->pMethods->xRead(real, buf, amount, offset + Shift);
}

int ShimWrite(sqlite3_file* f, const void* buf, int amount, sqlite3_int64 offset)
{
    sqlite3_file* real = RealOf(f);
    return real->pMethods->xWrite(real, buf, amount, offset + Shift);
}

int ShimTruncate(sqlite3_file* f, sqlite3_int64 size)
{
    sqlite3_file* real = RealOf(f);
    return real->pMethods->xTruncate(real, size + Shift);
}

int ShimSync(sqlite3_file* f, int flags)
{
    sqlite3_file* real = RealOf(f);
    return real->pMethods->xSync(real, flags);
}

// Reports only what lies past the page, e.g. a real size of P + 4096 gives 4096, and P or less
// gives 0.
int ShimFileSize(sqlite3_file* f, sqlite3_int64* size)
{
    sqlite3_file* real = RealOf(f);
    const int rc = real->pMethods->xFileSize(real, size);
    if (rc == SQLITE_OK)
        *size = *size > Shift ? *size - Shift : 0;
    return rc;
}

// Lock calls pass through unshifted, so SQLite's lock bytes fall at the real VFS's usual offsets
// in the real file.
int ShimLock(sqlite3_file* f, int level) { return RealOf(f)->pMethods->xLock(RealOf(f), level); }
int ShimUnlock(sqlite3_file* f, int level) { return RealOf(f)->pMethods->xUnlock(RealOf(f), level); }

int ShimCheckReservedLock(sqlite3_file* f, int* out)
{
    return RealOf(f)->pMethods->xCheckReservedLock(RealOf(f), out);
}

int ShimFileControl(sqlite3_file* f, int op, void* arg)
{
    sqlite3_file* real = RealOf(f);
    // The size hint is the only control here that carries a file offset and needs the shift.
    if (op == SQLITE_FCNTL_SIZE_HINT) {
        sqlite3_int64 hint = *static_cast<sqlite3_int64*>(arg) + Shift;
        return real->pMethods->xFileControl(real, op, &hint);
    }
    return real->pMethods->xFileControl(real, op, arg);
}

int ShimSectorSize(sqlite3_file* f) { return RealOf(f)->pMethods->xSectorSize(RealOf(f)); }

int ShimDeviceCharacteristics(sqlite3_file* f)
{
    return RealOf(f)->pMethods->xDeviceCharacteristics(RealOf(f));
}

// Main database files are shifted; journals and temporary files pass straight through,
// the real VFS's file object sitting at the start of ours.
int ShimOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags)
{
    if (!(flags & SQLITE_OPEN_MAIN_DB) || !name)
        return RealVfs->xOpen(RealVfs, name, f, flags, outFlags);

    auto* shim = reinterpret_cast<TShimFile*>(f);
    // pMethods stays null until every check passes, so SQLite does not call ShimClose on a file
    // whose open failed.
    shim->Base.pMethods = nullptr;
    shim->Real = reinterpret_cast<sqlite3_file*>(shim + 1);
    shim->Exclusive = sqlite3_uri_boolean(name, "exclusive", 0) != 0;
    // CREATE is removed, so a missing main file fails to open; new files come from StartNewFile,
    // which writes the page first.
    int rc = RealVfs->xOpen(RealVfs, name, shim->Real, flags & ~SQLITE_OPEN_CREATE, outFlags);
    if (rc != SQLITE_OK)
        return rc;

    // A file of ours holds its SQLite part past the page; only a file being built may lack it.
    const bool building = sqlite3_uri_boolean(name, "new", 0) != 0;
    sqlite3_int64 size = 0;
    rc = shim->Real->pMethods->xFileSize(shim->Real, &size);
    QByteArray page(DbFileHeader::PageSize, '\0');
    if (rc == SQLITE_OK)
        rc = shim->Real->pMethods->xRead(shim->Real, page.data(), page.size(), 0);
    // A read error is returned as is; a short read, a page that is not ours, or nothing past the
    // page outside building gives NOTADB.
    if (rc != SQLITE_OK || !DbFileHeader::IsOurPage(page) || (size <= Shift && !building)) {
        shim->Real->pMethods->xClose(shim->Real);
        return rc == SQLITE_OK || rc == SQLITE_IOERR_SHORT_READ ? SQLITE_NOTADB : rc;
    }
    rc = AcquireLock(name, shim->Exclusive, shim->Key);
    if (rc != SQLITE_OK) {
        shim->Real->pMethods->xClose(shim->Real);
        return rc;
    }
    shim->Base.pMethods = &ShimMethods;
    return SQLITE_OK;
}

void Register()
{
    // The default VFS is copied whole, so every VFS call except xOpen goes to it unchanged.
    RealVfs = sqlite3_vfs_find(nullptr);
    ShimVfs = *RealVfs;
    ShimVfs.iVersion = std::min(RealVfs->iVersion, 3);
    // Room for the shim's fields followed by the real file object.
    ShimVfs.szOsFile = int(sizeof(TShimFile)) + RealVfs->szOsFile;
    ShimVfs.zName = "zido";
    ShimVfs.pNext = nullptr;
    ShimVfs.xOpen = ShimOpen;

    // Version 1: no shared memory (so no WAL) and no memory mapping of the shifted file.
    ShimMethods = {};
    ShimMethods.iVersion = 1;
    ShimMethods.xClose = ShimClose;
    ShimMethods.xRead = ShimRead;
    ShimMethods.xWrite = ShimWrite;
    ShimMethods.xTruncate = ShimTruncate;
    ShimMethods.xSync = ShimSync;
    ShimMethods.xFileSize = ShimFileSize;
    ShimMethods.xLock = ShimLock;
    ShimMethods.xUnlock = ShimUnlock;
    ShimMethods.xCheckReservedLock = ShimCheckReservedLock;
    ShimMethods.xFileControl = ShimFileControl;
    ShimMethods.xSectorSize = ShimSectorSize;
    ShimMethods.xDeviceCharacteristics = ShimDeviceCharacteristics;
    // Registered with 0, so it is not made the default; only URIs naming it use the shim.
    sqlite3_vfs_register(&ShimVfs, 0);
}

} // namespace

const char* Name()
{
    static std::once_flag once;
    std::call_once(once, Register);
    return ShimVfs.zName;
}

QByteArray Uri(const QString& fileName, bool exclusive, bool building)
{
    // The absolute path is percent-encoded with slashes kept, e.g. "/a b/x.db" exclusive gives
    // "file:/a%20b/x.db?vfs=zido&exclusive=1".
    QByteArray uri = "file:" + QUrl::toPercentEncoding(QFileInfo(fileName).absoluteFilePath(), "/");
    uri += "?vfs=";
    uri += Name();
    if (exclusive)
        uri += "&exclusive=1";
    if (building)
        uri += "&new=1";
    return uri;
}

bool IsFileInUse(const QString& fileName)
{
    const QByteArray path = QFile::encodeName(QFileInfo(fileName).absoluteFilePath());
    struct stat st {};
    if (stat(path.constData(), &st) != 0)
        return false;
    {
        std::lock_guard guard(LocksMutex);
        if (Locks.count({st.st_dev, st.st_ino}))
            return true;
    }
    // No connection of ours has it: a probe descriptor cannot drop anyone's lock.
    const int fd = open(path.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;
    // A write lock can be set only if no other process holds either kind, so its success means the
    // file is free.
    const bool free = SetLock(fd, F_WRLCK);
    close(fd);
    return !free;
}

} // namespace zdb::HeaderVfs
