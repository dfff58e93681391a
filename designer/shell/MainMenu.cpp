// The main menu of the title bar, with the file commands and the skins, and the side lines of
// its menus.
#include "UMain.h"

#include "SideLineMenu.h"
#include "SkinManager.h"
#include "ULang.h"

#include <QAction>
#include <QToolButton>

// Builds the title bar menu: a File menu and a Skin menu whose side lines come from MenuSideLine
// when they show. The Skin menu is refilled each time the main menu is about to show.
QToolButton* TfrmMain::CreateMainMenu()
{
    const auto sideLineMenu = [this](const char* name) {
        auto* menu = new TSideLineMenu(this);
        menu->setObjectName(name);
        // The side line text is asked for each time the menu shows, so it follows the current
        // language.
        menu->SideLineText = [this](const QMenu* shown) { return MenuSideLine(shown); };
        return menu;
    };
    mnuFile = sideLineMenu("mnuFile");
    mnuFile->addActions({ actNew, actOpen, actRecentFiles, actSaveAs, actClose });
    mnuFile->addSeparator();
    mnuFile->addAction(actQuit);
    mnuSkin = sideLineMenu("mnuSkin");
    mnuMain = new QMenu(this);
    mnuMain->setObjectName("mnuMain");
    mnuMain->addMenu(mnuFile);
    mnuMain->addMenu(mnuSkin);
    // Refilling on aboutToShow keeps the skin list and its check mark current.
    connect(mnuMain, &QMenu::aboutToShow, this, &TfrmMain::FillSkinMenu);

    btnTitleMenu = new QToolButton;
    btnTitleMenu->setObjectName("btnTitleMenu");
    btnTitleMenu->setArrowType(Qt::DownArrow);
    btnTitleMenu->setAutoRaise(true);
    // InstantPopup opens the menu on a plain click, with no separate arrow part.
    btnTitleMenu->setPopupMode(QToolButton::InstantPopup);
    btnTitleMenu->setMenu(mnuMain);
    return btnTitleMenu;
}

// One item per skin, the one in use checked; choosing one puts it on at once.
void TfrmMain::FillSkinMenu()
{
    // Cleared first, so the items of earlier showings do not pile up.
    mnuSkin->clear();
    const QStringList names = SkinManager->GetSkinNames();
    for (int i = 0; i < names.size(); ++i) {
        QAction* item = mnuSkin->addAction(names[i]);
        item->setObjectName(QStringLiteral("SkinSelectItem%1").arg(i));
        item->setCheckable(true);
        // Names compare without regard to case, so the skin in use is checked even if its case
        // differs.
        item->setChecked(names[i].compare(SkinManager->SkinName(), Qt::CaseInsensitive) == 0);
        const QString name = names[i];
        connect(item, &QAction::triggered, this,
            [this, name] { Guard([this, name] { SkinManager->SetSkinName(name); }); });
    }
}

// Recognises a menu by its first action: actNew marks the File menu and the first skin item marks
// the Skin menu. An empty menu or any other menu gets no side line.
QString TfrmMain::MenuSideLine(const QMenu* menu) const
{
    const QList<QAction*> items = menu->actions();
    if (items.isEmpty())
        return {};
    if (items.first() == actNew)
        return Language.FormText(this, "mnuFile.Caption");
    if (items.first()->objectName() == QLatin1String("SkinSelectItem0"))
        return Language.FormText(this, "mnuSkin.Caption");
    return {};
}
