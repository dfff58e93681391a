#include "Shell.h"

#include <QFileInfo>
#include <QProcess>

namespace {

bool OpenWithDesktop(const QString& target)
{
    return QProcess::startDetached(QStringLiteral("xdg-open"), { target });
}

} // namespace

void ShellOpen(const QString& target)
{
    OpenWithDesktop(target);
}

bool ExecuteFileEx(const QString& fileName, const QStringList& arguments, bool /*hidden*/)
{
    const QFileInfo info(fileName);
    if (!info.exists())
        return false;
    if (info.isFile() && info.isExecutable())
        return QProcess::startDetached(info.absoluteFilePath(), arguments, info.absolutePath());
    return OpenWithDesktop(info.absoluteFilePath());
}

bool ExecuteFile(const QString& fileName, const QStringList& arguments)
{
    return ExecuteFileEx(fileName, arguments, false);
}
