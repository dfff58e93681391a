/*
 * Copies a build's output tree over a target tree but keeps the files a user changed, judging them
 * by the SHA-256 sums in a record file. PutWrittenFiles walks the output files in sorted order and
 * compares each one with its copy in the target and with the recorded sums. It replaces a target
 * file only when that file is missing or holds a sum the build wrote earlier. The record is saved
 * before each replacement, holding both the old and the new sum, and again after the loop.
 */
#include "WrittenFiles.h"

#include "ReplaceFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSet>
#include <algorithm>
#include <stdexcept>

namespace {

// Path under the target -> the sums a file there may hold to count as written by the build
// (two while a file is being replaced, so a build killed then still knows either).
using TRecord = QHash<QString, QSet<QByteArray>>;

QByteArray Sum(const QString& fileName)
{
    QFile file(fileName);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // An unreadable file gives an empty sum rather than raising.
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return {};
    return hash.result().toHex();
}

// Lines "<sum>  <path>", as sha256sum writes them.
TRecord ReadRecord(const QString& fileName)
{
    TRecord record;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return record;
    while (!file.atEnd()) {
        // Drops the newline that WriteRecord ends each line with.
        const QByteArray line = file.readLine().chopped(1);
        const qsizetype gap = line.indexOf("  ");
        // A line with no double blank, or one that begins with it, is skipped.
        if (gap > 0)
            record[QString::fromUtf8(line.mid(gap + 2))].insert(line.left(gap));
    }
    return record;
}

void WriteRecord(const QString& fileName, const TRecord& record)
{
    // Paths are sorted, and so are the sums within a path, so the same record always gives the
    // same text.
    QStringList paths = record.keys();
    paths.sort();
    QByteArray text;
    for (const QString& path : std::as_const(paths)) {
        QList<QByteArray> sums = record[path].values();
        std::sort(sums.begin(), sums.end());
        for (const QByteArray& sum : std::as_const(sums))
            text += sum + "  " + path.toUtf8() + '\n';
    }
    // QSaveFile keeps the old record whole until commit succeeds.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        throw std::runtime_error("cannot write " + fileName.toStdString());
}

QStringList RelativeFiles(const QString& folder)
{
    QStringList files;
    const QDir root(folder);
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << root.relativeFilePath(it.next());
    files.sort();
    return files;
}

} // namespace

QStringList PutWrittenFiles(const QString& written, const QString& target, const QString& record)
{
    TRecord sums = ReadRecord(record);
    QStringList kept;
    for (const QString& path : RelativeFiles(written)) {
        const QString from = QDir(written).filePath(path);
        const QString to = QDir(target).filePath(path);
        const QByteArray fresh = Sum(from);
        if (QFileInfo::exists(to)) {
            const QByteArray present = Sum(to);
            // The bytes are already in place, so nothing is copied and any older sum for this path
            // is forgotten.
            if (present == fresh) {
                sums[path] = { fresh };
                continue;
            }
            // A file whose sum the record lacks was changed, or was never written by the build,
            // and is kept. A path with no record gives an empty set here.
            if (!sums.value(path).contains(present)) {
                kept << path;
                continue;
            }
        }
        sums[path].insert(fresh);
        // Saved before ReplaceFile, so the new sum is on disk while the replacement is under way.
        WriteRecord(record, sums);
        QString error;
        if (!QDir().mkpath(QFileInfo(to).path()) || !ReplaceFile(from, to, &error))
            throw std::runtime_error("cannot write " + to.toStdString() + ": " + error.toStdString());
        // Once the copy is done, only the new sum remains for this path.
        sums[path] = { fresh };
    }
    // This final save also covers paths that matched without a copy and paths whose older sums
    // were dropped.
    WriteRecord(record, sums);
    return kept;
}
