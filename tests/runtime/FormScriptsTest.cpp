/*
 * Tests how TFormScripts registers and runs the handlers of a form's action script. TFakeWindow
 * serves as the IScriptWindow: it owns the scripts, logs each host command, alert and error, and
 * can start a nested run from inside a running handler, either through a host command or through
 * QueryContinue. Each test calls Start with a script, then Run or Click, and checks the log, the
 * errors, Depth and, through RefusalOf, what the run refuses.
 */
#include "FormScripts.h"
#include "ComponentScriptlet.h"
#include "ScriptTestSupport.h"
#include "ScriptFiles.h"
#include "TestSupport.h"
#include "ULang.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// A form window that writes down what its scripts ask; "nest" runs the click handler of
// _NEST inside the running script, "depth" notes the depth, "close" closes the scripts,
// "refuse" fails. Asked to continue, it does once what `Pending` says.
class TFakeWindow : public IScriptWindow {
public:
    // The scripts get this window as their host. The language file is set so that the messages the
    // tests compare, such as the stop and copy-failure texts, come from the English file; the
    // destructor clears it again.
    TFakeWindow()
        : Scripts(*this, CreateComponentScriptlet(nullptr, {}, "Form"))
    {
        Language.SetFileName(StagePath("Langs/English.lng"));
    }
    ~TFakeWindow() override { Language.SetFileName(QString()); }

    QString HostCall(const QString& command, const THostScriptlet::TCallArgs& args) override
    {
        // Each entry is the command joined with its arguments, which the tests expect as, for
        // example, "show|a\nb|1|||" for show called with two arguments.
        Log << Joined(command, args);
        if (command == "nest") {
            Depths << Scripts.Depth();
            // The nested run starts before the outer one ends, so the depth noted just before it
            // is that of the running handler. Its result is appended only when it returns, so the
            // innermost run lands first in Nested.
            Nested << Scripts.Run(TScriptEvent::Click, "_NEST");
        } else if (command == "depth") {
            Depths << Scripts.Depth();
        } else if (command == "close") {
            Scripts.Close();
        } else if (command == "refuse") {
            // The scripts pass this to ShowError, and the script gets an empty string from the
            // call, as the host-command test checks.
            throw EZidoError("refused");
        }
        // Only "answer" returns something, "42"; every other command returns empty.
        return command == "answer" ? "42" : "";
    }
    void ShowAlert(const QString& text) override { Log << "alert " + text; }
    // An EAbort is dropped, so silent stops add nothing to Errors; any other std::exception is
    // recorded by its message.
    void ShowError(std::exception_ptr error) override
    {
        try {
            std::rethrow_exception(error);
        } catch (const EAbort&) {
        } catch (const std::exception& e) {
            Errors << ExceptionMessage(e);
        }
    }
    void QueryContinue() override
    {
        // Pending is cleared before it runs, so it runs at most once even when the nested run it
        // starts leads to another QueryContinue.
        if (auto pending = std::exchange(Pending, nullptr))
            pending();
    }
    // Drops the first character and lowers the rest: "_LOOP" gives "loop", the name that appears
    // in the stop message.
    QString ControlCaption(const QString& name) const override { return name.mid(1).toLower(); }

    TScriptRun Click(const QString& control) { return Scripts.Run(TScriptEvent::Click, control); }

    TFormScripts Scripts;
    QStringList Log, Errors;
    QList<int> Depths;
    QList<TScriptRun> Nested;
    std::function<void()> Pending;
};

// Turns the refusal a run carries into text: "silent" for an EAbort, "message <text>" for an
// EZidoError, and "none" when RaiseScriptRefusal returns.
QString RefusalOf(const TScriptRun& run)
{
    try {
        RaiseScriptRefusal(run);
    } catch (const EAbort&) {
        return "silent";
    } catch (const EZidoError& e) {
        return "message " + e.Message();
    }
    return "none";
}

} // namespace

