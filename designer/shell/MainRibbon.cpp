// The ribbon frame, the file page and the main page of the main window.
#include "UMain.h"

#include "Corner.h"
#include "Ribbon.h"
#include "RotatedText.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Sets the object name and hands back the same pointer, so a widget can be created, named and
// stored in one statement.
QWidget* Named(QWidget* w, const char* name)
{
    w->setObjectName(name);
    return w;
}

} // namespace

// Builds the ribbon as a tab widget whose pages hold groups of actions, plus a corner button that
// pins or minimises it. RibbonImage holds the ribbon's state: 0 is pinned open, 1 is minimised,
// and 2 is minimised but opened for now by a tab click. pcMenubarChange, btnMRibbonClick and the
// focus handler change that state, and each then starts TimerPC, whose handler sets the height and
// the arrow.
void TfrmMain::CreateRibbon()
{
    pcMenubar = new QTabWidget;
    pcMenubar->setObjectName("pcMenubar");
    // 120 is the full height with the groups; TimerPCTimer drops it to 30, which leaves only the
    // tab row.
    pcMenubar->setFixedHeight(120);
    tsFile = RibbonPage("tsFile", {});
    tsHome = RibbonPage("tsHome",
        { RibbonGroup("lbDisplay", { actView, actViewIcon, actViewList, actViewReport, actExpandAll, actCollapseAll }),
            RibbonGroup("lbEdit", { actEdit, actRename, actDelete, actUp, actDown, actRefresh }),
            RibbonGroup("lbShow", { actShowStatusBar, actShowTools, actShowAdvancedMode, actShowMagnifier }) });
    tsCreate = RibbonPage("tsCreate",
        { RibbonGroup("lbObjects", { actCreateForm, actCreateView, actCreateReport, actCreateQStat }) });
    tsTools = RibbonPage("tsTools",
        { RibbonGroup("lbTools",
              { actApplicationSetup, actApplicationSecurity, actApplicationBuild, actApplicationRun, actAutoRun,
                  actDBClean }),
            RibbonGroup("lbSkin", { actChangeSkin }),
            RibbonGroup("lbHelp", { actHelp, actTuto, actWebSite, actUpdateProg, actAbout }) });
    tsAdditionalTools1 = RibbonPage("tsAdditionalTools1", {});
    tsAdditionalTools2 = RibbonPage("tsAdditionalTools2", {});
    for (QWidget* page : { tsFile, tsHome, tsCreate, tsTools, tsAdditionalTools1, tsAdditionalTools2 })
        pcMenubar->addTab(page, page->objectName().mid(2));
    // The two additional tool pages exist from the start but stay hidden until something makes
    // their tabs visible.
    pcMenubar->setTabVisible(pcMenubar->indexOf(tsAdditionalTools1), false);
    pcMenubar->setTabVisible(pcMenubar->indexOf(tsAdditionalTools2), false);

    pnMinMaxMenu = Named(new QWidget, "pnMinMaxMenu");
    auto corner = new QHBoxLayout(pnMinMaxMenu);
    corner->setContentsMargins(0, 0, 5, 0);
    btnMRibbon = new QToolButton;
    btnMRibbon->setObjectName("btnMRibbon");
    btnMRibbon->setArrowType(Qt::UpArrow);
    btnMRibbon->setAutoRaise(true);
    corner->addWidget(btnMRibbon);
    pcMenubar->setCornerWidget(pnMinMaxMenu, Qt::TopRightCorner);
    // Connected only after the tabs are added, because pcMenubarChange needs pcMaster and the
    // master pages, which CreatePages builds later.
    connect(pcMenubar, &QTabWidget::currentChanged, this, &TfrmMain::pcMenubarChange);

    // A single-shot 10 ms timer, so the height and arrow are applied once, just after the tab
    // switch, button click or focus change that started it.
    TimerPC = new QTimer(this);
    TimerPC->setObjectName("TimerPC");
    TimerPC->setSingleShot(true);
    TimerPC->setInterval(10);
    connect(TimerPC, &QTimer::timeout, this, &TfrmMain::TimerPCTimer);
    connect(btnMRibbon, &QToolButton::clicked, this, &TfrmMain::btnMRibbonClick);
    // A minimised ribbon opened by a tab click folds again when the focus leaves it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // A null focus widget also counts as leaving the ribbon, so state 2 falls back to 1 when
        // the focus goes to another window.
        if (RibbonImage == 2 && !(now && (now == pcMenubar || pcMenubar->isAncestorOf(now)))) {
            RibbonImage = 1;
            TimerPC->start();
        }
    });
}

