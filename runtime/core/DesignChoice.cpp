/*
 * Chooses the application database the runtime opens, from the command-line arguments and the
 * program's own file name.
 */
#include "DesignChoice.h"

#include "ProgramFolders.h"

#include <QDir>
#include <QFileInfo>

QString RuntimeTemplateName()
{
    return QStringLiteral("Veruvira") + ExecutableSuffix();
}

QString ProgramSiblingFile(const QString& programFile, const QString& extension)
{
    const QFileInfo info(programFile);
    QString name = info.fileName();
    const QString suffix = ExecutableSuffix();
    // The suffix compares case-insensitively: "App.EXE" with ".exe" gives "App.res"; an empty
    // suffix leaves "App" whole, giving "App.res".
    if (!suffix.isEmpty() && name.endsWith(suffix, Qt::CaseInsensitive))
        name.chop(suffix.size());
    return info.dir().filePath(name + extension);
}

TDesignChoice ChooseDesignFile(const QStringList& arguments, const QString& programFile,
    const QString& commonAppDataFolder)
{
    if (!arguments.isEmpty())
        return { false, arguments.first() };
    if (QFileInfo(programFile).fileName() == RuntimeTemplateName())
        return { true, QString() };
    const QString beside = ProgramSiblingFile(programFile, QStringLiteral(".res"));
    if (QFileInfo::exists(beside))
        return { false, beside };
    // Only the file name of the sibling is kept, moved into the common folder.
    return { false, QDir(commonAppDataFolder).filePath(QFileInfo(beside).fileName()) };
}
