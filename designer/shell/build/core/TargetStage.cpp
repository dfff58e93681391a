/*
 * Stages a build's files in a hidden folder beside the output, then moves them into the output
 * folder. The constructor wipes any leftover stage and creates its files/ and work/ sub-folders.
 * PutInPlace lists the staged files, makes and checks each destination, and only then replaces
 * them. The destructor removes the whole stage.
 */
#include "TargetStage.h"

#include "DTools.h"
#include "Errors.h"
#include "ReplaceFile.h"
#include "ULang.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace {

QString Text(const char* key)
{
    return Language.SectionText("frmApplicationBuild", key);
}

} // namespace

TTargetStage::TTargetStage(const QString& outputFolder, const QString& applicationName)
    : fOutput(NormalizePath(outputFolder))
    , fFolder(fOutput + u'.' + applicationName + QStringLiteral(".build~/"))
{
    // Clears the stage a killed build left before the sub-folders are made.
    DeleteDirectory(fFolder);
    for (const QString& folder : { Files(), Work() })
        if (!QDir().mkpath(folder))
            throw EZidoError(Text("msgCreateDirFailed").arg(folder));
}

TTargetStage::~TTargetStage()
{
    DeleteDirectory(fFolder);
}

QStringList TTargetStage::PutInPlace(const QString& last)
{
    const QDir files(Files());
    QStringList names;
    QDirIterator it(Files(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        names << files.relativeFilePath(it.next());
    // Sorting fixes the delivery order; `last` is then moved to the end, for example the program
    // after its database.
    names.sort();
    if (names.removeOne(last))
        names << last;

    for (const QString& name : std::as_const(names)) {
        const QFileInfo target(fOutput + name);
        if (!QDir().mkpath(target.path()))
            throw EZidoError(Text("msgCreateDirFailed").arg(target.path()));
        // A real folder at a file's place is refused here, before any file has been moved; a
        // symlink to a folder is let through to ReplaceFile.
        if (target.isDir() && !target.isSymLink())
            throw EZidoError(Text("msgFolderInTheWay").arg(target.filePath()));
    }
    for (const QString& name : std::as_const(names))
        if (QString reason; !ReplaceFile(Files() + name, fOutput + name, &reason))
            throw EZidoError(Text("msgFileNotReplaced").arg(fOutput + name, reason));
    return names;
}
