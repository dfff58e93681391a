// The main window's actions and the two rules that enable them.
#include "UMain.h"

#include "LazyIcon.h"
#include "MainStatusBar.h"
#include "UAbout.h"
#include "UApplicationRun.h"

#include <QAction>
#include <QActionGroup>
#include <QStyle>

namespace {

// One row of the action tables: the TfrmMain member that receives the action, its object name
// (also its first text), a standard icon or kNoIcon, and whether it is checkable.
struct TActionDef {
    QAction* TfrmMain::*Member;
    const char* Name;
    QStyle::StandardPixmap Icon;
    bool Checkable;
};

// SP_CustomBase serves only as a marker: create skips setIcon for it.
constexpr auto kNoIcon = QStyle::SP_CustomBase;

// Enabled while the splash is not shown.
const TActionDef kReadyActions[] = {
    { &TfrmMain::actNew, "actNew", QStyle::SP_FileIcon, false },
    { &TfrmMain::actNewEmpty, "actNewEmpty", QStyle::SP_FileIcon, false },
    { &TfrmMain::actNewFromTemplate, "actNewFromTemplate", QStyle::SP_FileDialogContentsView, false },
    { &TfrmMain::actNewFromCopy, "actNewFromCopy", QStyle::SP_FileLinkIcon, false },
    { &TfrmMain::actOpen, "actOpen", QStyle::SP_DialogOpenButton, false },
    { &TfrmMain::actAbout, "actAbout", QStyle::SP_MessageBoxInformation, false },
    { &TfrmMain::actQuit, "actQuit", QStyle::SP_DialogCloseButton, false },
    { &TfrmMain::actChangeSkin, "actChangeSkin", QStyle::SP_DesktopIcon, false },
    { &TfrmMain::actShowTools, "actShowTools", kNoIcon, true },
    { &TfrmMain::actUpdateProg, "actUpdateProg", QStyle::SP_BrowserReload, false },
    { &TfrmMain::actShowStatusBar, "actShowStatusBar", kNoIcon, true },
    { &TfrmMain::actViewIcon, "actViewIcon", QStyle::SP_FileDialogContentsView, true },
    { &TfrmMain::actViewList, "actViewList", QStyle::SP_FileDialogListView, true },
    { &TfrmMain::actViewReport, "actViewReport", QStyle::SP_FileDialogDetailedView, true },
    { &TfrmMain::actShowAdvancedMode, "actShowAdvancedMode", kNoIcon, true },
    { &TfrmMain::actShowMagnifier, "actShowMagnifier", kNoIcon, true },
    { &TfrmMain::actRecentFiles, "actRecentFiles", QStyle::SP_DirOpenIcon, false },
    { &TfrmMain::actHelp, "actHelp", QStyle::SP_DialogHelpButton, false },
    { &TfrmMain::actTuto, "actTuto", QStyle::SP_MediaPlay, false },
    { &TfrmMain::actWebSite, "actWebSite", QStyle::SP_DriveNetIcon, false },
    { &TfrmMain::actAutoRun, "actAutoRun", kNoIcon, true },
};

// Enabled while a design is open and the splash is not shown.
const TActionDef kDesignActions[] = {
    { &TfrmMain::actClose, "actClose", QStyle::SP_DialogCloseButton, false },
    { &TfrmMain::actSaveAs, "actSaveAs", QStyle::SP_DialogSaveButton, false },
    { &TfrmMain::actCreateForm, "actCreateForm", QStyle::SP_FileDialogNewFolder, false },
    { &TfrmMain::actApplicationBuild, "actApplicationBuild", QStyle::SP_CommandLink, false },
    { &TfrmMain::actApplicationSetup, "actApplicationSetup", QStyle::SP_FileDialogInfoView, false },
    { &TfrmMain::actView, "actView", QStyle::SP_FileDialogDetailedView, false },
    { &TfrmMain::actRefresh, "actRefresh", QStyle::SP_BrowserReload, false },
    { &TfrmMain::actApplicationSecurity, "actApplicationSecurity", QStyle::SP_VistaShield, false },
    { &TfrmMain::actExpandAll, "actExpandAll", QStyle::SP_ArrowDown, false },
    { &TfrmMain::actCollapseAll, "actCollapseAll", QStyle::SP_ArrowUp, false },
    { &TfrmMain::actDBClean, "actDBClean", QStyle::SP_TrashIcon, false },
    { &TfrmMain::actApplicationRun, "actApplicationRun", QStyle::SP_MediaPlay, false },
};

// Enabled by the editors that bind them, or by the object list.
const TActionDef kOtherActions[] = {
    { &TfrmMain::actSave, "actSave", QStyle::SP_DialogSaveButton, false },
    { &TfrmMain::actDelOfRecentList, "actDelOfRecentList", kNoIcon, false },
    { &TfrmMain::actEdit, "actEdit", QStyle::SP_FileDialogInfoView, false },
    { &TfrmMain::actCreateView, "actCreateView", kNoIcon, false },
    { &TfrmMain::actCreateReport, "actCreateReport", kNoIcon, false },
    { &TfrmMain::actCreateQStat, "actCreateQStat", kNoIcon, false },
    { &TfrmMain::actRename, "actRename", QStyle::SP_FileDialogDetailedView, false },
    { &TfrmMain::actDelete, "actDelete", QStyle::SP_TrashIcon, false },
    { &TfrmMain::actUp, "actUp", QStyle::SP_ArrowUp, false },
    { &TfrmMain::actDown, "actDown", QStyle::SP_ArrowDown, false },
};

} // namespace

