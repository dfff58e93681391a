#pragma once

#include "Connection.h"
#include "GlobalVars.h"
#include "RuntimeSettings.h"

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QListWidget;
class QMdiArea;
class QSplitter;
class QStatusBar;
class QTabBar;
class QTabWidget;
class QTimer;
class QTreeWidget;
class TdmApplication;
class TdmSM;
class TErrorDisplay;

// The runtime's main window: the ribbon, the tab bar and area of the object windows, the debug
// panel and the status bar. Its parts live in files of their own: actions and their rule
// (MainActions.cpp), the ribbon and panels (MainRibbon.cpp), the start-up (MainStartup.cpp),
// settings, skin and caption (MainSettings.cpp), the debug panel (MainDebug.cpp).
class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    // `splash` is closed by the start-up; `arguments` are the program's command-line arguments.
    TfrmMain(QWidget* splash, const QStringList& arguments, TdmSM& skins, const QString& tempSkinFile,
        TErrorDisplay& errors, QWidget* parent = nullptr);
    ~TfrmMain() override;

    // The login of the application; true lets the user in. Until the login window exists,
    // everyone is let in. An exception counts as a refusal and its message is shown.
    std::function<bool()> Login;
    // The object buttons of the ribbon, built after a successful login.
    std::function<void()> BuildObjectButtons;

    bool AppClosing() const { return fAppClosing; }
    bool LoggedIn() const { return fLoggedIn; }
    void Guard(const std::function<void()>& command);
    void SetStatusText(const QString& text);
    QString StatusText() const;
    void UpdateActions();
    void RefreshGlobalVars();

    zdb::TConnection ADOConnection;     // the application database
    zdb::TConnection ADOConnectionData; // the data database
    TdmApplication& Application() const { return *fApplication; }
    int CurrentObjectId = -1;
    TGlobalVars GlobalVars;
    TRuntimeSettings Settings;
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
    void StartFailed(const QString& message);
    bool RunLogin();
    void ReadSettings();
    void WriteSettings();
    void PrepareSkins();
    void ApplySavedWindowState();
    void ShowDebugPanel(bool visible);
    void pcDebugChange();
    void lvGlobalVarsDblClick();
    void EditCommand(const char* slot);

    QPointer<QWidget> fSplash;
    QStringList fArguments;
    TdmSM& fSkins;
    QString fTempSkinFile;
    TErrorDisplay& fErrors;
    std::unique_ptr<TdmApplication> fApplication;
    QList<QAction*> fLoginActions; // enabled once the user is in
    bool fAppClosing = false;
    bool fLoggedIn = false;
    bool fShown = false;
    bool fDestroyed = false;
};
