// The main window's actions and the rule that enables them.
#include "UMain.h"

#include "EditCommands.h"
#include "LazyIcon.h"
#include "ULang.h"
#include "USelectSkin.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QStatusBar>
#include <QStyle>

namespace {

// SP_CustomBase serves here as the marker for no icon, and CreateActions skips setIcon for such
// entries.
constexpr auto kNoIcon = QStyle::SP_CustomBase;

// When a command is enabled: once the data file is open (the file menu's, which touch no data,
// also when the login fails), once the user is in, or while their windows are open (the others).
enum class TEnabled { Started, LoggedIn, Windows };

// Member points to the TfrmMain action field that CreateActions fills with the new action.
struct TActionDef {
    QAction* TfrmMain::*Member;
    const char* Name;
    QStyle::StandardPixmap Icon;
    TEnabled Enabled;
};

// In CreateActions, Started entries go to fStartActions and LoggedIn ones to fLoginActions.
// Windows entries join neither list: the window commands are gathered in fWindowActions and the
// edit commands are driven by TEditCommands.
const TActionDef kActions[] = {
    { &TfrmMain::actChangeSkin, "actChangeSkin", QStyle::SP_DesktopIcon, TEnabled::Started },
    { &TfrmMain::actAbout, "actAbout", QStyle::SP_MessageBoxInformation, TEnabled::Started },
    { &TfrmMain::actQuit, "actQuit", QStyle::SP_DialogCloseButton, TEnabled::Started },
    { &TfrmMain::actDataSetFirst, "actDataSetFirst", QStyle::SP_MediaSkipBackward, TEnabled::Windows },
    { &TfrmMain::actDataSetPrev, "actDataSetPrev", QStyle::SP_MediaSeekBackward, TEnabled::Windows },
    { &TfrmMain::actDataSetNext, "actDataSetNext", QStyle::SP_MediaSeekForward, TEnabled::Windows },
    { &TfrmMain::actDataSetLast, "actDataSetLast", QStyle::SP_MediaSkipForward, TEnabled::Windows },
    { &TfrmMain::actDataSetInsert, "actDataSetInsert", QStyle::SP_FileDialogNewFolder, TEnabled::Windows },
    { &TfrmMain::actDataSetEdit, "actDataSetEdit", QStyle::SP_FileDialogDetailedView, TEnabled::Windows },
    { &TfrmMain::actDataSetDelete, "actDataSetDelete", QStyle::SP_TrashIcon, TEnabled::Windows },
    { &TfrmMain::actDataSetPost, "actDataSetPost", QStyle::SP_DialogApplyButton, TEnabled::Windows },
    { &TfrmMain::actDataSetCancel, "actDataSetCancel", QStyle::SP_DialogCancelButton, TEnabled::Windows },
    { &TfrmMain::actCopy, "actCopy", kNoIcon, TEnabled::Windows },
    { &TfrmMain::actPaste, "actPaste", kNoIcon, TEnabled::Windows },
    { &TfrmMain::actCut, "actCut", kNoIcon, TEnabled::Windows },
    { &TfrmMain::actUndo, "actUndo", kNoIcon, TEnabled::Windows },
    { &TfrmMain::actCascade, "actCascade", kNoIcon, TEnabled::Windows },
    { &TfrmMain::actTileH, "actTileH", kNoIcon, TEnabled::Windows },
    { &TfrmMain::actTileV, "actTileV", kNoIcon, TEnabled::Windows },
    { &TfrmMain::actCloseActiveForm, "actCloseActiveForm", QStyle::SP_DialogCloseButton, TEnabled::Windows },
    { &TfrmMain::actCloseAll, "actCloseAll", kNoIcon, TEnabled::Windows },
    { &TfrmMain::actDBBackup, "actDBBackup", QStyle::SP_DriveHDIcon, TEnabled::LoggedIn },
    { &TfrmMain::actDBRestore, "actDBRestore", QStyle::SP_BrowserReload, TEnabled::LoggedIn },
    { &TfrmMain::actDBClean, "actDBClean", QStyle::SP_TrashIcon, TEnabled::LoggedIn },
    { &TfrmMain::actDBExport, "actDBExport", QStyle::SP_DialogSaveButton, TEnabled::LoggedIn },
    { &TfrmMain::actDBImport, "actDBImport", QStyle::SP_DialogOpenButton, TEnabled::LoggedIn },
    { &TfrmMain::actShowHomePage, "actShowHomePage", kNoIcon, TEnabled::LoggedIn },
    { &TfrmMain::actShowStatusbar, "actShowStatusbar", kNoIcon, TEnabled::LoggedIn },
    { &TfrmMain::actClose, "actClose", kNoIcon, TEnabled::LoggedIn },
};

} // namespace

