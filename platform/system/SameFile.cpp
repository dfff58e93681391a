/*
 * Compares two names either by the file they reach (std::filesystem::equivalent) or by spelling
 * alone.
 */
#include "SameFile.h"

#include <QFile>
#include <filesystem>
#include <system_error>

bool IsSameFile(const QString& a, const QString& b)
{
    std::error_code error;
    // The error_code overload does not throw, so a missing file or another error gives false.
    return std::filesystem::equivalent(std::filesystem::path(QFile::encodeName(a).toStdString()),
                                       std::filesystem::path(QFile::encodeName(b).toStdString()), error)
        && !error;
}

bool IsSamePath(const QString& a, const QString& b)
{
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    return a.compare(b, Qt::CaseInsensitive) == 0;
#else
    return a == b;
#endif
}
