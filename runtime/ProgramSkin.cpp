/*
 * Chooses the start-up skin and activates it: with an argument, a named skin from the program's
 * Skins data folder; otherwise the skin file given, named by its base name.
 */
#include "ProgramSkin.h"

#include "ProgramFolders.h"
#include "SkinManager.h"

#include <QFileInfo>

void StartProgramSkin(TSkinManager& skins, const QString& tempSkinFile, bool withArgument)
{
    if (withArgument) {
        skins.SetSkinDirectory(ProgramDataPath(QStringLiteral("Skins")));
        skins.SetSkinName(QStringLiteral("Office2010 Blue"));
    } else {
        const QFileInfo file(tempSkinFile);
        skins.SetSkinDirectory(file.path());
        skins.SetSkinName(file.completeBaseName());
    }
    skins.SetActive(true);
}