void TfrmMain::CreateActions()
{
    for (const TActionDef& def : kActions) {
        // The object name doubles as the action's text.
        auto action = new QAction(QString::fromLatin1(def.Name), this);
        action->setObjectName(def.Name);
        if (def.Icon != kNoIcon)
            action->setIcon(StandardIcon(def.Icon));
        // Every action starts disabled; UpdateActions enables the login ones, TEditCommands the
        // edit ones and UpdateWindowActions the window ones.
        action->setEnabled(false);
        // The field is set inside the loop, so fields such as actShowHomePage can be used only
        // after it.
        this->*def.Member = action;
        if (def.Enabled == TEnabled::Started)
            fStartActions << action;
        else if (def.Enabled == TEnabled::LoggedIn)
            fLoginActions << action;
    }
    actShowHomePage->setCheckable(true);
    actShowStatusbar->setCheckable(true);
    // Both start checked: the status bar shows, and form windows switch the ribbon to the home
    // page.
    actShowHomePage->setChecked(true);
    actShowStatusbar->setChecked(true);
    actCopy->setShortcut(QKeySequence::Copy);
    actPaste->setShortcut(QKeySequence::Paste);
    actCut->setShortcut(QKeySequence::Cut);
    actUndo->setShortcut(QKeySequence::Undo);
    // These shortcuts fire only while the focus is inside this window or one of its children.
    for (QAction* action : { actCopy, actPaste, actCut, actUndo })
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);

    // Cascade, tiling and closing are enabled by UpdateWindowActions only while windows are open.
    fWindowActions = { actCascade, actTileH, actTileV, actCloseActiveForm, actCloseAll };
    connect(actQuit, &QAction::triggered, this, &QWidget::close);
    connect(actChangeSkin, &QAction::triggered, this, [this] { Guard([this] { SelectSkin(fSkins, &Language); }); });
    connect(actAbout, &QAction::triggered, this, [this] { Guard([this] { actAboutExecute(); }); });
    connect(actCascade, &QAction::triggered, this, [this] { MdiArea->cascadeSubWindows(); });
    connect(actTileH, &QAction::triggered, this, [this] { TileWindows(Qt::Horizontal); });
    connect(actTileV, &QAction::triggered, this, [this] { TileWindows(Qt::Vertical); });
    connect(actCloseActiveForm, &QAction::triggered, this, [this] { MdiArea->closeActiveSubWindow(); });
    connect(actCloseAll, &QAction::triggered, this, &TfrmMain::CloseAllWindows);
    // This is connected after setChecked, so creating the actions changes no visibility.
    connect(actShowStatusbar, &QAction::toggled, this, [this](bool on) { StatusBar->setVisible(on); });
    // Made last, because its constructor connects to the four edit actions, which must exist by
    // then.
    fEditCommands = new TEditCommands(actCopy, actPaste, actCut, actUndo, this);
}

// Nothing runs before the user is in.
void TfrmMain::UpdateActions()
{
    // Login actions follow fLoggedIn; start actions are not touched here.
    for (QAction* action : fLoginActions)
        action->setEnabled(fLoggedIn);
    // While fLoggedIn is false, the four edit actions stay disabled whatever has the focus.
    fEditCommands->SetAllowed(fLoggedIn);
    UpdateWindowActions();
}