TEST(FormScripts, HandlersAreRegisteredByControlNameWithoutRegardToCase)
{
    TFakeWindow window;
    // A script with no code does not run at all.
    EXPECT_FALSE(window.Scripts.Start("CLIENTS", "").Ran);
    // $('#NAME').click and Host.set('_name', 'click') register on the same control, so the second
    // replaces the first and a click on "_Name" logs only "second".
    const TScriptRun start = window.Scripts.Start("CLIENTS",
        "$('#NAME').click(function () { Host.call('first'); });\n"
        "Host.set('_name', 'click', function () { Host.call('second'); });\n"
        "Host.set('dataset', 'ON_POST', function () {});\n"
        "Host.set('_OTHER', 'Click', function () {});\n"
        "action.onFormEvent('ON_LOAD', function () {});\n"
        "$('#GONE').change(function () {});\n"
        "Host.set('_GONE', 'change', null);");
    EXPECT_TRUE(start.Ran);
    EXPECT_FALSE(start.Failed);
    EXPECT_TRUE(window.Click("_Name").Ran);
    EXPECT_EQ(window.Log, QStringList { "second|||||" });
    // The test expects Host.set on 'dataset' and on 'Click' with a capital to register nothing,
    // and a null handler to remove the change handler set just above; form events are found in
    // lower case.
    EXPECT_FALSE(window.Scripts.HasHandler(TScriptEvent::Dataset, "ON_POST"));
    EXPECT_FALSE(window.Scripts.HasHandler(TScriptEvent::Click, "_OTHER"));
    EXPECT_FALSE(window.Scripts.HasHandler(TScriptEvent::Change, "_GONE"));
    EXPECT_TRUE(window.Scripts.HasHandler(TScriptEvent::Form, "on_load"));
    // A control without a handler gives a run that did not run.
    EXPECT_FALSE(window.Click("_NOTHING").Ran);
}

TEST(FormScripts, HandlersSeeTheScriptsGlobalsAndRunTheirCodeVerbatim)
{
    TFakeWindow window;
    // count and show are globals of the script; the handler sees them, and count goes on from 1 to
    // 2 between clicks. The C++ text \"a\\nb\" is the JavaScript literal "a\nb", which reaches the
    // host with a real line break.
    window.Scripts.Start("CLIENTS",
        "var count = 0;\nfunction show(t) { Host.call('show', t, ++count); }\n"
        "$('#B').click(function () { show(\"a\\nb\"); });");
    window.Click("_B");
    window.Click("_B");
    EXPECT_EQ(window.Log, QStringList({ "show|a\nb|1|||", "show|a\nb|2|||" }));
}

TEST(FormScripts, ExceptionRefusesAfterTheHandlerHasRun)
{
    // Each case puts a call before Host.call('after'): a message refuses with that message, an
    // empty text or "!" refuses silently, and no call refuses nothing.
    const struct {
        const char* Call;
        const char* Refusal;
    } cases[] = {
        { "action.exception('Name missing')", "message Name missing" },
        { "action.exception('')", "silent" },
        { "action.exception('!')", "silent" },
        { "", "none" },
    };
    for (const auto& c : cases) {
        TFakeWindow window;
        window.Scripts.Start("CLIENTS",
            QStringLiteral("action.onDatasetEvent('ON_POST', function () {\n  %1;\n"
                           "  Host.call('after');\n});")
                .arg(c.Call));
        const TScriptRun run = window.Scripts.Run(TScriptEvent::Dataset, "ON_POST");
        EXPECT_EQ(RefusalOf(run), c.Refusal) << c.Call;
        // In every case the handler goes on after action.exception, and no error box appears.
        EXPECT_EQ(window.Log.last(), "after|||||");
        EXPECT_TRUE(window.Errors.isEmpty());
    }
}

