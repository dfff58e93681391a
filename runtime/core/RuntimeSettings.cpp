#include "RuntimeSettings.h"

#include "Registry.h"

namespace {

TRegistryIniFile Key(const QString& programName)
{
    return TRegistryIniFile("Software\\" + programName);
}

} // namespace

void TRuntimeSettings::Read(const QString& programName)
{
    const TRegistryIniFile ini = Key(programName);
    WindowState = ini.ReadInteger("frmMain", "WindowState", WindowState);
    ShowStatusBar = ini.ReadBool("Settings", "ShowStatusBar", ShowStatusBar);
    ShowHomePage = ini.ReadBool("Settings", "ShowHomePage", ShowHomePage);
    SkinName = ini.ReadString("Settings", "SkinName", SkinName);
}

void TRuntimeSettings::Write(const QString& programName) const
{
    TRegistryIniFile ini = Key(programName);
    ini.WriteInteger("frmMain", "WindowState", WindowState);
    ini.WriteBool("Settings", "ShowStatusBar", ShowStatusBar);
    ini.WriteBool("Settings", "ShowHomePage", ShowHomePage);
    ini.WriteString("Settings", "SkinName", SkinName);
}
