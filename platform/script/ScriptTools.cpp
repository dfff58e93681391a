/*
 * Runs a form script in a fresh QJSEngine that holds only its named items, under a watchdog and
 * engine polls. Execute builds a TSession, installs the items as globals, compiles the prelude and
 * the lines with polls, and runs both through Run; Call later runs a function of the same engine
 * through Run. Run counts nesting in fDepth, arms the watchdog while script code runs, reports
 * errors to OnError, and frees the session after the outermost run when a Close came meanwhile.
 * Host calls and polls stop the watchdog's clock and ask OnQueryContinue, at most every 20 ms,
 * whether to go on.
 */
#include "ScriptTools.h"

#include "ScriptFiles.h"
#include "ScriptPolls.h"
#include "ScriptWatchdog.h"

#include <QElapsedTimer>
#include <QJSEngine>
#include <QJSManagedValue>
#include <algorithm>

namespace {

const QString PreludeFile = QStringLiteral("prelude");
// The file name ScriptLineOf looks for; only frames of the script's own text give a line.
const QString ScriptFile = QStringLiteral("script");
const QString CallFile = QStringLiteral("call");
// The least time between two OnQueryContinue calls.
constexpr int QueryContinueMs = 20;

// The first frame of the script's own text: "function:line:column:file" (the engine writes the
// file as a URL, "file:script").
int ScriptLineOf(const QStringList& trace)
{
    for (const QString& frame : trace) {
        const QStringList parts = frame.split(':');
        if (parts.size() >= 4 && parts.last() == ScriptFile)
            return std::max(parts[1].toInt(), 0);
    }
    return 0;
}

// The text with its polls, or as it stands when they would not compile (the brackets of a text
// that the engine reads otherwise than ScriptPolls does).
QString PolledText(QJSEngine& engine, const QString& text)
{
    // The Function constructor compiles the polled text without running it; when that fails, the
    // plain text runs instead.
    const QString polled = WithPolls(text);
    const QJSValue compiler = engine.globalObject().property(QStringLiteral("Function"));
    return polled == text || !compiler.callAsConstructor({ polled }).isError() ? polled : text;
}

} // namespace

// What the polls of a running script call.
class TPollBridge : public QObject {
    Q_OBJECT
public:
    explicit TPollBridge(std::function<void()> poll)
        : fPoll(std::move(poll))
    {
    }
    // Runs the session's Poll and always returns true to the script.
    Q_INVOKABLE bool Poll()
    {
        fPoll();
        return true;
    }

private:
    std::function<void()> fPoll;
};

// Owns the engine and every bridge object of one Execute. fEngine is declared after fBridges, so
// the engine is destroyed first.
class TJavaScript::TSession : public TScriptSession {
public:
    explicit TSession(TJavaScript& owner)
        : fOwner(owner)
        , fEngine(std::make_unique<QJSEngine>())
    {
        // polls.js is read once per process; its value is called with the global object and the
        // poll bridge in each new engine.
        static const QString polls = ScriptResource(QStringLiteral("polls.js"));
        // The bridge calls back into this session and is kept in fBridges for the session's life.
        QObject* bridge = Keep(std::make_unique<TPollBridge>([this] { Poll(); }));
        fEngine->evaluate(polls).call({ fEngine->globalObject(), fEngine->newQObject(bridge) });
    }

    QJSEngine& Engine() override { return *fEngine; }
    QObject* Keep(std::unique_ptr<QObject> bridge) override
    {
        // CppOwnership keeps the engine's garbage collector from deleting an object the session
        // owns.
        QJSEngine::setObjectOwnership(bridge.get(), QJSEngine::CppOwnership);
        fBridges.push_back(std::move(bridge));
        return fBridges.back().get();
    }
    void EnterHost() override
    {
        fOwner.fWatchdog->Disarm();
        QueryContinue();
    }
    // From the script's loops and functions: the time the program takes is not the script's.
    void Poll()
    {
        // Same test as QueryContinue, so no Pause or Resume happens when no query is due.
        if (!fOwner.OnQueryContinue || SinceQuery.elapsed() < QueryContinueMs)
            return;
        const TScriptWatchdog::TPause pause = fOwner.fWatchdog->Pause();
        QueryContinue();
        fOwner.fWatchdog->Resume(pause);
    }
    // Arm starts a new stretch, so each host call inside a run resets the script's time towards
    // the limit.
    void LeaveHost() override
    {
        if (fOwner.fDepth > 0)
            fOwner.fWatchdog->Arm();
    }

    // Started by the outermost Run.
    QElapsedTimer SinceQuery;

private:
    void QueryContinue()
    {
        if (!fOwner.OnQueryContinue || SinceQuery.elapsed() < QueryContinueMs)
            return;
        bool allow = true;
        fOwner.OnQueryContinue(allow);
        SinceQuery.restart(); // the script's own time until the next
        if (!allow)
            fOwner.Interrupt();
    }

    TJavaScript& fOwner;
    std::vector<std::unique_ptr<QObject>> fBridges; // freed after the engine
    std::unique_ptr<QJSEngine> fEngine;
};

TJavaScript::TJavaScript()
    : fWatchdog(std::make_unique<TScriptWatchdog>())
{
}