// The File tab brings the file page, the others the main page; a tab of a minimised ribbon
// opens it for a while.
void TfrmMain::pcMenubarChange()
{
    // The File tab shows the file page in pcMaster; every other tab shows the main page.
    const bool file = pcMenubar->currentWidget() == tsFile;
    pcMaster->setCurrentWidget(file ? tsMasterFile : tsMasterMain);
    // Focus is put on the ribbon so that the focusChanged handler can later see it leave and fold
    // the ribbon again.
    if (!file && RibbonImage == 1) {
        RibbonImage = 2;
        pcMenubar->setFocus();
    }
    TimerPC->start();
}

// Pinned open or minimised, on any tab but File.
void TfrmMain::btnMRibbonClick()
{
    // On the File tab the ribbon is always low, so the button does nothing there.
    if (pcMenubar->currentWidget() == tsFile)
        return;
    // Toggles between 0 and 1, and any other state becomes 0. For example, a ribbon opened for now
    // (2) is pinned open by a click.
    RibbonImage = RibbonImage == 0 ? 1 : 0;
    TimerPC->start();
}

// The File tab and a minimised ribbon need no more than the tabs.
void TfrmMain::TimerPCTimer()
{
    TimerPC->stop();
    // Example: state 2 on the Home tab gives height 120 with a down arrow, while state 1 or the
    // File tab gives height 30.
    const bool low = RibbonImage == 1 || pcMenubar->currentWidget() == tsFile;
    pcMenubar->setFixedHeight(low ? 30 : 120);
    btnMRibbon->setArrowType(RibbonImage == 0 ? Qt::UpArrow : Qt::DownArrow);
}

