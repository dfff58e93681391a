#pragma once

#include "Errors.h"
#include "HostScriptlet.h"

#include <QHash>
#include <exception>

// What the script host needs from its form window.
class IScriptWindow {
public:
    virtual ~IScriptWindow() = default;
    // A command of Host.call, every one but "exception" (kept by the host); missing arguments
    // are "". An exception it raises goes to ShowError, and the script gets "".
    virtual QString HostCall(const QString& command, const THostScriptlet::TCallArgs& args) = 0;
    virtual void ShowAlert(const QString& text) = 0; // "#10" is a line feed already
    virtual void ShowError(std::exception_ptr error) = 0; // the window's error display
    virtual void QueryContinue() = 0; // while a script runs: process the pending events
    virtual QString ControlCaption(const QString& name) const = 0; // as the user knows it
};

enum class TScriptEvent { Change, Click, DblClick, MouseOver, MouseLeave, Dataset, Form };

// What one run did.
struct TScriptRun {
    bool Ran = false; // false: no such handler, no engine, or eleven runs in progress
    bool Failed = false; // a script error, shown already
    QString Exception; // what the script's "exception" asked; "!" refuses without a message
    qint64 ElapsedMs = 0;
};

// The refusal a run asks for: the "exception" message (EAbort for "!"); nothing otherwise, a
// script error included (it has been shown, and the operation goes on).
void RaiseScriptRefusal(const TScriptRun& run);

// The event of a run as a user reads it: a control's event with its caption, or a data or form
// event by its key ("ON_POST"...).
QString ScriptEventName(TScriptEvent event, const QString& subject);

// The scripts of one form window: the action script runs once on an engine kept until Close,
// and registers through Host.set the handlers that the window's events then run on it. Runs
// nest (an event during a host call, or during a poll of a script that only computes) up to
// eleven deep; deeper ones are skipped. Each run has its own "exception". The error box gives
// the line of the action script.
class TFormScripts {
public:
    static constexpr int MaxDepth = 11;

    TFormScripts(
        IScriptWindow& window, std::shared_ptr<IScriptlet> form, const TCreatableClasses* classes = nullptr);
    TFormScripts(const TFormScripts&) = delete;
    TFormScripts& operator=(const TFormScripts&) = delete;

    void SetStopLimit(int ms);
    // When set, Start first writes there the whole text it runs (the prelude, then the action
    // script); a failed write goes to the window's error display and the script runs all the same.
    QString ScriptCopyFile;

    // `form` names the run in the message of a stopped script.
    TScriptRun Start(const QString& form, const QString& actionScript);
    bool HasHandler(TScriptEvent event, const QString& key) const;
    // The handler of a control (key: its name) or of a data or form event (key: "ON_POST"...).
    TScriptRun Run(TScriptEvent event, const QString& key);

    int Depth() const { return fDepth; } // -1 when no script runs
    bool Running() const { return fScript.Running(); }
    // Interrupts a running script (no message); the engine goes once the run has returned.
    void Close();

private:
    struct TRunState {
        std::function<QString()> Name; // in the message of a stopped script
        QString Exception;
        bool Failed = false;
    };

    TScriptRun Perform(std::function<QString()> name, const std::function<void()>& run);
    QString HostCall(const QString& command, const THostScriptlet::TCallArgs& args);
    void WriteScriptCopy(const QString& actionScript);
    void HostSet(const QString& first, const QString& second, const QJSValue& handler);
    void ShowScriptError(const TScriptError& error);

    IScriptWindow& fWindow;
    TJavaScript fScript;
    QHash<QString, QJSValue> fHandlers[int(TScriptEvent::Form) + 1]; // by upper-case key
    std::vector<TRunState> fRuns;
    int fDepth = -1;
};
