// The main window's settings in the registry and its caption.
#include "UMain.h"

#include "MainStatusBar.h"
#include "Registry.h"
#include "SkinFiles.h"
#include "SkinManager.h"
#include "ULang.h"
#include "Version.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>

namespace {

// The registry key under which TRegistryIniFile reads and writes every setting in this file.
const QString kSettingsKey = QStringLiteral("Software\\Zidoruvi");

// The checked actions kept in section Settings, with their defaults.
struct TCheckSetting {
    // A pointer to the action member, so one table drives both LoadSettings and SaveSettings. A
    // new entry is loaded and saved with no other change.
    QAction* TfrmMain::*Action;
    const char* Name;
    bool Default;
};
const TCheckSetting kCheckSettings[] = {
    { &TfrmMain::actShowStatusBar, "ShowStatusBar", true },
    { &TfrmMain::actShowTools, "ShowTools", true },
    { &TfrmMain::actShowAdvancedMode, "ShowAdvancedMode", false },
    { &TfrmMain::actAutoRun, "AutoRun", false },
};

} // namespace

void TfrmMain::LoadSettings()
{
    const TRegistryIniFile ini(kSettingsKey);
    const QString version = ini.ReadString("", "Version", QString());
    // Read later by TimerInitTimer, which shows the history when the stored version differs from
    // the running one.
    VersionChanged = version != QLatin1String(kProgramVersion);
    // The codes 0, 1 and 2 match what SaveSettings writes and what ApplySavedWindowState reads.
    SavedWindowState = ini.ReadInteger("frmMain", "WindowState", 0);
    RecentFiles.Load(ini.ReadBinaryStream("Settings", "RecentFiles"));
    SkinManager->SetSkinName(ini.ReadString("Settings", "SkinName", QString::fromLatin1(kDefaultSkinName)));
    // The skin name is set before the manager is activated, so the saved skin is the one that
    // takes effect.
    SkinManager->SetActive(true);
    for (const TCheckSetting& setting : kCheckSettings)
        (this->*setting.Action)->setChecked(ini.ReadBool("Settings", setting.Name, setting.Default));
    // The match ignores case. When no item matches, findText gives -1 and the box is left with no
    // current item.
    cbxLang->setCurrentIndex(cbxLang->findText(LanguageName(), Qt::MatchFixedString));
}

void TfrmMain::SaveSettings() const
{
    TRegistryIniFile ini(kSettingsKey);
    ini.WriteString("", "Version", QString::fromLatin1(kProgramVersion));
    const Qt::WindowStates state = windowState();
    // A window that is both maximised and minimised is stored as 2, because maximised is tested
    // first.
    ini.WriteInteger("frmMain", "WindowState", state & Qt::WindowMaximized ? 2 : state & Qt::WindowMinimized ? 1 : 0);
    ini.WriteString("Settings", "Lang", LanguageName());
    ini.WriteBinaryStream("Settings", "RecentFiles", RecentFiles.Save());
    ini.WriteString("Settings", "SkinName", SkinManager->SkinName());
    for (const TCheckSetting& setting : kCheckSettings)
        ini.WriteBool("Settings", setting.Name, (this->*setting.Action)->isChecked());
}

QString TfrmMain::LanguageName() const
{
    const QString file = Language.GetFileName();
    // Example: a language file "langs/French.lng" gives "French". With no file loaded, the name is
    // empty.
    return file.isEmpty() ? QString() : QFileInfo(file).completeBaseName();
}

void TfrmMain::ApplySavedWindowState()
{
    switch (SavedWindowState) {
    case 1:
        setWindowState(Qt::WindowMinimized);
        break;
    case 2:
        setWindowState(Qt::WindowMaximized);
        break;
    default:
        setWindowState(Qt::WindowNoState);
    }
}

void TfrmMain::UpdateCaption()
{
    const QString name = ProjectFileName.isEmpty() ? QString() : QFileInfo(ProjectFileName).completeBaseName();
    // With no open project, the title ends with an empty " []".
    setWindowTitle(Language.FormText(this, "caption") + ' ' + QLatin1String(kProgramVersion) + " [" + name + ']');
    StatusBar->SetFixedText(1, QString::fromLatin1(kProgramVersion));
    StatusBar->Panel(3)->setText(ProjectFileName.isEmpty() ? QString() : QFileInfo(ProjectFileName).fileName());
}
