#include "VersionSwitch.h"

#include "Version.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <cstdio>

bool IsVersionSwitch(const QStringList& arguments)
{
    return arguments.size() >= 2 && arguments[0].toUpper() == "/V" && !arguments[1].isEmpty();
}

int HandleVersionSwitch(const QStringList& arguments, const QString& programFolder)
{
    const QString fileName = QDir(programFolder).filePath(arguments[1]);
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(kProgramVersion) < 0 || !file.commit()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(fileName), qPrintable(file.errorString()));
        return 1;
    }
    return 0;
}

QString DesignArgument(const QStringList& arguments)
{
    return arguments.isEmpty() || arguments[0].isEmpty() ? QString() : QFileInfo(arguments[0]).absoluteFilePath();
}
