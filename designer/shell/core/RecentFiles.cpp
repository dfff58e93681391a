/*
 * Keeps the recent-design list in memory and converts it to and from a byte form; both Add and
 * Load keep the list within MaxCount entries.
 */
#include "RecentFiles.h"

#include "SameFile.h"

#include <algorithm>

void TRecentFiles::Add(const QString& path)
{
    // Removing first keeps one entry per path; for example, adding the third entry again moves it
    // to the top.
    Remove(path);
    fFiles.prepend(path);
    while (fFiles.size() > MaxCount)
        fFiles.removeLast();
}

void TRecentFiles::Remove(int index)
{
    if (index >= 0 && index < fFiles.size())
        fFiles.removeAt(index);
}

void TRecentFiles::Remove(const QString& path)
{
    fFiles.removeIf([&](const QString& f) { return IsSamePath(f, path); });
}

QStringList TRecentFiles::Folders() const
{
    QStringList folders;
    for (const QString& f : fFiles) {
        // This is -1 when the path has no separator, which gives an empty folder; "C:\a\b.rivo"
        // gives "C:\a\".
        const int cut = std::max(f.lastIndexOf(QLatin1Char('/')), f.lastIndexOf(QLatin1Char('\\')));
        const QString folder = f.left(cut + 1);
        const auto same = [&](const QString& known) { return IsSamePath(known, folder); };
        if (std::none_of(folders.begin(), folders.end(), same))
            folders.append(folder);
    }
    return folders;
}

QByteArray TRecentFiles::Save() const
{
    QByteArray out;
    for (const QString& f : fFiles)
        out += f.toUtf8() + "\r\n";
    return out;
}

void TRecentFiles::Load(const QByteArray& stored)
{
    fFiles.clear();
    // Splitting on LF and then dropping a trailing CR reads both CR LF and bare LF. Empty lines
    // are skipped, and lines beyond MaxCount are ignored.
    for (QByteArray line : stored.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        const QString f = QString::fromUtf8(line);
        if (!f.isEmpty() && fFiles.size() < MaxCount)
            fFiles.append(f);
    }
}
