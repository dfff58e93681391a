/*
 * Tests the script engine: which globals a script sees, how errors report lines, how a runaway
 * script is stopped in time, how often it asks to continue, and what Close does during and after a
 * run. TEngine gives each test a recording Host, a prelude with two failing functions and a list
 * of reported errors; Run sets one script text and executes it.
 */
#include "ScriptTestSupport.h"

#include <QElapsedTimer>
#include <QJSEngine>
#include <QThread>
#include <gtest/gtest.h>

namespace {

struct TEngine {
    TRecordingHost Host;
    TJavaScript Script;
    QList<TScriptError> Errors;

    TEngine()
    {
        Script.AddNamedItem(Host.Scriptlet());
        // Both prelude functions fail inside the prelude, so the error tests can check that the
        // reported line is the script line that called them.
        Script.Prelude = "function preludeFails(o) {\n  return o.missing.member;\n}\nfunction "
                         "preludeThrows() { throw 'from prelude'; }";
        Script.OnError = [this](const TScriptError& e) { Errors << e; };
    }
    bool Run(const QString& text)
    {
        Script.Lines = QStringList { text };
        return Script.Execute();
    }
};

} // namespace

TEST(ScriptEngine, NamedItemsAreFoundByTheirExactNameAndTheFirstOfANameStays)
{
    TJavaScript script;
    auto first = CreateHostScriptlet(nullptr, nullptr, nullptr, nullptr);
    auto second = CreateHostScriptlet(nullptr, nullptr, nullptr, nullptr);
    script.AddNamedItem(first);
    script.AddNamedItem(second);
    // Lookup is case-sensitive, and a second item of the same name does not replace the first.
    EXPECT_EQ(script.FindNamedItem("Host"), first.get());
    EXPECT_EQ(script.FindNamedItem("host"), nullptr);
}

TEST(ScriptEngine, ErrorsGiveTheLineOfTheScriptWithoutThePrelude)
{
    const struct {
        const char* Script;
        int Line;
        const char* Description;
    } cases[] = {
        { "var a = 1;\nvar b = 2;\nvar c = (;", 3, "SyntaxError" },
        { "var a = 1;\nundefinedFunction();", 2, "undefinedFunction" },
        { "\n\nthrow 'boom';", 3, "boom" },
        { "throw 42;", 1, "42" },
        { "var a = 1;\npreludeFails({});", 2, "TypeError" },
        { "\npreludeThrows();", 2, "from prelude" },
        { "\n\nHost.NoSuchMember(1);", 3, "NoSuchMember" },
        { "for (var i = 0; i < 2; i++) {\n  if (i) {\n    throw 'in a loop';\n  }\n}", 3, "in a loop" },
        { "function f() {\n\n  nope();\n}\nf();", 3, "nope" },
        { "Host.Alert = 1;", 1, "Alert" },
    };
    for (const auto& c : cases) {
        TEngine engine;
        EXPECT_FALSE(engine.Run(c.Script)) << c.Script;
        ASSERT_EQ(engine.Errors.size(), 1) << c.Script;
        EXPECT_EQ(engine.Errors[0].Line, c.Line) << c.Script;
        EXPECT_TRUE(engine.Errors[0].Description.contains(c.Description))
            << c.Script << " gave " << engine.Errors[0].Description.toStdString();
        EXPECT_FALSE(engine.Errors[0].Stopped);
    }
}

TEST(ScriptEngine, TheScriptReachesOnlyItsNamedItems)
{
    TEngine engine;
    // Globals that QJSEngine can install, such as print, console and Qt, are absent; of those
    // checked, only Host is present.
    EXPECT_TRUE(engine.Run("Host.Echo([typeof print, typeof console, typeof Qt, typeof XMLHttpRequest, "
                           "typeof require, typeof Host].join());"));
    EXPECT_EQ(
        engine.Host.Log, QStringList { "Echo(undefined,undefined,undefined,undefined,undefined,object)" });
}

TEST(ScriptEngine, AnEmptyScriptRunsAndFunctionsStayCallableUntilClose)
{
    TEngine engine;
    // Closing an engine that has not run leaves it usable, and the next Run starts again.
    engine.Script.Close();
    EXPECT_TRUE(engine.Run(""));
    EXPECT_TRUE(
        engine.Run("var n = 0;\nfunction bump() {\n  Host.Echo(++n);\n  if (n == 2) throw 'two';\n}"));
    const QJSValue bump = engine.Script.Engine()->globalObject().property("bump");
    EXPECT_TRUE(engine.Script.Call(bump));
    EXPECT_FALSE(engine.Script.Call(bump));
    ASSERT_EQ(engine.Errors.size(), 1);
    EXPECT_EQ(engine.Errors[0].Line, 4);
    EXPECT_EQ(engine.Errors[0].Description, "two");
    engine.Script.Close();
    EXPECT_FALSE(engine.Script.HasEngine());
    // After Close there is no engine, so Call returns false without running bump, and the log
    // holds only two echoes.
    EXPECT_FALSE(engine.Script.Call(bump));
    EXPECT_EQ(engine.Host.Log, QStringList({ "Echo(1)", "Echo(2)" }));
}

