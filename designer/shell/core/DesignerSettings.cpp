/*
 * Reads and writes the designer's settings through TRegistryIniFile under one key, each read
 * falling back to the field's default. The update-check day and the language choice are written
 * separately, the language also under the program's own key.
 */
#include "DesignerSettings.h"

#include "Registry.h"

const QString TDesignerSettings::Key = QStringLiteral("Software\\Zidoruvi");

namespace {

const QString kSettings = QStringLiteral("Settings");

} // namespace

TDesignerSettings TDesignerSettings::Load()
{
    const TRegistryIniFile ini(Key);
    TDesignerSettings s;
    s.Version = ini.ReadString("", "Version", s.Version);
    s.WindowState = ini.ReadInteger("frmMain", "WindowState", s.WindowState);
    // Any stored window state outside 0 to 2 falls back to normal.
    if (s.WindowState < 0 || s.WindowState > 2)
        s.WindowState = 0;
    s.SkinName = ini.ReadString(kSettings, "SkinName", s.SkinName);
    s.ShowStatusBar = ini.ReadBool(kSettings, "ShowStatusBar", s.ShowStatusBar);
    s.ShowTools = ini.ReadBool(kSettings, "ShowTools", s.ShowTools);
    s.ShowAdvancedMode = ini.ReadBool(kSettings, "ShowAdvancedMode", s.ShowAdvancedMode);
    s.AutoRun = ini.ReadBool(kSettings, "AutoRun", s.AutoRun);
    s.RecentFiles = ini.ReadBinaryStream(kSettings, "RecentFiles");
    s.Lang = ini.ReadString(kSettings, "Lang", s.Lang);
    s.UpdateServer = ini.ReadString(kSettings, "UpdateServer", s.UpdateServer);
    s.TutorialsAddress = ini.ReadString(kSettings, "TutorialsAddress", s.TutorialsAddress);
    s.WebSiteAddress = ini.ReadString(kSettings, "WebSiteAddress", s.WebSiteAddress);
    return s;
}

void TDesignerSettings::Save() const
{
    TRegistryIniFile ini(Key);
    ini.WriteString("", "Version", Version);
    ini.WriteInteger("frmMain", "WindowState", WindowState);
    ini.WriteString(kSettings, "SkinName", SkinName);
    ini.WriteBool(kSettings, "ShowStatusBar", ShowStatusBar);
    ini.WriteBool(kSettings, "ShowTools", ShowTools);
    ini.WriteBool(kSettings, "ShowAdvancedMode", ShowAdvancedMode);
    ini.WriteBool(kSettings, "AutoRun", AutoRun);
    ini.WriteBinaryStream(kSettings, "RecentFiles", RecentFiles);
    ini.WriteString(kSettings, "Lang", Lang);
}

int ReadLastUpdateCheck()
{
    const int day = TRegistryIniFile(TDesignerSettings::Key).ReadInteger("", "LastUpdateCheck", -1);
    // A stored day outside 1 to 31, or no value (-1), reads as -1.
    return day >= 1 && day <= 31 ? day : -1;
}

void WriteLastUpdateCheck(int day)
{
    TRegistryIniFile(TDesignerSettings::Key).WriteInteger("", "LastUpdateCheck", day);
}

void WriteLanguageChoice(const QString& programName, const QString& language)
{
    TRegistryIniFile(TDesignerSettings::Key).WriteString(kSettings, "Lang", language);
    // The same choice goes under both keys, so the designer and the start-up read the same
    // language.
    TRegistryIniFile("Software\\" + programName).WriteString(kSettings, "Lang", language);
}
