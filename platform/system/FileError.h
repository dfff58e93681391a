#pragma once

#include "Errors.h"

class QFileDevice;

// What kept a file from being read or written, as far as it can be told.
enum class TFileFault {
    Other,
    NotFound, // the file or its folder is missing
    ReadOnly, // the file, or the folder it goes into, may not be written
    DiskFull, // no room left on its disk
};

// A file that could not be read or written: its name, its fault, and the system's own words
// (the message, as "file: reason").
class EFileError : public EZidoError {
public:
    EFileError(TFileFault fault, const QString& fileName, const QString& reason);
    TFileFault Fault() const noexcept { return fFault; }
    const QString& FileName() const noexcept { return fFileName; }

private:
    TFileFault fFault;
    QString fFileName;
};

// A file is read-only when it may not be written, and also when no one has the right to write
// it (a superuser may, but the file says it is not to be changed). The same for a folder.
bool IsReadOnlyPath(const QString& path);

// What kept `fileName` from being written (or read), from its state and its folder's;
// `diskReported`: the system said there was no room.
TFileFault FileFaultOf(const QString& fileName, bool writing, bool diskReported = false);

// Raises the failure of an open, read or write of `file`.
[[noreturn]] void RaiseFileError(const QFileDevice& file, bool writing);
