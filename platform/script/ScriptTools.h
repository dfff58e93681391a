#pragma once

#include <QJSValue>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QJSEngine;
class QObject;
class TScriptWatchdog;

// An error of a script: compile, run time, or stopped by the watchdog. `Line` counts from 1 in
// the script's own lines (the prelude not counted; an error inside a prelude function gives the
// script line that called it); 0 when no line is known.
struct TScriptError {
    QString Description;
    int Line = 0;
    int Position = 0;
    bool Stopped = false;
};

enum class TScriptState { Uninitialized, Initialized, Started, Connected, Disconnected, Closed };

class TScriptSession;

// An object of the program that a script sees under a name.
class IScriptlet {
public:
    virtual ~IScriptlet() = default;
    virtual QString Name() const = 0;
    virtual void SetName(const QString& name) = 0;
    // The object's script value in a new engine; bridges it needs are kept by the session.
    virtual QJSValue Install(TScriptSession& session) = 0;
};

// What a scriptlet's bridge reaches while a script runs: the engine, the keeping of its bridge
// objects, and the bookkeeping of every call from the script into the program.
class TScriptSession {
public:
    virtual ~TScriptSession() = default;
    virtual QJSEngine& Engine() = 0;
    virtual QObject* Keep(std::unique_ptr<QObject> bridge) = 0; // owned until the engine goes
    virtual void EnterHost() = 0;
    virtual void LeaveHost() = 0;
};

// Marks one call from a script into the program (the watchdog rests meanwhile).
class THostCall {
public:
    explicit THostCall(TScriptSession& session)
        : fSession(session)
    {
        fSession.EnterHost();
    }
    ~THostCall() { fSession.LeaveHost(); }
    THostCall(const THostCall&) = delete;
    THostCall& operator=(const THostCall&) = delete;

private:
    TScriptSession& fSession;
};

// Runs a JavaScript text on a QJSEngine that has no extension installed: the script reaches
// only the named items. The engine stays after a run, so the functions the script defined can
// be called, until the next Execute or Close. The prelude and the lines run with polls
// (ScriptPolls.h), so a script that only computes still asks to continue.
class TJavaScript {
public:
    TJavaScript();
    ~TJavaScript();
    TJavaScript(const TJavaScript&) = delete;
    TJavaScript& operator=(const TJavaScript&) = delete;

    QString Prelude; // library text run first; its lines are not counted
    QStringList Lines; // the script

    std::function<void(const TScriptError&)> OnError;
    std::function<void()> OnEnter, OnLeave;
    // From host calls and the script's polls, at most every 20 ms; the time it takes does not
    // count towards the stop limit.
    std::function<void(bool& allow)> OnQueryContinue;
    std::function<void(TScriptState)> OnStateChange;

    // Time a script may run without calling the program before it is stopped.
    void SetStopLimit(int ms);
    int StopLimit() const;

    void AddNamedItem(std::shared_ptr<IScriptlet> item); // a name already there: ignored
    IScriptlet* FindNamedItem(const QString& name) const; // exact name

    // A fresh engine runs the prelude, then the lines. True when the script ran to its end
    // (errors go to OnError). Refused (false) while a script of this engine runs.
    bool Execute();
    // Calls a function of the current engine; true when it ran to its end.
    bool Call(const QJSValue& function);
    // Ends the engine; during a run the script is interrupted and the engine freed once the
    // outermost run has returned.
    void Close();
    void Interrupt(); // stops the running script without an error
    bool Running() const;
    bool HasEngine() const;
    QJSEngine* Engine() const;

private:
    class TSession;
    bool Run(const std::function<QJSValue(QStringList&)>& run);
    void Release();
    void SetState(TScriptState state);

    std::vector<std::shared_ptr<IScriptlet>> fItems;
    std::unique_ptr<TSession> fSession;
    std::unique_ptr<TScriptWatchdog> fWatchdog;
    int fDepth = 0;
    bool fCloseWhenDone = false;
};
