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

constexpr auto kNoIcon = QStyle::SP_CustomBase;

struct TActionDef {
    QAction* TfrmMain::*Member;
    const char* Name;
    QStyle::StandardPixmap Icon;
    bool LoginNeeded; // enabled once the user is in; the others wait for their windows
};

const TActionDef kActions[] = {
    { &TfrmMain::actChangeSkin, "actChangeSkin", QStyle::SP_DesktopIcon, true },
    { &TfrmMain::actAbout, "actAbout", QStyle::SP_MessageBoxInformation, true },
    { &TfrmMain::actQuit, "actQuit", QStyle::SP_DialogCloseButton, true },
    { &TfrmMain::actDataSetFirst, "actDataSetFirst", QStyle::SP_MediaSkipBackward, false },
    { &TfrmMain::actDataSetPrev, "actDataSetPrev", QStyle::SP_MediaSeekBackward, false },
    { &TfrmMain::actDataSetNext, "actDataSetNext", QStyle::SP_MediaSeekForward, false },
    { &TfrmMain::actDataSetLast, "actDataSetLast", QStyle::SP_MediaSkipForward, false },
    { &TfrmMain::actDataSetInsert, "actDataSetInsert", QStyle::SP_FileDialogNewFolder, false },
    { &TfrmMain::actDataSetEdit, "actDataSetEdit", QStyle::SP_FileDialogDetailedView, false },
    { &TfrmMain::actDataSetDelete, "actDataSetDelete", QStyle::SP_TrashIcon, false },
    { &TfrmMain::actDataSetPost, "actDataSetPost", QStyle::SP_DialogApplyButton, false },
    { &TfrmMain::actDataSetCancel, "actDataSetCancel", QStyle::SP_DialogCancelButton, false },
    { &TfrmMain::actCopy, "actCopy", kNoIcon, false },
    { &TfrmMain::actPaste, "actPaste", kNoIcon, false },
    { &TfrmMain::actCut, "actCut", kNoIcon, false },
    { &TfrmMain::actUndo, "actUndo", kNoIcon, false },
    { &TfrmMain::actCascade, "actCascade", kNoIcon, false },
    { &TfrmMain::actTileH, "actTileH", kNoIcon, false },
    { &TfrmMain::actTileV, "actTileV", kNoIcon, false },
    { &TfrmMain::actCloseActiveForm, "actCloseActiveForm", QStyle::SP_DialogCloseButton, false },
    { &TfrmMain::actCloseAll, "actCloseAll", kNoIcon, false },
    { &TfrmMain::actDBBackup, "actDBBackup", QStyle::SP_DriveHDIcon, true },
    { &TfrmMain::actDBRestore, "actDBRestore", QStyle::SP_BrowserReload, true },
    { &TfrmMain::actDBClean, "actDBClean", QStyle::SP_TrashIcon, true },
    { &TfrmMain::actDBExport, "actDBExport", QStyle::SP_DialogSaveButton, true },
    { &TfrmMain::actDBImport, "actDBImport", QStyle::SP_DialogOpenButton, true },
    { &TfrmMain::actShowHomePage, "actShowHomePage", kNoIcon, true },
    { &TfrmMain::actShowStatusbar, "actShowStatusbar", kNoIcon, true },
    { &TfrmMain::actClose, "actClose", kNoIcon, true },
};

} // namespace

void TfrmMain::CreateActions()
{
    for (const TActionDef& def : kActions) {
        auto action = new QAction(QString::fromLatin1(def.Name), this);
        action->setObjectName(def.Name);
        if (def.Icon != kNoIcon)
            action->setIcon(StandardIcon(def.Icon));
        action->setEnabled(false);
        this->*def.Member = action;
        if (def.LoginNeeded)
            fLoginActions << action;
    }
    actShowHomePage->setCheckable(true);
    actShowStatusbar->setCheckable(true);
    actShowHomePage->setChecked(true);
    actShowStatusbar->setChecked(true);
    actCopy->setShortcut(QKeySequence::Copy);
    actPaste->setShortcut(QKeySequence::Paste);
    actCut->setShortcut(QKeySequence::Cut);
    actUndo->setShortcut(QKeySequence::Undo);
    for (QAction* action : { actCopy, actPaste, actCut, actUndo })
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);

    fWindowActions = { actCascade, actTileH, actTileV, actCloseActiveForm, actCloseAll };
    connect(actQuit, &QAction::triggered, this, &QWidget::close);
    connect(actChangeSkin, &QAction::triggered, this, [this] { Guard([this] { SelectSkin(fSkins, &Language); }); });
    connect(actAbout, &QAction::triggered, this, [this] { Guard([this] { actAboutExecute(); }); });
    connect(actCascade, &QAction::triggered, this, [this] { MdiArea->cascadeSubWindows(); });
    connect(actTileH, &QAction::triggered, this, [this] { TileWindows(Qt::Horizontal); });
    connect(actTileV, &QAction::triggered, this, [this] { TileWindows(Qt::Vertical); });
    connect(actCloseActiveForm, &QAction::triggered, this, [this] { MdiArea->closeActiveSubWindow(); });
    connect(actCloseAll, &QAction::triggered, this, &TfrmMain::CloseAllWindows);
    connect(actShowStatusbar, &QAction::toggled, this, [this](bool on) { StatusBar->setVisible(on); });
    fEditCommands = new TEditCommands(actCopy, actPaste, actCut, actUndo, this);
}

// Nothing runs before the user is in.
void TfrmMain::UpdateActions()
{
    for (QAction* action : fLoginActions)
        action->setEnabled(fLoggedIn);
    fEditCommands->SetAllowed(fLoggedIn);
    UpdateWindowActions();
}
