// The tools page's backup, restore and compaction of the data database.
#include "DataMaintenance.h"
#include "Delay.h"
#include "Errors.h"
#include "MessageBox.h"
#include "ProgressWork.h"
#include "ULang.h"
#include "UMain.h"

#include <QAction>
#include <QFileDialog>

namespace {

// Gives the form's text for the key from Language.
QString Text(QWidget* form, const char* key) { return Language.FormText(form, QLatin1String(key)); }

} // namespace

void TfrmMain::CreateMaintenanceCommands()
{
    // The EZidoError that DataMaintenance throws for a user without all rights leaves each command
    // through Guard.
    connect(actDBBackup, &QAction::triggered, this, [this] { Guard([this] { actDBBackupExecute(); }); });
    connect(actDBRestore, &QAction::triggered, this, [this] { Guard([this] { actDBRestoreExecute(); }); });
    connect(actDBClean, &QAction::triggered, this, [this] { Guard([this] { actDBCleanExecute(); }); });
}

// The file a user names for a backup or a restore; empty when the dialog is cancelled.
QString TfrmMain::AskBackupFile(bool save)
{
    QFileDialog dialog(this);
    dialog.setObjectName(save ? "dlgDBBackup" : "dlgDBRestore");
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // A backup may name a new file, while a restore needs an existing one; a name typed without a
    // suffix gets ".bck".
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix("bck");
    dialog.setNameFilter(Text(this, "msgBackupFilter"));
    // The result is empty both on cancel and when the dialog returns no file.
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                   : QString();
}

TDataMaintenance TfrmMain::DataMaintenance()
{
    // This is checked before any dialog opens, so a user without all rights sees only the error.
    if (!LoginState.AllRights)
        throw EZidoError(Text(this, "msgAdminOnly"));
    return TDataMaintenance(ADOConnection, ADOConnectionData, fDeveloper.InForce());
}

// Every window closed, their pending edits settled first, so that nothing holds the data file;
// false, with nothing closed when an edit is kept, when a window stays open.
bool TfrmMain::ReleaseDataFile()
{
    // Short-circuit: windows are not closed while an edit is kept.
    if (!SaveOrDropEdits() || !CloseAllWindows())
        return false;
    Delay(true, 250); // the closed windows release their data sets
    return true;
}

void TfrmMain::actDBBackupExecute()
{
    // The rights come first, then the file, then the work.
    TDataMaintenance maintenance = DataMaintenance();
    const QString file = AskBackupFile(true);
    if (file.isEmpty()) {
        MessageDlg(this, Text(this, "msgBackupAbortUser"), TMsgDlgType::Warning);
        return;
    }
    try {
        // A cancelled progress ends in EAbort and is reported like a cancelled dialog; other
        // exceptions leave the method.
        maintenance.Backup(file, ProgressRunner(this, Text(this, "msgBackupProgress")));
    } catch (const EAbort&) {
        MessageDlg(this, Text(this, "msgBackupAbortUser"), TMsgDlgType::Warning);
        return;
    }
    MessageDlg(this, Text(this, "msgBackupEnd"), TMsgDlgType::Information);
}

void TfrmMain::actDBRestoreExecute()
{
    TDataMaintenance maintenance = DataMaintenance();
    const QString file = AskBackupFile(false);
    // No file, or any answer but Yes, cancels the restore with the same message.
    if (file.isEmpty()
        || MessageDlg(this, Text(this, "msgRestoreWarning"), TMsgDlgType::Warning, QMessageBox::Yes | QMessageBox::No)
            != QMessageBox::Yes) {
        MessageDlg(this, Text(this, "msgRestoreAbortUser"), TMsgDlgType::Warning);
        return;
    }
    // The windows are closed only after the user has confirmed, and a window that stays open
    // cancels the restore.
    if (!ReleaseDataFile()) {
        MessageDlg(this, Text(this, "msgRestoreAbortUser"), TMsgDlgType::Warning);
        return;
    }
    try {
        maintenance.Restore(file, ProgressRunner(this, Text(this, "msgRestoreProgress")));
    } catch (const EAbort&) {
        MessageDlg(this, Text(this, "msgRestoreAbortUser"), TMsgDlgType::Warning);
        return;
    }
    MessageDlg(this, Text(this, "msgRestoreEnd"), TMsgDlgType::Information);
    close();
}

void TfrmMain::actDBCleanExecute()
{
    TDataMaintenance maintenance = DataMaintenance();
    // Unlike a restore, a No here or a window left open ends without a message.
    if (MessageDlg(this, Text(this, "msgDBCleanWarning"), TMsgDlgType::Warning, QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    if (!ReleaseDataFile())
        return;
    const qint64 gain = maintenance.Compact(ProgressRunner(this, Text(this, "msgDBCleanProgress")));
    // Only a gain over 99 is quoted: 150 shows msgDBCleanEndGain with 150 filled in, while 99 or
    // less shows the plain end message.
    if (gain > 99)
        MessageDlg(this, Text(this, "msgDBCleanEndGain").arg(gain), TMsgDlgType::Information);
    else
        MessageDlg(this, Text(this, "msgDBCleanEnd"), TMsgDlgType::Information);
}
