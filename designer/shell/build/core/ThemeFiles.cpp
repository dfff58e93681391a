/*
 * Locates a target's theme folder and copies its resources into a build folder. ThemeFolder
 * resolves the group and theme names case-blind under the program folder. CopyTargetResources
 * first follows the theme's include.txt, then hands the theme folder itself to UnpackFolder.
 * UnpackFolder copies plain files and extracts .frp packages entry by entry. Entry names failing
 * IsSafeEntryName are logged as warnings and skipped.
 */
#include "ThemeFiles.h"

#include "ApplicationBuilder.h"
#include "Cp1252.h"
#include "DTools.h"
#include "ProgramFolders.h"
#include "UFPR.h"
#include "ULang.h"
#include "UParamKeys.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// A theme file copied with its permissions: the converter and the runtimes stay programs.
void CopyThemeFile(const QString& source, const QString& target)
{
    // Permissions are set only when the copy succeeded.
    if (CopyFileTo(source, target))
        QFile::setPermissions(target, QFile::permissions(source));
}

void RefuseEntry(TApplicationBuilder& builder, const QString& where, const QString& entry)
{
    builder.LogWarning(Language.SectionText("frmApplicationBuild", "msgThemeEntryRefused").arg(where, entry));
}

} // namespace

QString ThemeFolder(const TApplicationBuilder& builder, TParamGroup group)
{
    // ParamGroupNames is indexed by the enum's value.
    const QString groupName = QString::fromLatin1(ParamGroupNames[size_t(group)]);
    QString theme = builder.Application().GetParam(group, ParamKey::Theme, QString());
    QString folder = FindCaseBlind(builder.Options().ProgramFolder, "Targets/" + groupName);
    // No theme chosen yet: the first one, which the settings window shows as chosen.
    if (theme.isEmpty() && (group == TParamGroup::PHP || group == TParamGroup::Jsc)) {
        const QStringList pictures
            = QDir(folder).entryList({ "*.png" }, QDir::Files, QDir::Name | QDir::IgnoreCase);
        // With no .png in the group folder the theme stays empty, and the group folder itself is
        // used.
        if (!pictures.isEmpty())
            theme = QFileInfo(pictures.first()).completeBaseName();
    }
    // A theme that is unsafe or holds a slash or backslash yields an empty folder, which raises
    // below instead of leading outside the group folder.
    if (!theme.isEmpty())
        folder = IsSafeEntryName(theme) && !theme.contains(u'/') && !theme.contains(u'\\')
            ? FindCaseBlind(folder, theme)
            : QString();
    // The message names "group/theme", or only the group when no theme was found.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        throw EZidoError(Language.SectionText("frmApplicationBuild", "msgThemeNotFound")
                             .arg(theme.isEmpty() ? groupName : groupName + '/' + theme));
    return NormalizePath(folder);
}

void CopyTargetResources(
    TApplicationBuilder& builder, TParamGroup group, const QString& folder, const QString& existing)
{
    builder.LogStep(Language.SectionText("frmApplicationBuild", "msgCopyResources"));
    const QString theme = ThemeFolder(builder, group);
    QFile include(theme + "include.txt");
    if (include.open(QIODevice::ReadOnly)) {
        // The list is decoded as Windows-1252; the trimming below also drops the \r of CRLF lines.
        const QStringList lines = Cp1252ToString(include.readAll()).split(u'\n');
        for (const QString& raw : lines) {
            const QString line = raw.trimmed();
            if (line.isEmpty())
                continue;
            // A trailing slash or backslash marks a folder: "lib\" becomes entry "lib", while
            // "img\logo.png" becomes "img/logo.png".
            const bool isFolder = line.endsWith(u'\\') || line.endsWith(u'/');
            const QString entry = QString(isFolder ? line.chopped(1) : line).replace(u'\\', u'/');
            if (!IsSafeEntryName(entry)) {
                RefuseEntry(builder, include.fileName(), line);
                continue;
            }
            // "img/logo.png" gives "img"; a bare "logo.png" gives ".", so it is checked against
            // `existing` itself.
            const QString subFolder = QFileInfo(entry).path();
            // A folder entry is unpacked flat into `folder`. A file is copied only when `existing`
            // has its sub-folder and the same sub-folder can be made under `folder`.
            if (isFolder)
                UnpackFolder(builder, FindCaseBlind(theme, entry) + '/', folder);
            else if (QFileInfo(existing + subFolder).isDir() && QDir().mkpath(folder + subFolder))
                CopyThemeFile(FindCaseBlind(theme, entry), folder + entry); // a missing sub-folder: skipped
        }
    }
    // The theme folder's own files come last, so they overwrite same-named files from the include
    // entries. include.txt is copied along with them, then removed.
    UnpackFolder(builder, theme, folder);
    QFile::remove(folder + "include.txt");
}

void UnpackFolder(TApplicationBuilder& builder, const QString& source, const QString& folder)
{
    const QDir dir(source);
    for (const QFileInfo& entry :
        dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase)) {
        // The suffix compare is case-sensitive, so "X.FRP" is copied as a plain file.
        if (entry.suffix() != QLatin1String("frp")) {
            CopyThemeFile(entry.filePath(), folder + entry.fileName());
            continue;
        }
        TFRP package;
        package.FileName = entry.filePath();
        for (const TFRPEntry& item : package.Entries()) {
            if (!IsSafeEntryName(item.Name)) {
                RefuseEntry(builder, entry.filePath(), item.Name);
                continue;
            }
            // Entry names may hold sub-folders, which are made under `folder` before extracting.
            const QString target = folder + item.Name;
            QDir().mkpath(QFileInfo(target).absolutePath());
            package.ExtractToFile(MakeResourceKey(QString(), item.Name, 0), target);
        }
    }
}
