// Calls into the program from form scripts: Host members in any case against a plain QObject
// method, a click on a form whose handler adds 1 to a field against a C++ slot doing it, the
// longest pause of the window thread while a click handler computes 3 s without calling the
// host, and the time the watchdog takes to stop a runaway loop against its limit. Offscreen.
#include "ApplicationFixture.h"
#include "BenchOptions.h"
#include "Connection.h"
#include "ErrorDisplay.h"
#include "HostScriptlet.h"
#include "TDataSet.h"
#include "UForm.h"
#include "UMain.h"
#include "SkinManager.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJSEngine>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>

namespace {


class TPlain : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE QString call(const QString& command, const QString& a1)
    {
        return command.size() > a1.size() ? a1 : command;
    }
};

QString Loop(int calls, const char* first, const char* second)
{
    return QStringLiteral("for (var i = 0; i < %1; i++) { %2('getValue', '_NAME'); %3('getValue', '_NAME'); }")
        .arg(calls / 2)
        .arg(QLatin1String(first), QLatin1String(second));
}

double HostCalls(int calls)
{
    TJavaScript script;
    script.AddNamedItem(CreateHostScriptlet(
        [](const QString& command, const THostScriptlet::TCallArgs& args) {
            return command.size() > args[0].size() ? args[0] : command;
        },
        nullptr, nullptr, nullptr));
    script.Lines = QStringList { Loop(calls, "Host.call", "Host.CALL") };
    QElapsedTimer timer;
    timer.start();
    if (!script.Execute())
        std::exit(1);
    return timer.nsecsElapsed() / 1e3 / calls;
}

double PlainCalls(int calls)
{
    QJSEngine engine;
    TPlain plain;
    engine.globalObject().setProperty("Plain", engine.newQObject(&plain));
    QJSEngine::setObjectOwnership(&plain, QJSEngine::CppOwnership);
    QElapsedTimer timer;
    timer.start();
    if (engine.evaluate(Loop(calls, "Plain.call", "Plain.call")).isError())
        std::exit(1);
    return timer.nsecsElapsed() / 1e3 / calls;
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

void RunEventsUntil(const std::function<bool()>& done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

struct TFormTimes {
    double Script = 0, Plain = 0; // microseconds a click
    double GapMs = 0; // the longest pause of the window thread during the long handler
};

// A click on a form whose button GO adds 1 to the field N by the script, and on one whose button
// PLAIN does it in a C++ slot; then a click on SLOW, whose handler computes for `longMs`, while a
// timer of the window thread notes its ticks.
TFormTimes Clicking(int clicks, int longMs)
{
    QTemporaryDir dir;
    qputenv("ZIDO_REGISTRY_DIR", dir.filePath("registry").toLocal8Bit());
    const QString design = dir.filePath("app.res");
    WriteApplicationDatabase(
        design, { { "COUNTERS", { { "N", 2 }, { "GO", 16 }, { "PLAIN", 16 }, { "SLOW", 16 } } } });
    int formId = 0;
    {
        zdb::TConnection connection;
        connection.SetDataSource(design);
        connection.Open();
        formId = connection.Scalar("SELECT PK_FORM FROM T_FORM").toInt();
        connection.Execute("UPDATE T_FORM SET JS_ACTION=:S",
            { { "S",
                QStringLiteral("$(\"#GO\").click(function () {\r\n"
                               "  $(\"#N\").val(str2num($(\"#N\").val()) + 1);\r\n"
                               "});\r\n"
                               "$(\"#SLOW\").click(function () {\r\n"
                               "  var end = Date.now() + %1, n = 0;\r\n"
                               "  while (Date.now() < end) n = (n * 31 + 7) % 1000003;\r\n"
                               "  action.setGlobalVar(\"SLOW\", n > 0 ? \"1\" : \"0\");\r\n"
                               "});\r\n"
                               "action.setGlobalVar(\"READY\", \"1\");")
                    .arg(longMs) } });
    }
    const QString tempSkin = dir.filePath("default.asz");
    TSkinManager skins;
    TErrorDisplay errors;
    TfrmMain main(nullptr, { design }, skins, tempSkin, errors);
    RegisterFormWindows(main);
    main.TimerInit->setInterval(0);
    main.show();
    RunEventsUntil([&] { return main.LoggedIn(); });
    auto form = qobject_cast<TfrmForm*>(main.ShowObject(formId, TDesignObjectType::Form, false));
    if (!form)
        std::exit(1);
    RunEventsUntil([&] { return main.GlobalVars.Value("READY") == "1"; });
    zdb::TDataSet& table = form->Data().Table;
    QObject::connect(form->findChild<QPushButton*>("_PLAIN"), &QPushButton::clicked, form, [&table] {
        if (table.State() == zdb::TDataSetState::Browse)
            table.Edit();
        zdb::TField& field = table.FieldByName("N");
        field.SetAsString(QString::number(field.AsString().toInt() + 1));
    });
    const auto time = [&](const char* button) {
        QPushButton* target = form->findChild<QPushButton*>(button);
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < clicks; ++i)
            target->click();
        return timer.nsecsElapsed() / 1e3 / clicks;
    };
    const double script = time("_GO");
    const bool scriptCounted = table.FieldByName("N").AsString() == QString::number(clicks);
    const double plain = time("_PLAIN");
    if (!scriptCounted || table.FieldByName("N").AsString() != QString::number(2 * clicks)) {
        std::printf("click_script: wrong count %s\n", qPrintable(table.FieldByName("N").AsString()));
        std::exit(1);
    }
    table.Cancel(); // the counts are not kept: the window closes without asking

    QElapsedTimer tick;
    double gap = 0;
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [&] { gap = std::max(gap, double(tick.restart())); });
    ticks.start(5);
    tick.start();
    form->findChild<QPushButton*>("_SLOW")->click();
    gap = std::max(gap, double(tick.elapsed()));
    if (main.GlobalVars.Value("SLOW") != "1") {
        std::printf("script_gap: the handler did not run its %d ms\n", longMs);
        std::exit(1);
    }
    main.close();
    return { script, plain, gap };
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const TBenchOptions options(argc, argv);
    const int calls = options.Size(200000, 2000);
    double host = 1e9, plain = 1e9; // the best of three, taken in turns so that a busy spell hits both
    for (int run = 0; run < 3; ++run) {
        host = std::min(host, HostCalls(calls));
        plain = std::min(plain, PlainCalls(calls));
    }
    std::printf("Host.call, two spellings: %.2f us a call\n", host);
    std::printf("plain QObject method:     %.2f us a call\n", plain);
    const int longMs = options.Size(3000, 300);
    const TFormTimes form = Clicking(options.Size(2000, 50), longMs);
    std::printf("click, handler adds 1 by val: %.1f us a click\n", form.Script);
    std::printf("click, C++ slot adds 1:       %.1f us a click\n", form.Plain);
    std::printf("%.1f s of a handler that only computes: the window paused %.0f ms at most\n",
        longMs / 1000.0, form.GapMs);
    const int limit = options.Size(1000, 200);
    const double stop = RunawayStop(limit);
    std::printf("while (true) {} stopped after %.0f ms (limit %d ms)\n", stop, limit);
    std::printf("ratio host_call: %.2f (target < 2)\n", host / plain);
    std::printf("ratio click_script: %.2f (target < 5)\n", form.Script / form.Plain);
    std::printf("ratio runaway_stop: %.2f (target < 1.5)\n", stop / limit);
    std::printf("ratio script_gap: %.2f (target < 1)\n", form.GapMs / 100);
    return 0;
}

#include "BenchScript.moc"
