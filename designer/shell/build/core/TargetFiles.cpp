/*
 * Reads and writes whole files, turning an open, short-write or commit failure into
 * RaiseFileError, with the writing flag set for writes.
 */
#include "TargetFiles.h"

#include "FileError.h"

#include <QFile>
#include <QSaveFile>

QByteArray ReadWholeFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        RaiseFileError(file, false);
    return file.readAll();
}

void WriteWholeFile(const QString& fileName, const QByteArray& bytes)
{
    QSaveFile file(fileName);
    // QSaveFile writes aside and renames on commit, so any failure leaves the old file untouched.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        RaiseFileError(file, true);
}
