/*
 * Reads the developer settings from the registry and derives where form scripts are copied while
 * they are in force.
 */
#include "UDeveloperSettings.h"

#include "Registry.h"
#include "TempFolder.h"
#include "UserName.h"

#include <QDir>

QString TDeveloperSettings::ScriptCopyFile() const
{
    if (!InForce())
        return QString();
    // An empty Folder falls back to the temporary folder.
    return QDir(Folder.isEmpty() ? GetTempDirectory() : Folder).filePath(QStringLiteral("script.js"));
}

TDeveloperSettings ReadDeveloperSettings()
{
    const TRegistryIniFile ini(QStringLiteral("Software\\Zidoruvi"));
    return TDeveloperSettings {
        ini.ReadString(QStringLiteral("Settings"), QStringLiteral("DevUserName"), QString()),
        GetWindowsUserName(),
        ini.ReadString(QStringLiteral("Settings"), QStringLiteral("DevFolder"), QString()),
    };
}
