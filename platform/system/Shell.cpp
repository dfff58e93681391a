/*
 * Opens targets through xdg-open, either unwatched or watched by ShellOpenChecked, and starts
 * executable files directly with their own folder as the working folder.
 */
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

void ShellOpenChecked(const QString& target, QObject* context, std::function<void()> failed)
{
    // No pipes: a program the opener starts may outlive it, and us.
    auto* opener = new QProcess(context);
    opener->setStandardOutputFile(QProcess::nullDevice());
    opener->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(
        opener, &QProcess::errorOccurred, context, [opener, failed](QProcess::ProcessError error) {
            // Only a failed start is handled here, because no finished signal follows it; a crash
            // still ends with finished, which reports it.
            if (error != QProcess::FailedToStart)
                return;
            opener->deleteLater();
            failed();
        });
    QObject::connect(
        opener, &QProcess::finished, context, [opener, failed](int code, QProcess::ExitStatus status) {
            opener->deleteLater();
            // A crash or a non-zero exit code of the opener counts as failure.
            if (status != QProcess::NormalExit || code != 0)
                failed();
        });
    opener->start(QStringLiteral("xdg-open"), { target });
}

bool ExecuteFileEx(const QString& fileName, const QStringList& arguments, bool /*hidden*/)
{
    const QFileInfo info(fileName);
    if (!info.exists())
        return false;
    // A folder or a file that is not executable goes to the desktop opener instead, and the
    // arguments are dropped.
    if (info.isFile() && info.isExecutable())
        return QProcess::startDetached(info.absoluteFilePath(), arguments, info.absolutePath());
    return OpenWithDesktop(info.absoluteFilePath());
}

bool ExecuteFile(const QString& fileName, const QStringList& arguments)
{
    return ExecuteFileEx(fileName, arguments, false);
}
