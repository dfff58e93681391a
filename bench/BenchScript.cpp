// Calls into the program from form scripts: Host members in any case against a plain QObject
// method, and the time the watchdog takes to stop a runaway loop against its limit.
#include "HostScriptlet.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJSEngine>
#include <cstdio>

namespace {

constexpr int Calls = 200000;

class TPlain : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE QString call(const QString& command, const QString& a1)
    {
        return command.size() > a1.size() ? a1 : command;
    }
};

const QString Loop
    = QStringLiteral("for (var i = 0; i < %1; i++) { %2('getValue', '_NAME'); %3('getValue', '_NAME'); }")
          .arg(Calls / 2);

double HostCalls()
{
    TJavaScript script;
    script.AddNamedItem(CreateHostScriptlet(
        [](const QString& command, const THostScriptlet::TCallArgs& args) {
            return command.size() > args[0].size() ? args[0] : command;
        },
        nullptr, nullptr, nullptr));
    script.Lines = QStringList { Loop.arg("Host.call", "Host.CALL") };
    QElapsedTimer timer;
    timer.start();
    if (!script.Execute())
        std::exit(1);
    return timer.nsecsElapsed() / 1e3 / Calls;
}

double PlainCalls()
{
    QJSEngine engine;
    TPlain plain;
    engine.globalObject().setProperty("Plain", engine.newQObject(&plain));
    QJSEngine::setObjectOwnership(&plain, QJSEngine::CppOwnership);
    QElapsedTimer timer;
    timer.start();
    if (engine.evaluate(Loop.arg("Plain.call", "Plain.call")).isError())
        std::exit(1);
    return timer.nsecsElapsed() / 1e3 / Calls;
}

double RunawayStop(int limitMs)
{
    TJavaScript script;
    script.SetStopLimit(limitMs);
    bool stopped = false;
    script.OnError = [&](const TScriptError& e) { stopped = e.Stopped; };
    script.Lines = QStringList { "while (true) {}" };
    QElapsedTimer timer;
    timer.start();
    script.Execute();
    if (!stopped)
        std::exit(1);
    return timer.elapsed();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const double host = HostCalls(), plain = PlainCalls();
    std::printf("Host.call, two spellings: %.2f us a call\n", host);
    std::printf("plain QObject method:     %.2f us a call\n", plain);
    const int limit = 1000;
    const double stop = RunawayStop(limit);
    std::printf("while (true) {} stopped after %.0f ms (limit %d ms)\n", stop, limit);
    std::printf("ratio host_call: %.2f (target < 2)\n", host / plain);
    std::printf("ratio runaway_stop: %.2f (target < 1.5)\n", stop / limit);
    return 0;
}

#include "BenchScript.moc"
