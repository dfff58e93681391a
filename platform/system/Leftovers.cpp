/*
 * Finds which given paths running processes hold, by scanning /proc, and removes the rest. Paths
 * are resolved once, then each process's working folder and open descriptors are read as link
 * targets and marked against them. RemoveLeftovers relies on PathsInUse returning the caller's
 * original strings.
 */
#include "Leftovers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <dirent.h>
#include <memory>
#include <unistd.h>

namespace {

QString LinkTarget(const QByteArray& link)
{
    char target[4096];
    const ssize_t size = readlink(link.constData(), target, sizeof target);
    // readlink does not end the target with a zero, so its returned size bounds the text; on
    // failure the empty result is ignored by `hold`.
    return size > 0 ? QFile::decodeName(QByteArray(target, int(size))) : QString();
}

// Calls `visit` with each entry name of a folder; false when it cannot be read.
template <class F> bool ForEachEntry(const QByteArray& folder, F visit)
{
    // closedir runs when the handle leaves scope, on every return.
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.constData()), closedir);
    if (!dir)
        return false;
    while (const dirent* entry = readdir(dir.get()))
        if (entry->d_name[0] != '.')
            visit(QByteArray(entry->d_name));
    return true;
}

bool Within(const QString& path, const QString& held)
{
    // The slash check keeps "/tmp/ab" from counting as within "/tmp/a"; at() stays in range
    // because a longer held path is the only other way to pass startsWith.
    return held == path || (held.startsWith(path) && held.at(path.size()) == u'/');
}

} // namespace

QStringList PathsInUse(const QStringList& paths)
{
    QStringList resolved;
    for (const QString& path : paths) {
        const QString canonical = QFileInfo(path).canonicalFilePath();
        // A missing path has no canonical form, so its absolute form is compared instead.
        resolved << (canonical.isEmpty() ? QFileInfo(path).absoluteFilePath() : canonical);
    }
    QList<bool> held(paths.size(), false);
    const auto hold = [&](const QString& target) {
        if (target.isEmpty())
            return;
        for (qsizetype i = 0; i < resolved.size(); ++i)
            if (!held[i] && Within(resolved[i], target))
                held[i] = true;
    };
    ForEachEntry("/proc", [&](const QByteArray& pid) {
        // Only numeric names under /proc are processes.
        if (pid.front() < '0' || pid.front() > '9')
            return;
        const QByteArray process = "/proc/" + pid;
        hold(LinkTarget(process + "/cwd"));
        const QByteArray fds = process + "/fd";
        // Descriptor folders of processes this program may not read fail to open and are passed
        // over.
        ForEachEntry(fds, [&](const QByteArray& fd) { hold(LinkTarget(fds + '/' + fd)); });
    });
    QStringList inUse;
    for (qsizetype i = 0; i < paths.size(); ++i)
        if (held[i])
            inUse << paths[i];
    return inUse;
}

void RemoveLeftovers(const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    const QStringList inUse = PathsInUse(paths);
    for (const QString& path : paths) {
        if (inUse.contains(path))
            continue;
        const QFileInfo info(path);
        // A link to a folder is removed as a link, leaving its target alone.
        if (info.isDir() && !info.isSymLink())
            QDir(path).removeRecursively();
        else
            QFile::remove(path);
    }
}