TEST(ScriptEngine, ARunawayScriptIsStoppedAndTheEngineGoesOn)
{
    TEngine engine;
    // The limit is in milliseconds; nested loops that catch must still be stopped within the 5 s
    // checked below, and functions defined before the stop stay callable.
    engine.Script.SetStopLimit(150);
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(engine.Run(
        "function later() { Host.Echo('later'); }\nwhile (true) { try { for (;;) {} } catch (e) {} }"));
    EXPECT_LT(timer.elapsed(), 5000);
    ASSERT_EQ(engine.Errors.size(), 1);
    EXPECT_TRUE(engine.Errors[0].Stopped);
    EXPECT_TRUE(engine.Script.Call(engine.Script.Engine()->globalObject().property("later")));
    EXPECT_EQ(engine.Host.Log, QStringList { "Echo(later)" });
}

// Each script runs 300 ms; only the first calls the host.
TEST(ScriptEngine, AScriptAsksToContinueEvery20MsAlsoWhenItOnlyComputes)
{
    const char* const scripts[] = {
        "var end = Date.now() + 300;\nwhile (Date.now() < end) Host.Call('tick');",
        "var end = Date.now() + 300;\nwhile (Date.now() < end) {}",
        "function spin(end) {\n  for (;;) if (Date.now() >= end) return;\n}\nspin(Date.now() + 300);",
        "var end = Date.now() + 300, n = 0;\ndo n++; while (Date.now() < end);",
        "var end = Date.now() + 300;\n"
        "var tree = d => { return d === 0 || Date.now() >= end ? 0 : tree(d - 1) + tree(d - 1); };\n"
        "tree(40);",
    };
    for (const char* script : scripts) {
        TEngine engine;
        int queries = 0;
        engine.Script.OnQueryContinue = [&](bool&) { ++queries; };
        QElapsedTimer timer;
        timer.start();
        EXPECT_TRUE(engine.Run(script)) << script;
        EXPECT_TRUE(engine.Errors.isEmpty()) << script;
        EXPECT_GE(queries, 5) << script;
        // At most one query per 20 ms, plus two: a run of 300 ms allows at most 17. Loops that
        // only compute or recurse must ask as well.
        EXPECT_LE(queries, timer.elapsed() / 20 + 2) << script;
    }
}

// The first poll takes 400 ms of the 500 that the script runs: its 100 ms of its own stay within
// its limit of 200; a runaway loop is stopped all the same.
TEST(ScriptEngine, TheTimeThePollsGiveTheProgramDoesNotCountTowardsTheStop)
{
    TEngine engine;
    // The 400 ms spent in the first query is not counted, so the script's own 100 ms after it
    // stays below 200.
    engine.Script.SetStopLimit(200);
    int queries = 0;
    engine.Script.OnQueryContinue = [&](bool&) {
        if (queries++ == 0)
            QThread::msleep(400);
    };
    EXPECT_TRUE(engine.Run("var end = Date.now() + 500;\nwhile (Date.now() < end) {}\nHost.Echo('end');"));
    EXPECT_EQ(engine.Host.Log, QStringList { "Echo(end)" });
    // The same engine still stops a loop that never ends.
    EXPECT_FALSE(engine.Run("while (true) {}"));
    ASSERT_EQ(engine.Errors.size(), 1);
    EXPECT_TRUE(engine.Errors[0].Stopped);
}

// ScriptPolls cannot tell a method named "while" from a loop: that text runs as it stands.
TEST(ScriptEngine, AScriptThatItsPollsWouldBreakRunsWithoutThem)
{
    TEngine engine;
    // The polls would break a method named while, so this text runs unchanged and echoes 2.
    EXPECT_TRUE(engine.Run("var o = { while(x) { return x + 1; } };\nHost.Echo(o.while(1));"));
    EXPECT_EQ(engine.Host.Log, QStringList { "Echo(2)" });
    EXPECT_TRUE(engine.Errors.isEmpty());
}

TEST(ScriptEngine, CloseDuringARunStopsItAndFreesTheEngineAfterwards)
{
    TEngine engine;
    QList<TScriptState> states;
    engine.Script.OnStateChange = [&](TScriptState s) { states << s; };
    // Close inside a Host call does not report Closed at once: the run stops without an error, and
    // only after Run returns is the engine freed and Closed reported.
    engine.Host.Answer = [&](const QString& command, const THostScriptlet::TCallArgs&) {
        if (command == "close") {
            engine.Script.Close();
            EXPECT_FALSE(states.contains(TScriptState::Closed));
        }
        return QString();
    };
    EXPECT_FALSE(engine.Run("Host.Call('close');\nHost.Echo('not reached');"));
    EXPECT_TRUE(engine.Errors.isEmpty());
    EXPECT_FALSE(engine.Script.HasEngine());
    EXPECT_EQ(states.last(), TScriptState::Closed);
    EXPECT_EQ(engine.Host.Log, QStringList { "Call(close|||||)" });
}
