// The ribbon, the tab bar and area of the object windows, the debug panel and the status bar.
#include "UMain.h"

#include "Ribbon.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QMenu>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>


// Builds the three ribbon pages as tabs; the File page has no groups, since clicking its tab opens
// a menu instead.
void TfrmMain::CreateRibbon()
{
    pcMenubar = new QTabWidget;
    pcMenubar->setObjectName("pcMenubar");
    // The height stays fixed; TimerInitTimer sets 120 again once the login has gone through.
    pcMenubar->setFixedHeight(120);
    // the pages do not widen the window: what does not fit is cut at the right
    pcMenubar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    tsFile = RibbonPage("tsFile", {});
    tsHome = RibbonPage("tsHome",
        { RibbonGroup("lbNavigation", { actDataSetFirst, actDataSetPrev, actDataSetNext, actDataSetLast }),
            RibbonGroup("lbDataset",
                { actDataSetInsert, actDataSetEdit, actDataSetDelete, actDataSetPost, actDataSetCancel }),
            // the commands without pictures of their own stand small, so the page fits the screen in
            // every language
            RibbonGroup("lbEdit", { actCopy, actPaste, actCut, actUndo }, TRibbonButtons::Small),
            RibbonGroup("lbDisplay", { actCascade, actTileH, actTileV, actCloseActiveForm, actCloseAll },
                TRibbonButtons::Small) });
    tsTools = RibbonPage("tsTools",
        { RibbonGroup("lbBackupRestore", { actDBBackup, actDBRestore, actDBClean }),
            RibbonGroup("lbExportImport", { actDBExport, actDBImport }),
            RibbonGroup("lbOptions", { actChangeSkin, actAbout, actShowHomePage, actShowStatusbar }) });
    // export, import, backup, restore and compaction touch every table: shown to all rights only
    for (const char* group : { "pnBackupRestore", "pnExportImport" })
        tsTools->findChild<QWidget*>(group)->hide();
    for (QWidget* page : { tsFile, tsHome, tsTools })
        pcMenubar->addTab(page, page->objectName().mid(2));
    pcMenubar->setCurrentWidget(tsHome);

    // The File tab is a menu.
    auto ppFile = new QMenu(this);
    ppFile->setObjectName("ppFile");
    ppFile->addActions({ actChangeSkin, actAbout, actQuit });
    // tabBarClicked fires on every click of a tab, even the current one, so the File menu opens
    // each time, just under the tab's bottom-left corner.
    connect(pcMenubar->tabBar(), &QTabBar::tabBarClicked, this, [this, ppFile](int index) {
        if (pcMenubar->widget(index) != tsFile)
            return;
        ppFile->popup(pcMenubar->tabBar()->mapToGlobal(pcMenubar->tabBar()->tabRect(index).bottomLeft()));
    });
    // If the File page still becomes current, for example by keyboard, the ribbon goes back to
    // Home, so the empty page never stays shown.
    connect(pcMenubar, &QTabWidget::currentChanged, this, [this] {
        if (pcMenubar->currentWidget() == tsFile)
            pcMenubar->setCurrentWidget(tsHome);
    });
}

