/*
 * Finds the folder and program the run dialog can offer for a design's Windows target.
 */
#include "ApplicationRunPaths.h"

#include "BuildFolders.h"
#include "ProgramFolders.h"
#include "UParamKeys.h"

#include <QFileInfo>

TRunPaths ApplicationRunPaths(const TdmApplication& application, const QString& designFile)
{
    TRunPaths paths;
    // When the target is not selected, all paths stay empty and both flags false.
    if (application.GetParamInt(TParamGroup::Windows, ParamKey::Selected, 0) != 1)
        return paths;
    const TTargetFolders folders = TargetFolders(application, TParamGroup::Windows, designFile);
    paths.BaseFolder = folders.Root;
    paths.CanOpenFolder = QFileInfo(folders.Root).isDir();
    const QString name = ApplicationName(designFile);
    // Without a name, only the base folder and its flag are set.
    if (name.isEmpty())
        return paths;
    const QString program = name + ExecutableSuffix();
    paths.Program = folders.Output + program;
    // Falls back to the installer name, e.g. "SetupApp.exe", when the program is not a file.
    if (!QFileInfo(paths.Program).isFile())
        paths.Program = folders.Output + QStringLiteral("Setup") + program;
    paths.CanRun = QFileInfo(paths.Program).isFile();
    return paths;
}
