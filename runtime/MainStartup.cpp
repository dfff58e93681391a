// The start-up: the application database when the window shows, the data database once the
// events waiting have run, then the login and the ribbon.
#include "UMain.h"

#include "ApplicationDatabase.h"
#include "DesignChoice.h"
#include "Errors.h"
#include "MessageBox.h"
#include "ProgressWork.h"
#include "SpecialFolders.h"
#include "UApplication.h"
#include "UDBUpdate.h"
#include "UDbErrors.h"
#include "ULang.h"
#include "UParamKeys.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTimer>

void TfrmMain::FormShow()
{
    SetStatusText(Language.FormText(this, "msgLoading"));
    ADOConnection.Close();
    const TDesignChoice design = ChooseDesignFile(fArguments, QApplication::applicationFilePath(),
        GetSpecialFolderPath(CSIDL_COMMON_APPDATA));
    if (design.Quit) {
        Terminate(0);
        return;
    }
    try {
        OpenApplicationDatabase(ADOConnection, design.FileName);
    } catch (const std::exception& e) {
        CloseSplash();
        ShowStartError(e, design.FileName);
        Terminate(1);
        return;
    }
    ShowDebugPanel(Application().GetParamInt(TParamGroup::Windows, ParamKey::Debug, 0) == 1);
    setWindowTitle(QApplication::applicationDisplayName() + ' '
        + Application().GetParam(TParamGroup::Common, ParamKey::Version, QString()));
    PrepareSkins();
    ReadSettings();
    TimerInit->start();
}

void TfrmMain::TimerInitTimer()
{
    TimerInit->stop();
    try {
        const QString shared = PrepareSharedDataFolder(Application(), GetSpecialFolderPath(CSIDL_COMMON_DOCUMENTS));
        ADOConnectionData.Close();
        ADOConnectionData.SetDataSource(DataFileName(ADOConnection.DataSource(), shared));
        SetStatusText(Language.FormText(this, "msgDBUpdate"));
        TdmDBUpdate update(ADOConnection, ADOConnectionData);
        update.KeepJetForm = fDeveloper.InForce();
        update.RunWork = [this](const TWork& work) {
            CloseSplash(); // it stays on top
            RunWithProgress(this, Language.FormText(this, "msgDBUpdate"), work);
        };
        update.OnError
            = [this](const EZidoError& error) { ErrorBox(this, error.Message(), error.Details()); };
        update.UpdateDatabase();
        SyncStatements = update.Statements();
        CloseSplash();
        if (!update.BackupFile().isEmpty())
            MessageDlg(this,
                Language.FormText(this, "msgSyncBackup").arg(QDir::toNativeSeparators(update.BackupFile())),
                TMsgDlgType::Warning);
        ADOConnectionData.Open();
    } catch (const std::exception& e) {
        StartFailed(e);
        return;
    }
    ApplySavedWindowState();
    setEnabled(true);
    for (QAction* action : fStartActions)
        action->setEnabled(true);
    SetStatusText(Language.FormText(this, "msgLogin"));
    switch (RunLogin()) {
    case TLoginEnd::Refused:
        close();
        return;
    case TLoginEnd::Failed: // shown; the window stays without objects
        SetStatusText(QString());
        return;
    case TLoginEnd::LoggedIn:
        break;
    }
    fLoggedIn = true;
    BuildObjectButtons();
    UpdateActions();
    SetStatusText(Language.FormText(this, "msgReady"));
    pcMenubar->setFixedHeight(120);
}

// The start cannot go on: the splash goes, the error shows, the program ends.
void TfrmMain::StartFailed(const std::exception& error)
{
    CloseSplash();
    ShowStartError(error, ADOConnectionData.DataSource());
    close();
}

// An engine's error reads as the language's text of its kind naming `file`, its own words in
// the details.
void TfrmMain::ShowStartError(const std::exception& error, const QString& file)
{
    const EZidoError shown = UserError(error, file);
    ErrorBox(this, shown.Message(), shown.Details());
}

// A login that raises (security parameters that name a missing form or field) has failed, its
// message shown; a cancelled one, or one refused with its message already shown, is refused.
TfrmMain::TLoginEnd TfrmMain::RunLogin()
{
    try {
        return Login && Login() ? TLoginEnd::LoggedIn : TLoginEnd::Refused;
    } catch (const EAbort&) {
        return TLoginEnd::Refused;
    } catch (const std::exception& e) {
        ShowStartError(e, ADOConnectionData.DataSource());
        return TLoginEnd::Failed;
    }
}
