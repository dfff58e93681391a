#include "RuntimeSettings.h"

#include "Registry.h"

namespace {

QString Key(const QString& programName, const char* section)
{
    return "Software\\" + programName + '\\' + QLatin1String(section);
}

} // namespace

// One store for all: the settings file is read once.
void TRuntimeSettings::Read(const QString& programName)
{
    TRegistry reg;
    if (reg.OpenKeyReadOnly(Key(programName, "frmMain")))
        WindowState = reg.ReadInteger("WindowState", WindowState);
    if (reg.OpenKeyReadOnly(Key(programName, "Settings"))) {
        ShowStatusBar = reg.ReadBool("ShowStatusBar", ShowStatusBar);
        ShowHomePage = reg.ReadBool("ShowHomePage", ShowHomePage);
        SkinName = reg.ReadString("SkinName", SkinName);
    }
}

// Written in one go as the program ends: each write of the file waits for the disk.
void TRuntimeSettings::Write(const QString& programName) const
{
    TRegistry reg;
    if (reg.OpenKey(Key(programName, "frmMain"), true))
        reg.WriteInteger("WindowState", WindowState);
    if (reg.OpenKey(Key(programName, "Settings"), true)) {
        reg.WriteBool("ShowStatusBar", ShowStatusBar);
        reg.WriteBool("ShowHomePage", ShowHomePage);
        reg.WriteString("SkinName", SkinName);
    }
}