void TfrmMain::CreatePanels()
{
    MdiArea = new QMdiArea;
    MdiArea->setObjectName("MdiArea");
    MdiArea->setViewMode(QMdiArea::SubWindowView);
    // One tab per object window; each tab's data holds its QMdiSubWindow as a QObject pointer.
    MDITab = new QTabBar;
    MDITab->setObjectName("MDITab");
    MDITab->setFixedHeight(22);
    MDITab->setDrawBase(false);
    MDITab->setCursor(Qt::ArrowCursor);
    MDITab->setContextMenuPolicy(Qt::CustomContextMenu);
    auto ppMDITab = new QMenu(this);
    ppMDITab->setObjectName("ppMDITab");
    ppMDITab->addAction(actClose);
    connect(MDITab, &QWidget::customContextMenuRequested, this, [this, ppMDITab](const QPoint& at) {
        const int index = MDITab->tabAt(at);
        if (index < 0)
            return;
        // The right-clicked index is kept on the menu, because actClose runs later and must close
        // that tab's window and not the current one.
        ppMDITab->setProperty("tab", index);
        ppMDITab->popup(MDITab->mapToGlobal(at));
    });
    // the window of the tab under the mouse
    connect(actClose, &QAction::triggered, this, [this, ppMDITab] {
        // A stale or unknown index gives no subwindow from the cast, and then nothing is closed.
        if (auto window = qobject_cast<QMdiSubWindow*>(
                MDITab->tabData(ppMDITab->property("tab").toInt()).value<QObject*>()))
            window->close();
    });
    connect(MDITab, &QTabBar::currentChanged, this, [this] { Guard([this] { MDITabChange(); }); });
    // a window brought to the front by a click selects its tab
    connect(MdiArea, &QMdiArea::subWindowActivated, MDITab, [this](QMdiSubWindow* window) {
        // A null window, meaning none is active, selects no tab; selecting one fires
        // currentChanged and so runs MDITabChange.
        for (int i = 0; i < MDITab->count(); ++i)
            if (window && MDITab->tabData(i).value<QObject*>() == window)
                MDITab->setCurrentIndex(i);
    });
    // the record panel shows the active window's position: none without one
    connect(MdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
        // Activating a window does not refill the panel here; only losing every active window
        // clears it.
        if (!window)
            StatusPanels[1]->clear();
    });
    TimerTabChange = new QTimer(this);
    TimerTabChange->setObjectName("TimerTabChange");
    // A single shot of 50 ms; when it fires, the home page is shown for whichever window is active
    // at that moment.
    TimerTabChange->setSingleShot(true);
    TimerTabChange->setInterval(50);
    connect(TimerTabChange, &QTimer::timeout, this, [this] { ShowHomePageFor(MdiArea->activeSubWindow()); });

    pcDebug = new QTabWidget;
    pcDebug->setObjectName("pcDebug");
    tsLog = new QWidget;
    tsLog->setObjectName("tsLog");
    lbxLog = new QListWidget;
    lbxLog->setObjectName("lbxLog");
    (new QVBoxLayout(tsLog))->addWidget(lbxLog);
    tsGlobalVars = new QWidget;
    tsGlobalVars->setObjectName("tsGlobalVars");
    lvGlobalVars = new QTreeWidget;
    lvGlobalVars->setObjectName("lvGlobalVars");
    lvGlobalVars->setColumnCount(2); // their widths once the panel shows
    lvGlobalVars->setRootIsDecorated(false);
    lvGlobalVars->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvGlobalVars->setEditTriggers(QAbstractItemView::NoEditTriggers);
    (new QVBoxLayout(tsGlobalVars))->addWidget(lvGlobalVars);
    pcDebug->addTab(tsLog, "tsLog");
    pcDebug->addTab(tsGlobalVars, "tsGlobalVars");
    connect(pcDebug, &QTabWidget::currentChanged, this, [this] { Guard([this] { pcDebugChange(); }); });
    connect(lvGlobalVars, &QTreeWidget::itemDoubleClicked, this,
        [this] { Guard([this] { lvGlobalVarsDblClick(); }); });

    // The object windows sit on the left and the debug tabs on the right; stretch 1 gives any
    // extra width to the windows, starting from 830 and 289 pixels.
    spDebug = new QSplitter;
    spDebug->setObjectName("spDebug");
    spDebug->addWidget(MdiArea);
    spDebug->addWidget(pcDebug);
    spDebug->setStretchFactor(0, 1);
    spDebug->setSizes({ 830, 289 });

    auto central = new QWidget;
    central->setObjectName("pnClient");
    auto layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pcMenubar);
    layout->addWidget(MDITab);
    // Stretch 1 lets the splitter take all the height left under the ribbon and the tab bar.
    layout->addWidget(spDebug, 1);
    setCentralWidget(central);

    StatusBar = new QStatusBar;
    StatusBar->setObjectName("StatusBar");
    StatusBar->setSizeGripEnabled(false);
    // Panel 0 is stretched to take any spare width; panel 1, the record position, is
    // right-aligned; the widths are minimums.
    const int widths[3] = { 380, 75, 100 };
    for (int i = 0; i < 3; ++i) {
        StatusPanels[i] = new QLabel;
        StatusPanels[i]->setObjectName(QString("StatusPanel%1").arg(i));
        StatusPanels[i]->setMinimumWidth(widths[i]);
        StatusPanels[i]->setFrameShape(QFrame::StyledPanel);
        StatusPanels[i]->setFrameShadow(QFrame::Sunken);
        if (i == 1)
            StatusPanels[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        StatusBar->addPermanentWidget(StatusPanels[i], i == 0 ? 1 : 0);
    }
    setStatusBar(StatusBar);
}
