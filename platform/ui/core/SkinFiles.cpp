/*
 * Maps skin names to files of one folder by adding or removing the suffix, and refuses names that
 * could reach outside that folder.
 */
#include "SkinFiles.h"

#include <QDir>
#include <QFileInfo>

bool IsSkinName(const QString& name)
{
    return !name.isEmpty() && !name.startsWith(u'.') && !name.contains(u'/') && !name.contains(u'\\');
}

QStringList ListSkinFiles(const QString& folder)
{
    const QString suffix = QString::fromLatin1(kSkinFileSuffix);
    QStringList names;
    for (const QFileInfo& file : QDir(folder).entryInfoList(
             { u'*' + suffix }, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase)) {
        // "Blue.asz" gives "Blue"; a name that fails IsSkinName, such as one starting with a dot,
        // is dropped.
        const QString name = file.fileName().chopped(suffix.size());
        if (IsSkinName(name))
            names << name;
    }
    return names;
}

QString FindSkinFile(const QString& folder, const QString& name)
{
    if (!IsSkinName(name))
        return {};
    const QString wanted = name + QString::fromLatin1(kSkinFileSuffix);
    const QDir dir(folder);
    // The exact spelling is tried first. Only when it is absent is the folder scanned for a match
    // without regard to case, so on a case-sensitive file system "azure" still finds "Azure.asz".
    if (QFileInfo(dir.filePath(wanted)).isFile())
        return dir.filePath(wanted);
    for (const QString& entry : dir.entryList(QDir::Files))
        if (entry.compare(wanted, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return {};
}
