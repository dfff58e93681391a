/*
 * Runs a form window's scripts: the host, a child of the form, starts the script with the form's
 * declarations and body joined line by line, then fires the load, activate and data-change events.
 * Control and form events all pass through RunScript, which logs to the main window's debug list
 * while it is shown and sets a wait cursor only for a run started at depth -1. A close asked for
 * during a script is held back: DeferClose marks it and closes the scripts, and CloseIfAsked
 * closes the window through the event loop once Depth is back at -1.
 */
#include "FormScriptHost.h"

#include "Errors.h"
#include "MessageBox.h"
#include "UForm.h"
#include "UMain.h"
#include "WidgetProperties.h"

#include <QApplication>
#include <QListWidget>
#include <QTabWidget>
#include <QTimer>

TFormScriptHost::TFormScriptHost(TfrmForm& form, TfrmMain& main)
    : QObject(&form)
    , Scripts(*this, CreateFormScriptlet(&form))
    , fForm(form)
    , fMain(main)
{
    Scripts.ScriptCopyFile = main.Developer().ScriptCopyFile();
}

TFormScriptHost::~TFormScriptHost()
{
    Scripts.Close();
}

void TFormScriptHost::Start()
{
    const TScriptRun run = Scripts.Start(fForm.Design().Table,
        QStringList(fForm.ScriptDeclarations + fForm.ScriptBody).join(QLatin1Char('\n')));
    // If a close was asked for during startup, or the script did not run, no form events fire.
    if (CloseIfAsked() || !run.Ran)
        return;
    RunFormEvent("ON_LOAD");
    RunFormEvent("ON_ACTIVATE");
    RunDataEvent("ON_DATA_CHANGE");
}

void TFormScriptHost::RunScript(const QString& title, TScriptEvent event, const QString& key, bool busy)
{
    if (fForm.Closing || !Scripts.HasHandler(event, key))
        return; // a closing window has run its last script
    const bool logged = DebugShown() && !title.isEmpty();
    if (logged) {
        Log("<<");
        Log("  - " + fForm.Design().Table);
        Log("  - " + title);
    }
    // Only a run started at depth -1 sets the cursor, so nested runs never stack overrides.
    const bool cursor = busy && Scripts.Depth() == -1;
    if (cursor)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    const TScriptRun run = Scripts.Run(event, key);
    if (cursor)
        QApplication::restoreOverrideCursor();
    if (logged) {
        if (!run.Exception.isEmpty())
            Log("  - Exception: " + run.Exception);
        Log(QStringLiteral("  - %1ms").arg(run.ElapsedMs));
        Log(">>");
        fMain.lbxLog->setCurrentRow(fMain.lbxLog->count() - 1);
        if (fMain.pcDebug->currentWidget() == fMain.tsGlobalVars)
            fMain.RefreshGlobalVars();
    }
    // When the window is about to close, the run's refusal is not raised.
    if (!CloseIfAsked())
        RaiseScriptRefusal(run);
}

bool TFormScriptHost::CloseIfAsked()
{
    if (!fCloseWhenDone || Scripts.Depth() != -1)
        return false;
    fCloseWhenDone = false;
    // The zero-delay timer lets the current call return before the window closes.
    QTimer::singleShot(0, &fForm, [this] { fForm.close(); });
    return true;
}

void TFormScriptHost::RunDataEvent(const QString& event)
{
    RunScript(QString(event).replace('_', ' '), TScriptEvent::Dataset, event);
}

void TFormScriptHost::RunFormEvent(const QString& event)
{
    RunScript(QString(event).replace('_', ' '), TScriptEvent::Form, event);
}

bool TFormScriptHost::QueryClose()
{
    try {
        RunFormEvent("ON_DEACTIVATE");
        RunFormEvent("ON_UNLOAD");
    } catch (...) {
        // While the application itself is closing, script errors do not block the close; otherwise
        // the error is shown and this window stays open.
        if (fMain.AppClosing())
            return true;
        ShowError(std::current_exception());
        return false;
    }
    return true;
}

bool TFormScriptHost::DeferClose()
{
    // With no script running, the close goes ahead at once.
    if (Scripts.Depth() == -1)
        return false;
    fCloseWhenDone = true;
    Scripts.Close();
    return true;
}

void TFormScriptHost::ShowAlert(const QString& text)
{
    MessageDlg(&fForm, text, TMsgDlgType::Information, QMessageBox::Ok);
}

void TFormScriptHost::ShowError(std::exception_ptr error)
{
    fMain.Guard([&] { std::rethrow_exception(error); });
}

// The field's caption; its name without the "_" when it has none.
QString TFormScriptHost::ControlCaption(const QString& name) const
{
    for (const TFormField& field : fForm.Design().Fields)
        if (field.ControlName().compare(name, Qt::CaseInsensitive) == 0)
            return field.Caption.isEmpty() ? field.Name : field.Caption;
    return name;
}

void TFormScriptHost::QueryContinue()
{
    QCoreApplication::processEvents();
}

bool TFormScriptHost::DebugShown() const
{
    return !fMain.pcDebug->isHidden();
}

void TFormScriptHost::Log(const QString& line)
{
    fMain.lbxLog->addItem(line);
}