TEST(FormScripts, AScriptErrorShowsOneBoxWithTheActionScriptLineAndRefusesNothing)
{
    TFakeWindow window;
    const TScriptRun start = window.Scripts.Start("CLIENTS", "var a = 1;\nvar b = 2;\nvar c = (;");
    EXPECT_TRUE(start.Failed);
    ASSERT_EQ(window.Errors.size(), 1);
    // The syntax error is on the third line of the action script, and the message gives that line,
    // not one counted from the prelude that is put before it.
    EXPECT_TRUE(window.Errors[0].startsWith("Error: Line number 3, SyntaxError"))
        << window.Errors[0].toStdString();

    window.Errors.clear();
    // Here the TypeError is on the third line of the script too; the failed run shows one box and
    // refuses nothing.
    window.Scripts.Start("CLIENTS", "$('#B').click(function () {\n  var x = 1;\n  x.no.member = 2;\n});");
    const TScriptRun click = window.Click("_B");
    EXPECT_TRUE(click.Failed);
    EXPECT_EQ(RefusalOf(click), "none");
    ASSERT_EQ(window.Errors.size(), 1);
    EXPECT_TRUE(window.Errors[0].startsWith("Error: Line number 3, TypeError"))
        << window.Errors[0].toStdString();
}

TEST(FormScripts, ANestedRunKeepsTheOuterRefusal)
{
    TFakeWindow window;
    window.Scripts.Start("CLIENTS",
        "$('#NEST').click(function () { action.exception('inner'); });\n"
        "action.onDatasetEvent('ON_POST', function () {\n"
        "  action.exception('outer');\n  Host.call('nest');\n});");
    const TScriptRun post = window.Scripts.Run(TScriptEvent::Dataset, "ON_POST");
    // The inner run's refusal stays with its own run and does not replace the outer "outer".
    EXPECT_EQ(RefusalOf(post), "message outer");
    ASSERT_EQ(window.Nested.size(), 1);
    EXPECT_EQ(RefusalOf(window.Nested[0]), "message inner");
}

TEST(FormScripts, TheTwelfthNestedRunIsSkipped)
{
    TFakeWindow window;
    window.Scripts.Start("CLIENTS", "$('#NEST').click(function () { Host.call('nest'); });");
    // Depth is -1 while no handler runs.
    EXPECT_EQ(window.Scripts.Depth(), -1);
    EXPECT_TRUE(window.Click("_NEST").Ran);
    // Eleven handlers note depths 0 to 10. The twelfth run is not run, and as the innermost result
    // it is the first appended to Nested, so Nested[0] did not run and Nested[1] did.
    EXPECT_EQ(window.Depths, QList<int>({ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 }));
    ASSERT_EQ(window.Nested.size(), 11);
    EXPECT_FALSE(window.Nested[0].Ran);
    EXPECT_TRUE(window.Nested[1].Ran);
    EXPECT_EQ(window.Scripts.Depth(), -1);
}

// The user clicks while a handler computes without calling the host: that click's handler runs
// one level deeper, before the first has ended (its loop sees what the second did).
TEST(FormScripts, AnEventDuringAScriptThatOnlyComputesRunsItsHandlerOneLevelDeeper)
{
    TFakeWindow window;
    window.Scripts.Start("CLIENTS",
        "var nested = false;\n"
        "$('#LONG').click(function () {\n  var end = Date.now() + 2000;\n"
        "  while (!nested && Date.now() < end) {}\n"
        "  Host.call('long done', nested ? 'after the nested run' : 'ran out');\n});\n"
        "$('#NEST').click(function () { Host.call('depth'); nested = true; });");
    // When the scripts call QueryContinue during the long loop, the NEST handler runs at depth 1
    // and sets nested, which ends the loop before its 2000 ms are up.
    window.Pending = [&] { window.Nested << window.Scripts.Run(TScriptEvent::Click, "_NEST"); };
    EXPECT_TRUE(window.Click("_LONG").Ran);
    EXPECT_EQ(window.Log, QStringList({ "depth|||||", "long done|after the nested run||||" }));
    EXPECT_EQ(window.Depths, QList<int> { 1 });
    ASSERT_EQ(window.Nested.size(), 1);
    EXPECT_TRUE(window.Nested[0].Ran);
    EXPECT_TRUE(window.Errors.isEmpty());
}

