#pragma once

#include "Connection.h"
#include "GlobalVars.h"
#include "LoginCheck.h"
#include "ProgramFolders.h"
#include "RuntimeObjects.h"
#include "RuntimeSettings.h"
#include "UJetConnection.h"

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QListWidget;
class QMdiArea;
class QMdiSubWindow;
class QSplitter;
class QStatusBar;
class QTabBar;
class QTabWidget;
class QTimer;
class QToolButton;
class QTreeWidget;
class TdmApplication;
class TErrorDisplay;
class TDataMaintenance;
class TEditCommands;
class TfrmSQLParameters;
class TSkinManager;

// The runtime's main window: the ribbon, the tab bar and area of the object windows, the debug
// panel and the status bar. Its parts live in files of their own: actions and their rule
// (MainActions.cpp), the ribbon and panels (MainRibbon.cpp), the start-up (MainStartup.cpp),
// settings, skin and caption (MainSettings.cpp), the debug panel (MainDebug.cpp).
class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    // `splash` is closed by the start-up; `arguments` are the program's command-line arguments.
    // `errors` is the program's error display: silent once the window is closing.
    TfrmMain(QWidget* splash, const QStringList& arguments, TSkinManager& skins, const QString& tempSkinFile,
        TErrorDisplay& errors, QWidget* parent = nullptr);
    ~TfrmMain() override;

    // The login of the application; true lets the user in and sets LoginState. An exception
    // counts as a refusal and its message is shown.
    std::function<bool()> Login;
    TLoginState LoginState;

    // Makes the window of an object of one kind; a kind without one opens nothing and its
    // ribbon buttons are disabled.
    using TObjectWindowFactory = std::function<QMdiSubWindow*(int id)>;
    void SetObjectWindowFactory(TDesignObjectType kind, TObjectWindowFactory factory);

    // One window per object (kind and id): an open one comes to the front, or with `reopen` is
    // closed and made again.
    QMdiSubWindow* OpenObject(int id, TDesignObjectType kind, bool reopen, const QString& caption);
    // OpenObject with the object's caption in the design, with or without a ribbon button.
    QMdiSubWindow* ShowObject(int id, TDesignObjectType kind, bool reopen);
    // The form of a data table, moved to the record `id`; none for an unknown table.
    QMdiSubWindow* OpenFormAt(const QString& table, qint64 id);
    void ShowChangedData(); // every record window reads its rows again
    // Each record window asks what becomes of its pending edit; false when one is kept.
    bool SaveOrDropEdits();
    QList<QToolButton*> ObjectButtons() const { return fObjectButtons; }

    bool AppClosing() const { return fAppClosing; }
    bool LoggedIn() const { return fLoggedIn; }
    const TDeveloperSettings& Developer() const { return fDeveloper; }
    void Guard(const std::function<void()>& command);
    void SetStatusText(const QString& text);
    QString StatusText() const;
    // The record position that `window` (an object window, or a part of one) tells: shown while
    // that window is the active one.
    void ShowRecordPosition(const QWidget* window, const QString& text);
    void UpdateActions();
    void RefreshGlobalVars();
    // The one parameter dialog of the views and reports.
    TfrmSQLParameters& SQLParameters() const { return *fSQLParameters; }
    // The value scripts give a view parameter, kept for the next view or report opened.
    void SetScriptParameter(const QString& name, const QString& value);

    zdb::TConnection ADOConnection;     // the application database
    zdb::TConnection ADOConnectionData; // the data database
    TdmApplication& Application() const { return *fApplication; }
    int CurrentObjectId = -1;
    TGlobalVars GlobalVars;
    TRuntimeSettings Settings;
    // The skins the user may choose from when the design allows it: "skins" beside the program.
    QString SkinsFolder = ProgramDataPath(QStringLiteral("skins")) + u'/';
    // The statements the data synchronisation of this start sent.
    QStringList SyncStatements;

    QTabWidget* pcMenubar;
    QWidget *tsFile, *tsHome, *tsTools;
    QTabBar* MDITab;
    QMdiArea* MdiArea;
    QStatusBar* StatusBar;
    QLabel* StatusPanels[3];
    QSplitter* spDebug;
    QTabWidget* pcDebug;
    QWidget *tsLog, *tsGlobalVars;
    QListWidget* lbxLog;
    QTreeWidget* lvGlobalVars;
    QTimer* TimerInit;
    QTimer* TimerTabChange;

    QAction *actChangeSkin, *actAbout, *actQuit;
    QAction *actDataSetFirst, *actDataSetPrev, *actDataSetNext, *actDataSetLast;
    QAction *actDataSetInsert, *actDataSetEdit, *actDataSetDelete, *actDataSetPost, *actDataSetCancel;
    QAction *actCopy, *actPaste, *actCut, *actUndo;
    QAction *actCascade, *actTileH, *actTileV, *actCloseActiveForm, *actCloseAll;
    QAction *actDBBackup, *actDBRestore, *actDBClean, *actDBExport, *actDBImport;
    QAction *actShowHomePage, *actShowStatusbar, *actClose;

