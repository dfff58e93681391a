/*
 * Builds file errors that say why a file could not be used. The fault is judged from the file
 * system after the failure: missing folder or file, write permission through stat and access, then
 * the disk's free room. RaiseFileError ties this to a failed QFileDevice, taking a resource error
 * as the system's report of a full disk.
 */
#include "FileError.h"

#include <QFileDevice>
#include <QFileInfo>
#include <QStorageInfo>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Less room than this on a disk is a full disk: no file the programs write fits in it.
constexpr qint64 kFullDiskBytes = 64 * 1024;

} // namespace

EFileError::EFileError(TFileFault fault, const QString& fileName, const QString& reason)
    : EZidoError(fileName + QStringLiteral(": ") + reason)
    , fFault(fault)
    , fFileName(fileName)
{
}

bool IsReadOnlyPath(const QString& path)
{
    const QByteArray name = QFileInfo(path).absoluteFilePath().toLocal8Bit();
    struct stat info {};
    // A path that cannot be examined, such as a missing one, is not read-only.
    if (stat(name.constData(), &info) != 0)
        return false;
    // Read-only when no write bit is set for anyone, or when this process has no write access.
    return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || access(name.constData(), W_OK) != 0;
}

TFileFault FileFaultOf(const QString& fileName, bool writing, bool diskReported)
{
    const QFileInfo file(fileName);
    const QString folder = file.absolutePath();
    // Checks run in order: a missing folder, or a missing file when reading, is NotFound; a read
    // failure otherwise is Other; a write then checks permissions before the disk.
    if (!QFileInfo(folder).isDir() || (!writing && !file.exists()))
        return TFileFault::NotFound;
    if (!writing)
        return TFileFault::Other;
    if ((file.exists() && IsReadOnlyPath(fileName)) || IsReadOnlyPath(folder))
        return TFileFault::ReadOnly;
    const QStorageInfo disk(folder);
    // Full when the system reported it or the disk has less than 64 KiB available.
    if (diskReported || (disk.isValid() && disk.bytesAvailable() < kFullDiskBytes))
        return TFileFault::DiskFull;
    return TFileFault::Other;
}

void RaiseFileError(const QFileDevice& file, bool writing)
{
    const QString name = file.fileName();
    throw EFileError(
        FileFaultOf(name, writing, file.error() == QFileDevice::ResourceError), name, file.errorString());
}
