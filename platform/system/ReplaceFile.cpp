/*
 * Works out where a replacement must land (ReplacedFile) and renames a new file onto it with
 * std::rename, reporting the C library's errno text on failure.
 */
#include "ReplaceFile.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>

QString ReplacedFile(const QString& target)
{
    const QFileInfo info(target);
    if (!info.isSymLink())
        return info.absoluteFilePath();
    if (info.exists())
        return info.isDir() ? info.absoluteFilePath() : info.canonicalFilePath();
    // a link that names nothing (yet): follow the links as far as they go
    QFileInfo file = info;
    // The cap of 40 stops links that point at one another from looping for ever; the last file
    // reached is returned.
    for (int depth = 0; file.isSymLink() && depth < 40; ++depth)
        file = QFileInfo(file.symLinkTarget());
    return file.absoluteFilePath();
}

bool ReplaceFile(const QString& from, const QString& to, QString* error)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(ReplacedFile(to)).constData())
        == 0)
        return true;
    if (error)
        *error = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}