// Creates each action from the three tables and stores it in its member; those members are null
// until this runs. The first two tables also register an enable rule, which UpdateActions
// reevaluates each time. kOtherActions get no rule, so their state is left to the code that binds
// them.
void TfrmMain::CreateActions()
{
    auto create = [this](const TActionDef& def) {
        auto action = new QAction(QString::fromLatin1(def.Name), this);
        action->setObjectName(def.Name);
        action->setCheckable(def.Checkable);
        if (def.Icon != kNoIcon)
            action->setIcon(StandardIcon(def.Icon));
        action->setEnabled(false); // nothing starts before the first update after the splash
        // The pointer to member in the table picks which TfrmMain field receives the new action.
        this->*def.Member = action;
        return action;
    };
    for (const TActionDef& def : kReadyActions)
        fRules.append({ create(def), [this] { return !IsSplashVisible(); } });
    for (const TActionDef& def : kDesignActions)
        fRules.append({ create(def), [this] { return IsDesignOpen() && !IsSplashVisible(); } });
    for (const TActionDef& def : kOtherActions)
        create(def);
    // No rule covers this action, so it is enabled once here and stays so.
    actDelOfRecentList->setEnabled(true);
    actShowStatusBar->setChecked(true);
    actShowTools->setChecked(true);

    // A QActionGroup is exclusive by default, so checking one view mode unchecks the others; icon
    // view is the starting mode.
    ViewModes = new QActionGroup(this);
    for (QAction* mode : { actViewIcon, actViewList, actViewReport })
        ViewModes->addAction(mode);
    actViewIcon->setChecked(true);

    connect(actNew, &QAction::triggered, this, &TfrmMain::actNewExecute);
    connect(actRecentFiles, &QAction::triggered, this, &TfrmMain::actRecentFilesExecute);
    connect(actQuit, &QAction::triggered, this, &QWidget::close);
    connect(actAbout, &QAction::triggered, this, [this] { ShowAbout(this, false); });
    Hooks.ShowHistory = [this] { ShowAbout(this, true); };
    // Guard wraps the modal run dialog, which is built on the current connection, project file and
    // error handler.
    connect(actApplicationRun, &QAction::triggered, this,
        [this] { Guard([this] { TfrmApplicationRun(ADOConnection, ProjectFileName, fErrors, this).exec(); }); });
    connect(actShowStatusBar, &QAction::toggled, this, [this](bool shown) { StatusBar->setVisible(shown); });
}

// Rules are applied first, and then the hook lets the object list set the actions it owns.
void TfrmMain::UpdateActions()
{
    for (const auto& [action, rule] : fRules)
        action->setEnabled(rule());
    if (Hooks.UpdateActions)
        Hooks.UpdateActions();
}
