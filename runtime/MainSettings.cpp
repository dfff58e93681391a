// The main window's settings in the registry, its skin and its shut-down.
#include "UMain.h"

#include "DTools.h"
#include "UApplication.h"
#include "UParamKeys.h"
#include "UPub.h"
#include "SkinManager.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStatusBar>

namespace {

QString ProgramName()
{
    return QFileInfo(QApplication::applicationFilePath()).completeBaseName();
}

} // namespace

void TfrmMain::ReadSettings()
{
    Settings.SkinName = fSkins.SkinName();
    Settings.Read(ProgramName());
    actShowStatusbar->setChecked(Settings.ShowStatusBar);
    StatusBar->setVisible(Settings.ShowStatusBar);
    actShowHomePage->setChecked(Settings.ShowHomePage);
    if (Settings.SkinName.compare(fSkins.SkinName(), Qt::CaseInsensitive) != 0 && fSkins.HasSkin(Settings.SkinName))
        fSkins.SetSkinName(Settings.SkinName);
}

void TfrmMain::WriteSettings()
{
    const Qt::WindowStates state = windowState();
    Settings.WindowState = state & Qt::WindowMaximized ? 2 : state & Qt::WindowMinimized ? 1 : 0;
    Settings.ShowStatusBar = actShowStatusbar->isChecked();
    Settings.ShowHomePage = actShowHomePage->isChecked();
    Settings.SkinName = fSkins.SkinName();
    Settings.Write(ProgramName());
}

void TfrmMain::ApplySavedWindowState()
{
    static const Qt::WindowState states[] = { Qt::WindowNoState, Qt::WindowMinimized, Qt::WindowMaximized };
    setWindowState(states[std::clamp(Settings.WindowState, 0, 2)]);
}

// A skin that may change at run time comes from the skins folder beside the program, which
// gets the built skin under its own name; otherwise the skin command goes.
void TfrmMain::PrepareSkins()
{
    if (Application().GetParamInt(TParamGroup::Windows, ParamKey::SkinSelectable, 0) == 1) {
        fSkins.SetSkinDirectory(SkinsFolder);
        CopyFileTo(fTempSkinFile, QDir(SkinsFolder).filePath(QFileInfo(fTempSkinFile).fileName()));
    } else {
        actChangeSkin->setVisible(false);
    }
}

void TfrmMain::FormClose()
{
    GlobalVars.Clear();
    if (ADOConnection.Connected() && Application().GetParamInt(TParamGroup::Common, ParamKey::HvPub, 0) == 1) {
        TfrmPub notice(this);
        notice.exec();
    }
}