TEST(FormScripts, ARunawayHandlerIsStoppedWithABoxAndTheFormGoesOn)
{
    TFakeWindow window;
    // A limit of 150 ms shows as "0.15 seconds" in the stop message.
    window.Scripts.SetStopLimit(150);
    window.Scripts.Start("CLIENTS",
        "$('#LOOP').click(function () { while (true) {} });\n"
        "action.onDatasetEvent('ON_POST', function () { while (true) {} });\n"
        "$('#B').click(function () { Host.call('still here'); });");
    // A stopped handler gets a box but refuses nothing, and the dataset handler is stopped the
    // same way; the click on _B afterwards still runs.
    EXPECT_EQ(RefusalOf(window.Click("_LOOP")), "none");
    window.Scripts.Run(TScriptEvent::Dataset, "ON_POST");
    EXPECT_EQ(window.Errors,
        QStringList({ "The script of the click on \"loop\" was stopped: it ran for 0.15 seconds without a "
                      "pause.",
            "The script of the save of the record was stopped: it ran for 0.15 seconds without a pause." }));
    EXPECT_TRUE(window.Click("_B").Ran);
    EXPECT_EQ(window.Log, QStringList { "still here|||||" });
}

TEST(FormScripts, HostCommandErrorsReachTheErrorDisplayAndTheScriptGetsEmpty)
{
    TFakeWindow window;
    window.Scripts.Start(
        "CLIENTS", "Host.call('seen', Host.call('refuse') + '/' + Host.call('answer'));\nalert('a#10b');");
    EXPECT_EQ(window.Errors, QStringList { "refused" });
    EXPECT_EQ(window.Log, QStringList({ "refuse|||||", "answer|||||", "seen|/42||||", "alert a\nb" }));
}

TEST(FormScripts, CloseDuringARunEndsItWithoutABox)
{
    TFakeWindow window;
    window.Scripts.Start(
        "CLIENTS", "$('#B').click(function () { Host.call('close'); Host.call('not reached'); });");
    // Close inside the handler ends the run at once: "not reached" is never logged, no box shows,
    // and the handlers are gone.
    const TScriptRun click = window.Click("_B");
    EXPECT_TRUE(click.Ran);
    EXPECT_TRUE(window.Errors.isEmpty());
    EXPECT_EQ(window.Log, QStringList { "close|||||" });
    EXPECT_FALSE(window.Scripts.HasHandler(TScriptEvent::Click, "_B"));
    EXPECT_FALSE(window.Click("_B").Ran);
}

TEST(FormScripts, TheScriptCopyHoldsThePreludeAndTheActionScriptAndNeverStopsTheRun)
{
    TTestDir dir;
    TFakeWindow window;
    // Start writes the copy as ScriptPrelude, a line break and then the script.
    window.Scripts.ScriptCopyFile = dir.Path("script.js");
    const QString script = "Host.call('ran');";
    EXPECT_TRUE(window.Scripts.Start("CLIENTS", script).Ran);
    QFile copy(dir.Path("script.js"));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(copy.readAll()), ScriptPrelude() + '\n' + script);
    EXPECT_TRUE(window.Errors.isEmpty());

    TFakeWindow other;
    // A directory that does not exist makes the copy fail, giving one box with msgScriptCopyFailed
    // and the path, while the script still runs.
    other.Scripts.ScriptCopyFile = dir.Path("missing/script.js");
    EXPECT_TRUE(other.Scripts.Start("CLIENTS", script).Ran);
    EXPECT_EQ(other.Log, QStringList { "ran|||||" });
    EXPECT_EQ(other.Errors,
        QStringList { Language.SectionText("Script", "msgScriptCopyFailed").arg(dir.Path("missing/script.js")) });
}