// Builds the file page and the main page, stacks them in pcMaster, and places the ribbon above
// them as the central widget. It needs CreateRibbon to have run first, since it uses pcMenubar and
// calls pcMenubarChange.
void TfrmMain::CreatePages()
{
    // File page: the file panel on the left, its pages on the right.
    tsMasterFile = Named(new QWidget, "tsMasterFile");
    auto fileLayout = new QHBoxLayout(tsMasterFile);
    fileLayout->setContentsMargins(0, 0, 0, 0);
    pnFile = Named(new QFrame, "pnFile");
    pnFile->setFixedWidth(200);
    auto panel = new QVBoxLayout(pnFile);
    // Only btnNew and btnRecentFiles are added to the group. Because it is exclusive, checking one
    // of them unchecks the other.
    FileButtons = new QButtonGroup(this);
    FileButtons->setExclusive(true);
    // Each call appends to the panel, so the order of calls is the top-to-bottom order. btnQuit
    // comes after the stretch and the language box, which puts it at the bottom.
    auto fileButton = [&](QAction* action) {
        QToolButton* b = RibbonActionButton(action, QSize(24, 24), Qt::ToolButtonTextBesideIcon);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        panel->addWidget(b);
        return b;
    };
    btnNew = fileButton(actNew);
    btnOpen = fileButton(actOpen);
    btnRecentFiles = fileButton(actRecentFiles);
    btnSaveAs = fileButton(actSaveAs);
    btnClose = fileButton(actClose);
    for (QToolButton* b : { btnNew, btnRecentFiles }) {
        b->setCheckable(true);
        FileButtons->addButton(b, 1);
    }
    panel->addStretch(1);
    auto lbLang = new QLabel("lbLang");
    lbLang->setObjectName("lbLang");
    panel->addWidget(lbLang);
    cbxLang = new QComboBox;
    cbxLang->setObjectName("cbxLang");
    panel->addWidget(cbxLang);
    btnQuit = fileButton(actQuit);
    fileLayout->addWidget(pnFile);

    // The stack holds tsNewFile and tsRecentFiles. actNewExecute and actRecentFilesExecute choose
    // between them.
    pcFile = new QStackedWidget;
    pcFile->setObjectName("pcFile");
    tsNewFile = Named(new QWidget, "tsNewFile");
    auto newLayout = new QVBoxLayout(tsNewFile);
    auto lbNewFile = new QLabel("lbNewFile");
    lbNewFile->setObjectName("lbNewFile");
    newLayout->addWidget(lbNewFile);
    for (QAction* action : { actNewEmpty, actNewFromTemplate, actNewFromCopy }) {
        QToolButton* b = RibbonActionButton(action, QSize(48, 48), Qt::ToolButtonTextBesideIcon);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        newLayout->addWidget(b);
    }
    newLayout->addStretch(1);
    tsRecentFiles = Named(new QWidget, "tsRecentFiles");
    auto recentLayout = new QHBoxLayout(tsRecentFiles);
    sbRecentFiles = new QScrollArea;
    sbRecentFiles->setObjectName("sbRecentFiles");
    sbRecentFolders = new QScrollArea;
    sbRecentFolders->setObjectName("sbRecentFolders");
    // Both areas get stretch 1, so they split the width equally. With a resizable widget, their
    // content follows the size of the area.
    for (QScrollArea* area : { sbRecentFiles, sbRecentFolders }) {
        area->setWidgetResizable(true);
        recentLayout->addWidget(area, 1);
    }
    pcFile->addWidget(tsNewFile);
    pcFile->addWidget(tsRecentFiles);
    fileLayout->addWidget(pcFile, 1);

    // Main page: the navigation panel, or its collapsed strip, and the editor tabs.
    tsMasterMain = Named(new QWidget, "tsMasterMain");
    auto mainLayout = new QHBoxLayout(tsMasterMain);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(2);
    // The splitter holds the navigation panel and the editor tabs. The collapsed strip sits
    // outside it, to its left in mainLayout.
    auto splitter = new QSplitter;
    splitter->setObjectName("Splitter1");
    pnNavigation = Named(new QWidget, "pnNavigation");
    auto navigation = new QVBoxLayout(pnNavigation);
    navigation->setContentsMargins(0, 0, 0, 0);
    auto header = new QHBoxLayout;
    lbNavigationPanel = new QLabel("lbNavigationPanel");
    lbNavigationPanel->setObjectName("lbNavigationPanel");
    header->addWidget(lbNavigationPanel, 1);
    btnNavigationPanelCollapse = new QToolButton;
    btnNavigationPanelCollapse->setObjectName("btnNavigationPanelCollapse");
    btnNavigationPanelCollapse->setArrowType(Qt::LeftArrow);
    btnNavigationPanelCollapse->setAutoRaise(true);
    connect(
        btnNavigationPanelCollapse, &QToolButton::clicked, this, &TfrmMain::btnNavigationPanelCollapseClick);
    header->addWidget(btnNavigationPanelCollapse);
    navigation->addLayout(header);
    pnNavigationCollapsed = Named(new QWidget, "pnNavigationCollapsed");
    auto strip = new QVBoxLayout(pnNavigationCollapsed);
    strip->setContentsMargins(0, 0, 0, 0);
    btnNavigationPaneExpand = new TRotatedTextButton(lbNavigationPanel);
    btnNavigationPaneExpand->setObjectName("btnNavigationPaneExpand");
    connect(btnNavigationPaneExpand, &QToolButton::clicked, this, &TfrmMain::btnNavigationPaneExpandClick);
    strip->addWidget(btnNavigationPaneExpand);
    // Hidden at start, so the full navigation panel is what first shows.
    pnNavigationCollapsed->hide();
    mainLayout->addWidget(pnNavigationCollapsed);
    pcMain = new QTabWidget;
    pcMain->setObjectName("pcMain");
    splitter->addWidget(pnNavigation);
    splitter->addWidget(pcMain);
    // Stretch on pcMain (index 1) sends extra width to the editors when the window grows.
    splitter->setStretchFactor(1, 1);
    mainLayout->addWidget(splitter);

    pcMaster = new QStackedWidget;
    pcMaster->setObjectName("pcMaster");
    pcMaster->addWidget(tsMasterFile);
    pcMaster->addWidget(tsMasterMain);
    // Called by hand because the first tab was added before the signal was connected. It shows
    // tsMasterFile while File is the current tab and schedules the height.
    pcMenubarChange();

    auto central = Named(new QWidget, "pnClient");
    auto layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pcMenubar);
    // The ribbon has a fixed height, so the stretch gives all remaining height to pcMaster.
    layout->addWidget(pcMaster, 1);
    setCentralWidget(central);
}

// The panel gives its room to the editor tabs and leaves its strip.
void TfrmMain::btnNavigationPanelCollapseClick()
{
    pnNavigation->hide();
    pnNavigationCollapsed->show();
}

void TfrmMain::btnNavigationPaneExpandClick()
{
    // Undoes btnNavigationPanelCollapseClick: the strip is hidden and the full panel comes back.
    pnNavigationCollapsed->hide();
    pnNavigation->show();
}

// Both bring the File tab forward, for the title bar's menu.
void TfrmMain::actNewExecute()
{
    // Switching the tab first runs pcMenubarChange, which shows the file page. Checking the button
    // then unchecks btnRecentFiles through the exclusive group.
    pcMenubar->setCurrentWidget(tsFile);
    btnNew->setChecked(true);
    Corner->Follow(btnNew);
    pcFile->setCurrentWidget(tsNewFile);
}

void TfrmMain::actRecentFilesExecute()
{
    pcMenubar->setCurrentWidget(tsFile);
    btnRecentFiles->setChecked(true);
    Corner->Follow(btnRecentFiles);
    // The lists are rebuilt before the page is shown, so each opening reflects the current recent
    // entries.
    BuildRecentLists();
    pcFile->setCurrentWidget(tsRecentFiles);
}
