/*
 * Creates the process's temporary folder on the first call, named with its pid, and schedules one
 * sweep of the folders left by ended processes.
 */
#include "TempFolder.h"

#include "Leftovers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <unistd.h>
#include <utility>

namespace {

QString gEndedParent; // the folder whose ended folders are still to be removed

void RemoveEndedOnce()
{
    if (!gEndedParent.isEmpty())
        RemoveEndedTempFolders(std::exchange(gEndedParent, QString()));
}

// A look at every process: once the program is up, or as it ends when it ends before.
void RemoveEndedLater(const QString& parent)
{
    // Without an application object no timer or post routine can run, so the sweep happens now.
    if (!QCoreApplication::instance()) {
        RemoveEndedTempFolders(parent);
        return;
    }
    gEndedParent = parent;
    QTimer::singleShot(kEndedTempFoldersDelayMs, QCoreApplication::instance(), RemoveEndedOnce);
    // Whichever of the timer and the post routine runs first takes gEndedParent and empties it, so
    // the other finds nothing to do.
    qAddPostRoutine(RemoveEndedOnce);
}

} // namespace

void RemoveEndedTempFolders(const QString& parent)
{
    static const QRegularExpression name(QStringLiteral("^zidoruvi-([1-9]\\d*)-[A-Za-z0-9]{6}$"));
    const QDir dir(parent);
    QStringList ended;
    for (const QFileInfo& entry : dir.entryInfoList({ QStringLiteral("zidoruvi-*") }, QDir::Dirs | QDir::Hidden)) {
        const QRegularExpressionMatch match = name.match(entry.fileName());
        const QString pid = match.captured(1);
        // A folder counts as ended only when its name matches fully, it is a real folder owned by
        // this user, its pid is not ours, and /proc has no entry for it; for example,
        // zidoruvi-4711-a1B2c3 with no /proc/4711.
        if (match.hasMatch() && !entry.isSymLink() && entry.ownerId() == getuid()
            && pid.toLongLong() != QCoreApplication::applicationPid() && !QFileInfo::exists("/proc/" + pid))
            ended << entry.absoluteFilePath();
    }
    RemoveLeftovers(ended);
}

QString GetTempDirectory()
{
    // The static makes creation and scheduling happen once; QTemporaryDir replaces the XXXXXX with
    // random characters.
    static QTemporaryDir folder([] {
        const QString parent = QDir::tempPath();
        RemoveEndedLater(parent);
        return parent + QStringLiteral("/zidoruvi-%1-XXXXXX").arg(QCoreApplication::applicationPid());
    }());
    // When the folder cannot be made, the shared temporary folder is used instead, still with a
    // trailing '/'.
    if (!folder.isValid())
        return QDir::tempPath() + '/';
    return folder.path() + '/';
}
