#pragma once

#include "FormScripts.h"
#include "RuntimeObjects.h"
#include "UFieldTypes.h"

#include <QHash>
#include <QObject>
#include <QPointer>

class QWidget;
class TfrmForm;
class TfrmMain;

// The scripts of a form window: the action script at the start, the handlers of its controls,
// data and form events, and the commands of Host.call on the window, its table and the
// program. Runs log to the debug panel while it shows; a refusal asked by "exception" is
// raised by the run.
class TFormScriptHost : public QObject, public IScriptWindow {
public:
    TFormScriptHost(TfrmForm& form, TfrmMain& main);
    ~TFormScriptHost() override;

    TFormScripts Scripts;
    int HttpTimeoutMs = 10000;

    // The action script, then ON_LOAD, ON_ACTIVATE and ON_DATA_CHANGE.
    void Start();
    // A handler, with the wait cursor when `busy`; raises the refusal the run asks for.
    void RunScript(const QString& title, TScriptEvent event, const QString& key, bool busy = true);
    void RunDataEvent(const QString& event); // "ON_POST"... with the title "ON POST"...
    void RunFormEvent(const QString& event);
    // The close of the window asks: ON_DEACTIVATE and ON_UNLOAD; false when a script refused.
    bool QueryClose();
    // True when the close must wait for the running script, which is stopped.
    bool DeferClose();

    // Binds the script events of the controls of the field rows.
    void ConnectControls();

    QString HostCall(const QString& command, const THostScriptlet::TCallArgs& args) override;
    void ShowAlert(const QString& text) override;
    void ShowError(std::exception_ptr error) override;
    void QueryContinue() override;
    QString ControlCaption(const QString& name) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TControl {
        QPointer<QWidget> Widget;
        TDesignFieldType Type;
    };

    bool CloseIfAsked(); // after the outermost run: the close that waited for it
    void ConnectControl(QWidget* control, TDesignFieldType type);
    void RunControl(const QString& prefix, TScriptEvent event, QWidget* control, bool busy = true);
    void ClickChange(QWidget* control);
    void MouseEnter(QWidget* control);
    void MouseLeave(QWidget* control);
    bool DebugShown() const;
    void Log(const QString& line);
    const TControl* Control(const QString& name) const;
    QString GetValue(const QString& name);
    void SetValue(const QString& name, QString value);
    void SetColor(const QString& name, const QString& colour);
    QString GetColor(const QString& name);
    void LoadImage(const QString& column, const QString& url);
    void DoDataset(const QString& action, const QString& a2, const QString& a3);
    void ShowObject(const QString& id, TDesignObjectType kind);
    void GotoURL(const QString& address);
    void EditRecord();

    TfrmForm& fForm;
    TfrmMain& fMain;
    QHash<QString, TControl> fControls; // by upper-case name
    QHash<QObject*, QWidget*> fWatched; // a control or one of its parts: the control
    QPointer<QWidget> fHover;
    bool fCloseWhenDone = false;
};
