#pragma once

#include "Connection.h"
#include "DesignerSettings.h"
#include "MainHooks.h"
#include "RecentFiles.h"
#include "VersionCheck.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

class QAction;
class QActionGroup;
class QButtonGroup;
class QComboBox;
class QLabel;
class QMenu;
class QScrollArea;
class QStackedWidget;
class QTabWidget;
class QTimer;
class QToolButton;
class TCorner;
class TEditorTabs;
class TfrmHelp;
class TErrorDisplay;
class TFileCommands;
class TGroupedListView;
class TMagnifier;
class TMainStatusBar;
class TObjectListController;
class TSkinManager;
class TToolPanels;

// The designer's main window: ribbon, file page, main page with the editor tabs, status bar.
// Its parts live in files of their own: actions and their rules (MainActions.cpp), the ribbon
// and pages (MainRibbon.cpp), settings and caption (MainSettings.cpp), the start-up tasks
// (MainStartup.cpp). Other controllers plug their work in through Hooks.
class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    // `splash`: the splash window, closed by the start-up tasks; `designArgument`: the first
    // command-line argument (the design to open), already absolute.
    TfrmMain(QWidget* splash, const QString& designArgument, TErrorDisplay& errors, QWidget* parent = nullptr);
    ~TfrmMain() override;

    TMainHooks Hooks;

    // The status line: a text makes the window busy (nested), an empty one ends one level.
    void SetBusy(const QString& text);
    // Shows the text in the status line and in an error box (with its details, if any), and
    // ends every busy level.
    void ShowError(const QString& text, const QString& details = QString());
    int BusyCount() const { return fBusyCount; }

    // Runs a command; an error it raises is shown by the program's error display.
    void Guard(const std::function<void()>& command);

    bool IsDesignOpen() const { return Hooks.IsDesignOpen && Hooks.IsDesignOpen(); }
    bool IsSplashVisible() const { return fSplash && fSplash->isVisible(); }
    bool Closing() const { return fClosing; }
    void UpdateActions(); // the action rules, as on every update cycle
    void UpdateCaption();
    void actNewExecute();         // the file page with the three new commands
    void actRecentFilesExecute(); // the file page with the recent files
    void pcMenubarChange();
    void btnMRibbonClick();
    void TimerPCTimer(); // applies the ribbon's height

    int RibbonImage = 0; // 0 pinned open, 1 minimised, 2 minimised but opened by a tab

    QString ProjectFileName;
    int CurrentObjectId = -1;
    TRecentFiles RecentFiles;
    bool VersionChanged = false;
    int SavedWindowState = 0; // 0 normal, 1 minimised, 2 maximised

    void LoadSettings();
    void SaveSettings() const;
    QString LanguageName() const; // the loaded language file's name without extension
    void cbxLangChange(int index);
    QString LangsFolder; // the language files the language box offers
    void FillLanguageBox();

    // Services of the window (MainServices.cpp); tests replace what they reach outside.
    TDesignerSettings Settings;
    TVersionCheck VersionCheck;
    // The tutorials and web site in the browser; `failed` runs when no browser could show them.
    std::function<void(const QString& address, std::function<void()> failed)> OpenAddress;
    QString ManualBase;            // the manual and its chapter map: ManualBase + ".pdf", ".chp"
    std::function<void(const QString& file, int page)> OutsideReader; // the desktop's PDF reader
    // The manual at the topic's page, in our own window (the outside reader when our window
    // cannot read the file); also for the settings, security and form editor windows.
    void ShowHelp(const QString& topic = QString());
    TfrmHelp* HelpWindow() const;
    TCorner* Corner;

    TMainStatusBar* StatusBar;
    QTabWidget* pcMenubar;
    QWidget *tsFile, *tsHome, *tsCreate, *tsTools, *tsAdditionalTools1, *tsAdditionalTools2;
    QWidget* pnMinMaxMenu;
    QToolButton* btnMRibbon;
    QStackedWidget* pcMaster;
    QWidget *tsMasterFile, *tsMasterMain;
    QWidget* pnFile;
    QButtonGroup* FileButtons; // group 1 of the file panel: one pressed at a time
    QToolButton *btnNew, *btnOpen, *btnRecentFiles, *btnSaveAs, *btnClose, *btnQuit;
    QComboBox* cbxLang;
    QStackedWidget* pcFile;
    QWidget *tsNewFile, *tsRecentFiles;
    QScrollArea *sbRecentFiles, *sbRecentFolders;
    QWidget* pnNavigation; // the object list goes here, under its header
    QLabel* lbNavigationPanel; // the header's title
    QToolButton* btnNavigationPanelCollapse;
    QWidget* pnNavigationCollapsed; // the strip that stands for the collapsed panel
    QToolButton* btnNavigationPaneExpand; // shows the header's title turned upward
    void btnNavigationPanelCollapseClick();
    void btnNavigationPaneExpandClick();
    QTabWidget* pcMain;    // one tab per open editor
    QTimer* TimerInit;
    QTimer* TimerPC;
    TSkinManager* SkinManager; // the skin of the whole program
    TMagnifier* sMagnifier;    // the screen magnifier (MainMagnifier.cpp)

    QAction *actNew, *actNewEmpty, *actNewFromTemplate, *actNewFromCopy, *actOpen, *actAbout, *actQuit,
        *actChangeSkin, *actShowTools, *actUpdateProg, *actShowStatusBar, *actViewIcon, *actViewList,
        *actViewReport, *actShowAdvancedMode, *actShowMagnifier, *actRecentFiles, *actHelp, *actTuto,
        *actWebSite, *actAutoRun;
    QAction *actClose, *actSaveAs, *actCreateForm, *actApplicationBuild, *actApplicationSetup, *actView,
        *actRefresh, *actApplicationSecurity, *actExpandAll, *actCollapseAll, *actDBClean, *actApplicationRun;
    QAction *actSave, *actDelOfRecentList;
    QAction *actEdit, *actCreateView, *actCreateReport, *actCreateQStat, *actRename, *actDelete, *actUp, *actDown;
    QActionGroup* ViewModes;

    // The design: its connection, the object list, the editor pages and the file commands
    // (MainDesign.cpp, with the controllers in files of their own).
    zdb::TConnection ADOConnection;
    TGroupedListView* lvObjects;
    QWidget* pnZac; // parks the editors' tool panels that are not shown
    QToolButton *btnTitleMenu, *btnTitleSave, *btnTitleEditor;
    QMenu *mnuMain, *mnuFile, *mnuSkin; // the title bar's menu: the file commands and the skins
    // The side line of a menu: the File menu's caption beside the file commands, the Skin
    // menu's beside the skins, none for others.
    QString MenuSideLine(const QMenu* menu) const;
    QMenu* ppRecentFiles;
    std::unique_ptr<TToolPanels> ToolPanels;
    std::unique_ptr<TEditorTabs> EditorTabs;
    TObjectListController* ObjectList;
    TFileCommands* FileCommands;

    // Lends an editor's tool panels to the two editor tabs of the ribbon and binds Save to it.
    void ShowAdditionalTools(QWidget* first, QWidget* second, std::function<void()> save,
        const QString& secondTitle, const QString& firstTitle, const QString& caption);
    void HideAdditionalToolsDelayed();
    void LoadObjects(int kind, int id);
    void OpenProject(); // opens ProjectFileName 500 ms later
    void AddToRecentFiles(const QString& fileName);
    void RemoveFromRecentFiles(const QString& fileName);
    void BuildRecentLists();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void CreateActions();
    void CreateMagnifier();
    void CreateRibbon();
    void CreatePages();
    void FormCreate();
    void FormShow();
    bool FormCloseQuery();
    void FormDestroy();
    void TimerInitTimer();
    void ApplySavedWindowState();
    void FitToScreen();
    void CreateDesignControllers();
    QToolButton* CreateMainMenu(); // MainMenu.cpp
    void FillSkinMenu();
    void CreateServices();
    void RegisterDesignFileType();
    bool RunVersionCheck(TVersionCheck::TMode mode);
    void ApplyHints();

    QPointer<QWidget> fSplash;
    QString fDesignArgument;
    TErrorDisplay& fErrors;
    QList<std::pair<QAction*, std::function<bool()>>> fRules;
    QTimer* fActionUpdate;
    int fBusyCount = 0;
    bool fClosing = false;
    bool fShown = false;
    std::unique_ptr<class TMainFileHost> fFileHost;
    int fRecentMenuIndex = -1;
    QPointer<TfrmHelp> fHelp;
};
