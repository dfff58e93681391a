/*
 * Runs the JavaScript of one form window. Start executes the action script once on an engine that
 * holds the form and host items; the script registers handlers through Host.set, which HostSet
 * files by event and upper-case key, and Run later calls them. Every run goes through Perform,
 * which tracks the nesting depth and pushes a state on fRuns; HostCall's "exception" command and
 * ShowScriptError write into the innermost state, which Perform turns into the TScriptRun it
 * returns. Closing the engine drops all registered handlers.
 */
#include "FormScripts.h"

#include "ScriptFiles.h"
#include "ULang.h"

#include <QElapsedTimer>
#include <QSaveFile>

void RaiseScriptRefusal(const TScriptRun& run)
{
    // "!" asks to refuse without a message, so it becomes EAbort rather than an error text.
    if (run.Exception == QLatin1String("!"))
        throw EAbort();
    if (!run.Exception.isEmpty())
        throw EZidoError(run.Exception);
}

QString ScriptEventName(TScriptEvent event, const QString& subject)
{
    // The order follows TScriptEvent from Change to MouseLeave, since the enum value is used as
    // the index.
    static const char* const controlEvents[] = { "msgScriptOnChange", "msgScriptOnClick",
        "msgScriptOnDblClick", "msgScriptOnMouseOver", "msgScriptOnMouseLeave" };
    static const std::pair<const char*, const char*> namedEvents[] = { { "ON_EDIT", "msgScriptOnEdit" },
        { "ON_INSERT", "msgScriptOnInsert" }, { "ON_POST", "msgScriptOnPost" },
        { "ON_DELETE", "msgScriptOnDelete" }, { "ON_DATA_CHANGE", "msgScriptOnDataChange" },
        { "ON_LOAD", "msgScriptOnLoad" }, { "ON_ACTIVATE", "msgScriptOnActivate" },
        { "ON_DEACTIVATE", "msgScriptOnDeactivate" }, { "ON_UNLOAD", "msgScriptOnUnload" } };
    if (event < TScriptEvent::Dataset)
        return Language.SectionText("Script", controlEvents[int(event)]).arg(subject);
    // Data and form events are matched case-insensitively; an unknown key is shown as it stands.
    for (const auto& [key, text] : namedEvents)
        if (subject.compare(QLatin1String(key), Qt::CaseInsensitive) == 0)
            return Language.SectionText("Script", text);
    return subject;
}

TFormScripts::TFormScripts(
    IScriptWindow& window, std::shared_ptr<IScriptlet> form, const TCreatableClasses* classes)
    : fWindow(window)
{
    // The host scriptlet's calls, handler registrations and alerts are routed back to this object
    // and its window.
    auto host
        = CreateHostScriptlet([this](const QString& command,
                                  const THostScriptlet::TCallArgs& args) { return HostCall(command, args); },
            [this](const QString& first, const QString& second, const QJSValue& handler) {
                HostSet(first, second, handler);
            },
            nullptr,
            [this](const QString& text) {
                fWindow.ShowAlert(QString(text).replace(QLatin1String("#10"), "\n"));
            });
    host->Classes = classes;
    fScript.AddNamedItem(std::move(form));
    fScript.AddNamedItem(std::move(host));
    fScript.Prelude = ScriptPrelude();
    fScript.OnError = [this](const TScriptError& error) { ShowScriptError(error); };
    fScript.OnQueryContinue = [this](bool&) { fWindow.QueryContinue(); };
    // Handlers are values of the closed engine, so they are dropped with it.
    fScript.OnStateChange = [this](TScriptState state) {
        if (state == TScriptState::Closed)
            for (auto& handlers : fHandlers)
                handlers.clear();
    };
}

void TFormScripts::SetStopLimit(int ms)
{
    fScript.SetStopLimit(ms);
}

TScriptRun TFormScripts::Start(const QString& form, const QString& actionScript)
{
    // An empty script or one already running yields Ran false.
    if (actionScript.isEmpty() || Running())
        return TScriptRun();
    if (!ScriptCopyFile.isEmpty())
        WriteScriptCopy(actionScript);
    // The name is passed as a function, so its text is built only when a message needs it.
    return Perform([form] { return Language.SectionText("Script", "msgScriptOnStart").arg(form); },
        [&] {
            fScript.Lines = QStringList { actionScript };
            fScript.Execute();
        });
}

