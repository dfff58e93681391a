/*
 * Handles the command-line export mode that writes version and history files without opening a
 * window, and turns a design argument into an absolute path.
 */
#include "VersionSwitch.h"

#include "AboutTexts.h"
#include "Version.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <cstdio>

bool IsVersionSwitch(const QStringList& arguments)
{
    // The switch is compared case-insensitively, so "/v" also matches. The file name must not be
    // empty.
    return arguments.size() >= 2 && arguments[0].toUpper() == "/V" && !arguments[1].isEmpty();
}

int HandleVersionSwitch(const QStringList& arguments, const QString& programFolder)
{
    const QString fileName = QDir(programFolder).filePath(arguments[1]);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves an existing file untouched.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(kProgramVersion) < 0 || !file.commit()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(fileName), qPrintable(file.errorString()));
        return 1;
    }
    // The history file is optional, and an empty third argument counts as absent.
    if (arguments.size() < 3 || arguments[2].isEmpty())
        return 0;
    const QString historyFile = QDir(programFolder).filePath(arguments[2]);
    QString error;
    if (!ExportHistoryHTML(historyFile, QDir(programFolder).filePath(QStringLiteral("Langs/Fran\u00e7ais-Histo.rtf")), error)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(historyFile), qPrintable(error));
        return 1;
    }
    return 0;
}

QString DesignArgument(const QStringList& arguments)
{
    // An empty first argument gives an empty path, the same as no argument.
    return arguments.isEmpty() || arguments[0].isEmpty() ? QString() : QFileInfo(arguments[0]).absoluteFilePath();
}