signals:
    // The program ends without going through the main window's close (a refused design).
    void Terminated(int exitCode);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void CreateActions();
    void CreateRibbon();
    void CreatePanels();
    void FormCreate();
    void CentreOnScreen();
    void FormShow();
    void TimerInitTimer();
    void FormCloseQuery();
    void FormClose();
    void FormDestroy();
    void Terminate(int exitCode);
    void CloseSplash();
    void StartFailed(const std::exception& error);
    void ShowStartError(const std::exception& error, const QString& file);
    enum class TLoginEnd { LoggedIn, Refused, Failed };
    TLoginEnd RunLogin();
    void ReadSettings();
    void WriteSettings();
    void PrepareSkins();
    void ApplySavedWindowState();
    void ShowDebugPanel(bool visible);
    void pcDebugChange();
    void lvGlobalVarsDblClick();
    void BuildObjectButtons();
    void ObjectButtonClick(QToolButton* button);
    void ShowHomePageFor(QMdiSubWindow* window);
    void AddTab(QMdiSubWindow* window, const QString& caption);
    void MDITabChange();
    void TileWindows(Qt::Orientation orientation);
    bool CloseAllWindows(); // false when a window stays open (its close refused)
    void UpdateWindowActions(const QObject* gone = nullptr); // `gone`: a window being destroyed
    void CreateMaintenanceCommands();
    bool ReleaseDataFile();
    QString AskBackupFile(bool save);
    TDataMaintenance DataMaintenance();
    void actDBBackupExecute();
    void actDBRestoreExecute();
    void actDBCleanExecute();
    void actAboutExecute();

    QPointer<QWidget> fSplash;
    QStringList fArguments;
    TSkinManager& fSkins;
    QString fTempSkinFile;
    TErrorDisplay& fErrors;
    const TDeveloperSettings fDeveloper; // read at start
    std::unique_ptr<TdmApplication> fApplication;
    TfrmSQLParameters* fSQLParameters;
    QList<QAction*> fStartActions; // enabled once the data file is open
    QList<QAction*> fLoginActions; // once the user is in
    QList<QAction*> fWindowActions; // and while an object window is open
    TEditCommands* fEditCommands; // and while the focused text lets them act
    struct TOpenWindow {
        TDesignObjectType Kind;
        int Id;
        QPointer<QMdiSubWindow> Window;
        const QObject* Object; // the same window, told apart while it is destroyed
    };
    QList<TOpenWindow> fWindows;
    std::array<TObjectWindowFactory, 4> fFactories;
    QList<QToolButton*> fObjectButtons;
    bool fAppClosing = false;
    bool fLoggedIn = false;
    bool fShown = false;
    bool fDestroyed = false;
};
