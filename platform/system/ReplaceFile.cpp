#include "ReplaceFile.h"

#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstring>

bool ReplaceFile(const QString& from, const QString& to, QString* error)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    if (error)
        *error = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}
