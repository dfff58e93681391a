// The main window's settings in the registry and its caption.
#include "UMain.h"

#include "MainStatusBar.h"
#include "SkinManager.h"
#include "ULang.h"
#include "Version.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>

namespace {

// The checked actions kept in section Settings.
struct TCheckSetting {
    QAction* TfrmMain::*Action;
    bool TDesignerSettings::*Value;
};
const TCheckSetting kCheckSettings[] = {
    { &TfrmMain::actShowStatusBar, &TDesignerSettings::ShowStatusBar },
    { &TfrmMain::actShowTools, &TDesignerSettings::ShowTools },
    { &TfrmMain::actShowAdvancedMode, &TDesignerSettings::ShowAdvancedMode },
    { &TfrmMain::actAutoRun, &TDesignerSettings::AutoRun },
};

} // namespace

void TfrmMain::LoadSettings()
{
    Settings = TDesignerSettings::Load();
    VersionChanged = Settings.Version != QLatin1String(kProgramVersion);
    SavedWindowState = Settings.WindowState;
    RecentFiles.Load(Settings.RecentFiles);
    SkinManager->SetSkinName(Settings.SkinName);
    SkinManager->SetActive(true);
    for (const TCheckSetting& setting : kCheckSettings)
        (this->*setting.Action)->setChecked(Settings.*setting.Value);
    cbxLang->setCurrentIndex(cbxLang->findText(LanguageName(), Qt::MatchFixedString));
    VersionCheck.UpdateServer = Settings.UpdateServer;
}

void TfrmMain::SaveSettings() const
{
    TDesignerSettings settings = Settings;
    settings.Version = QString::fromLatin1(kProgramVersion);
    const Qt::WindowStates state = windowState();
    settings.WindowState = state & Qt::WindowMaximized ? 2 : state & Qt::WindowMinimized ? 1 : 0;
    settings.Lang = LanguageName();
    settings.RecentFiles = RecentFiles.Save();
    settings.SkinName = SkinManager->SkinName();
    for (const TCheckSetting& setting : kCheckSettings)
        settings.*setting.Value = (this->*setting.Action)->isChecked();
    settings.Save();
}

QString TfrmMain::LanguageName() const
{
    const QString file = Language.GetFileName();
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
    setWindowTitle(Language.FormText(this, "caption") + ' ' + QLatin1String(kProgramVersion) + " [" + name + ']');
    StatusBar->SetFixedText(1, QString::fromLatin1(kProgramVersion));
    StatusBar->Panel(3)->setText(ProjectFileName.isEmpty() ? QString() : QFileInfo(ProjectFileName).fileName());
}