bool TFormScripts::HasHandler(TScriptEvent event, const QString& key) const
{
    // Upper-casing matches the keys as HostSet stores them.
    return fHandlers[int(event)].contains(key.toUpper());
}

TScriptRun TFormScripts::Run(TScriptEvent event, const QString& key)
{
    const QJSValue handler = fHandlers[int(event)].value(key.toUpper());
    if (!handler.isCallable() || !fScript.HasEngine())
        return TScriptRun();
    const auto name = [this, event, key] {
        // A control event is named by the control's caption, a data or form event by its key.
        return ScriptEventName(event, event < TScriptEvent::Dataset ? fWindow.ControlCaption(key) : key);
    };
    return Perform(name, [&] { fScript.Call(handler); });
}

void TFormScripts::Close()
{
    fScript.Close();
}

TScriptRun TFormScripts::Perform(std::function<QString()> name, const std::function<void()>& run)
{
    TScriptRun result;
    // fDepth starts at -1 and a run is refused at 10, so depths 0 to 10 run: eleven nested runs.
    if (fDepth >= MaxDepth - 1)
        return result;
    QElapsedTimer timer;
    timer.start();
    ++fDepth;
    fRuns.push_back({ std::move(name), QString(), false });
    run();
    // The state is copied before the pop because it is this run's own entry; nested runs pushed
    // and popped above it.
    const TRunState state = fRuns.back();
    fRuns.pop_back();
    --fDepth;
    result.Ran = true;
    result.Failed = state.Failed;
    result.Exception = state.Exception;
    result.ElapsedMs = timer.elapsed();
    return result;
}

QString TFormScripts::HostCall(const QString& command, const THostScriptlet::TCallArgs& args)
{
    if (command == QLatin1String("exception")) {
        // An empty message becomes "!", which RaiseScriptRefusal turns into EAbort.
        if (!fRuns.empty())
            fRuns.back().Exception = args[0].isEmpty() ? QStringLiteral("!") : args[0];
        return QString();
    }
    // A window error is shown here and the script gets "", so it does not reach the script engine.
    try {
        return fWindow.HostCall(command, args);
    } catch (...) {
        fWindow.ShowError(std::current_exception());
        return QString();
    }
}

void TFormScripts::WriteScriptCopy(const QString& actionScript)
{
    // QSaveFile replaces the target only on commit, so a failed write leaves the previous copy.
    QSaveFile file(ScriptCopyFile);
    if (!file.open(QIODevice::WriteOnly) || file.write((fScript.Prelude + '\n' + actionScript).toUtf8()) < 0
        || !file.commit())
        fWindow.ShowError(std::make_exception_ptr(EZidoError(
            Language.SectionText("Script", "msgScriptCopyFailed").arg(ScriptCopyFile), file.errorString())));
}

void TFormScripts::HostSet(const QString& first, const QString& second, const QJSValue& handler)
{
    // The names are compared exactly and case-sensitively; their positions equal the TScriptEvent
    // values.
    static const QStringList controlEvents { "change", "click", "dblclick", "mouseover", "mouseleave" };
    const int controlEvent = controlEvents.indexOf(second);
    TScriptEvent event;
    QString key;
    if (controlEvent >= 0) {
        event = TScriptEvent(controlEvent);
        key = first;
    } else if (first == QLatin1String("DATASET") || first == QLatin1String("FORM")) {
        event = first == QLatin1String("FORM") ? TScriptEvent::Form : TScriptEvent::Dataset;
        key = second;
    } else {
        // Any other pair is ignored.
        return;
    }
    // Passing something not callable removes the registration.
    if (handler.isCallable())
        fHandlers[int(event)].insert(key.toUpper(), handler);
    else
        fHandlers[int(event)].remove(key.toUpper());
}

// A stopped run has no line that would tell the user anything: it names its event.
void TFormScripts::ShowScriptError(const TScriptError& error)
{
    if (!fRuns.empty())
        fRuns.back().Failed = true;
    // A limit of 5000 ms is reported as "5" seconds; other errors give the script line and
    // description.
    const QString text = error.Stopped && !fRuns.empty()
        ? Language.SectionText("Script", "msgScriptStopped")
              .arg(fRuns.back().Name(), QString::number(fScript.StopLimit() / 1000.0))
        : Language.SectionText("Script", "msgScriptError")
              .arg(QString::number(error.Line), error.Description);
    fWindow.ShowError(std::make_exception_ptr(EZidoError(text)));
}
