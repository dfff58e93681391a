#include "RuntimeSettings.h"

#include "Registry.h"

#include <functional>

namespace {

QString Key(const QString& programName, const char* section)
{
    return "Software\\" + programName + '\\' + QLatin1String(section);
}

// A value the store holds already is not written again: an unchanged file is not written, and
// each write of it waits for the disk.
template <typename T, typename Read, typename Write>
void Keep(TRegistry& reg, const QString& name, const T& value, Read read, Write write)
{
    if (!reg.ValueExists(name) || std::invoke(read, reg, name, value) != value)
        std::invoke(write, reg, name, value);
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

// Written in one go as the program ends.
void TRuntimeSettings::Write(const QString& programName) const
{
    TRegistry reg;
    if (reg.OpenKey(Key(programName, "frmMain"), true))
        Keep(reg, "WindowState", WindowState, &TRegistry::ReadInteger, &TRegistry::WriteInteger);
    if (reg.OpenKey(Key(programName, "Settings"), true)) {
        Keep(reg, "ShowStatusBar", ShowStatusBar, &TRegistry::ReadBool, &TRegistry::WriteBool);
        Keep(reg, "ShowHomePage", ShowHomePage, &TRegistry::ReadBool, &TRegistry::WriteBool);
        Keep(reg, "SkinName", SkinName, &TRegistry::ReadString, &TRegistry::WriteString);
    }
}