// Detaches the engine from the watchdog before the session frees it.
TJavaScript::~TJavaScript()
{
    fWatchdog->SetTarget(nullptr);
    fSession.reset();
}

void TJavaScript::SetStopLimit(int ms)
{
    fWatchdog->SetLimit(ms);
}

int TJavaScript::StopLimit() const
{
    return fWatchdog->Limit();
}

void TJavaScript::AddNamedItem(std::shared_ptr<IScriptlet> item)
{
    // A null item or a name already present is dropped, so the first item under a name stays.
    if (item && !FindNamedItem(item->Name()))
        fItems.push_back(std::move(item));
}

IScriptlet* TJavaScript::FindNamedItem(const QString& name) const
{
    for (const auto& item : fItems)
        if (item->Name() == name)
            return item.get();
    return nullptr;
}

bool TJavaScript::Execute()
{
    if (Running())
        return false;
    // Not running here, so Close frees any previous engine at once.
    Close();
    fSession = std::make_unique<TSession>(*this);
    QJSEngine& engine = fSession->Engine();
    fWatchdog->SetTarget(&engine);
    SetState(TScriptState::Initialized);
    // Every item is a global before any script text runs.
    for (const auto& item : fItems)
        engine.globalObject().setProperty(item->Name(), item->Install(*fSession));
    SetState(TScriptState::Started);
    const QString prelude = PolledText(engine, Prelude);
    // Joined with CRLF, so entry n of Lines is line n of the script for error lines.
    const QString text = PolledText(engine, Lines.join(QStringLiteral("\r\n")));
    const bool ran = Run([&](QStringList& trace) {
        if (!prelude.isEmpty()) {
            QJSValue result = engine.evaluate(prelude, PreludeFile, 1, &trace);
            // A prelude that threw or was interrupted ends the run without the script; its result
            // carries the error.
            if (!trace.isEmpty() || engine.isInterrupted())
                return result;
        }
        return engine.evaluate(text, ScriptFile, 1, &trace);
    });
    // A Close during the run may have released the engine; Connected only when one remains.
    if (HasEngine())
        SetState(TScriptState::Connected);
    return ran;
}

bool TJavaScript::Call(const QJSValue& function)
{
    if (!HasEngine() || !function.isCallable())
        return false;
    return Run([&](QStringList& trace) {
        // A managed call leaves what the function throws pending on the engine; an empty
        // evaluate then takes it with the stack of its throw (a thrown text keeps its line).
        QJSEngine& engine = fSession->Engine();
        QJSValue result = QJSManagedValue(function, &engine).call();
        if (engine.hasError())
            result = engine.evaluate(QString(), CallFile, 1, &trace);
        return result;
    });
}

bool TJavaScript::Run(const std::function<QJSValue(QStringList&)>& run)
{
    QJSEngine& engine = fSession->Engine();
    // Only the outermost of nested runs starts and stops the watchdog and the query timer; each
    // level arms it.
    if (++fDepth == 1) {
        fWatchdog->Start();
        fSession->SinceQuery.start();
    }
    fWatchdog->Arm();
    if (OnEnter)
        OnEnter();
    QStringList trace;
    const QJSValue result = run(trace);
    // Disarmed as soon as the script returns, so OnError and OnLeave do not count towards the
    // limit.
    fWatchdog->Disarm();
    const bool interrupted = engine.isInterrupted();
    const bool stopped = fWatchdog->TakeFired();
    // The flag is cleared so the engine can run again, except while a Close waits, when it stays
    // set so outer runs stop too.
    if (interrupted && !fCloseWhenDone)
        engine.setInterrupted(false);
    const bool failed = interrupted || !trace.isEmpty();
    // Thrown and compile errors are reported, and an interruption only when the watchdog fired;
    // Interrupt and Close stop silently.
    if (failed && (!interrupted || stopped) && OnError) {
        TScriptError error;
        error.Description = result.toString();
        error.Line = ScriptLineOf(trace);
        error.Stopped = interrupted;
        OnError(error);
    }
    if (OnLeave)
        OnLeave();
    // The outermost run frees the session if a Close came during it.
    if (--fDepth == 0) {
        fWatchdog->Stop();
        if (fCloseWhenDone)
            Release();
    }
    return !failed;
}

void TJavaScript::Close()
{
    if (!fSession)
        return;
    // Freeing the engine under a running script is deferred until the outermost Run returns.
    if (Running()) {
        fCloseWhenDone = true;
        fSession->Engine().setInterrupted(true);
        return;
    }
    Release();
}

void TJavaScript::Interrupt()
{
    if (fSession && Running())
        fSession->Engine().setInterrupted(true);
}

bool TJavaScript::Running() const
{
    return fDepth > 0;
}

bool TJavaScript::HasEngine() const
{
    // False once a Close waits, so Call and Engine refuse an engine about to be freed.
    return fSession && !fCloseWhenDone;
}

QJSEngine* TJavaScript::Engine() const
{
    return HasEngine() ? &fSession->Engine() : nullptr;
}

void TJavaScript::Release()
{
    fWatchdog->SetTarget(nullptr);
    fSession.reset();
    fCloseWhenDone = false;
    SetState(TScriptState::Closed);
}

void TJavaScript::SetState(TScriptState state)
{
    if (OnStateChange)
        OnStateChange(state);
}

#include "ScriptTools.moc"
