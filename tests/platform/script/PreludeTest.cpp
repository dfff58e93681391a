/*
 * Tests the helpers of the script prelude: colour conversion, text and date functions, the
 * repeating replaceAll, and the $ and action objects that turn into Host calls. TPrelude runs the
 * prelude once when it is built. Value then evaluates an expression in the same engine and gives
 * its text, while Log runs script text through Execute and returns what the Host recorded.
 */
#include "ScriptFiles.h"
#include "ScriptTestSupport.h"

#include <QJSEngine>
#include <gtest/gtest.h>

namespace {

// An engine that has run the prelude with a recording Host.
struct TPrelude {
    TRecordingHost Host;
    TJavaScript Script;
    QStringList Errors;

    TPrelude()
    {
        Script.AddNamedItem(Host.Scriptlet());
        Script.Prelude = ScriptPrelude();
        Script.OnError = [this](const TScriptError& e) { Errors << e.Description; };
        // Execute with no lines runs only the prelude, so its functions exist before any test uses
        // them.
        Script.Execute();
    }
    // Runs in the same engine, so it sees whatever the prelude and earlier Log calls defined.
    QString Value(const QString& expression) { return Script.Engine()->evaluate(expression).toString(); }
    QStringList Log(const QString& text)
    {
        Host.Log.clear();
        Script.Lines = QStringList { text };
        Script.Execute();
        return Host.Log;
    }
};

} // namespace

TEST(Prelude, HelpersGiveTheirResults)
{
    TPrelude prelude;
    const struct {
        const char* Expression;
        const char* Result;
    } cases[] = {
        { "HTML2Color('#ff8000')", "0x0080ff" },
        { "color2HTML(255) + color2HTML(0) + color2HTML(0x0080ff)", "#ff0000#000000#ff8000" },
        { "color2HTML(-16777201)", "" },
        { "colour_rgb(100, 50, 0)", "#ff8000" },
        { "colour_rgb(150, -5, 'x')", "#ff0000" },
        { "str2num('3.5') + 1", "4.5" },
        { "str2num('') + str2num()", "0" },
        { "isDefined(undefined) + ',' + isDefined(null) + ',' + (window.alert === alert)",
            "false,true,true" },
        { "'a.b.c'.textAfter('.') + '|' + 'a.b.c'.textBefore('.') + '|' + 'abc'.textBefore('x') + '|' + "
          "'abc'.textAfter('x')",
            "b.c|a||" },
        { "'<p class=\"x\">Hi</p>'.tagValue('p') + '|' + 'none'.tagValue('p')", "Hi|" },
        { "'\u00c9l\u00e9phant \u0152uvre \u00e7a \u00ff\u00f1'.noAccents()", "elephant oeuvre ca yn" },
        { "new Date(2000, 0, 1).encode('2024-03-15').format('dd/mm/yyyy')", "15/03/2024" },
        { "new Date(2000, 0, 1).encode('15/03/2024').format('yyyy-mm-dd')", "2024-03-15" },
        { "new Date(2000, 0, 1).encode('junk').format('dd.mm.yyyy') + new Date(2000, 0, "
          "1).encode('a-b-c').format(' dd')",
            "01.01.2000 01" },
        { "new Date(2024, 0, 31, 7, 5, 9).format('yyyy-mm-dd hh:nn:ss')", "2024-01-31 07:05:09" },
        { "(function () { var d = new Date(2024, 0, 1).diff(new Date(2023, 0, 1));"
          "  return [d.day, d.month, d.year, d.hour, d.ms / 1000 == d.sec].join(); })()",
            "365,12,1,8760,true" },
        { "new Date(2023, 2, 3).diff(new Date(2023, 0, 1)).month", "2" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(prelude.Value(c.Expression), QString::fromUtf8(c.Result)) << c.Expression;
    // The helpers keep their working variables local, so none of ix, r, g or b is left as a
    // global.
    EXPECT_EQ(
        prelude.Value(
            "'x'.textAfter('x'); colour_rgb(1, 2, 3); [typeof ix, typeof r, typeof g, typeof b].join()"),
        "undefined,undefined,undefined,undefined");
    EXPECT_TRUE(prelude.Errors.isEmpty());
}

// Each first occurrence is replaced and the search starts again, until none is left.
TEST(Prelude, ReplaceAllReplacesUntilTheTextNoLongerOccurs)
{
    TPrelude prelude;
    // 'abb' becomes 'xab', whose new 'ab' becomes 'xxa'; 'aabb' goes through 'abab', 'baab' and
    // 'baba' to 'bbaa'. An empty search text leaves the text unchanged.
    const struct {
        const char* Expression;
        const char* Result;
    } cases[] = {
        { "'abb'.replaceAll('ab', 'xa')", "xxa" },
        { "'aabb'.replaceAll('ab', 'ba')", "bbaa" },
        { "'a    b  c'.replaceAll('  ', ' ')", "a b c" },
        { "'aaab'.replaceAll('ab', 'b')", "b" },
        { "'abab'.replaceAll('ab', '')", "" },
        { "'1.5.2'.replaceAll('.', ',')", "1,5,2" },
        { "'none'.replaceAll('x', 'y')", "none" },
        { "'abc'.replaceAll('', 'x')", "abc" },
        // a replacement holding the text itself is made once, from left to right
        { "'aXa'.replaceAll('a', 'aa')", "aaXaa" },
        { "'abab'.replaceAll('ab', 'xaby')", "xabyxaby" },
        { "new Date(2024, 0, 5).format('dd/mm/yyyy dd')", "05/01/2024 05" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(prelude.Value(c.Expression), c.Result) << c.Expression;
    EXPECT_TRUE(prelude.Errors.isEmpty());
}

TEST(Prelude, AReplaceAllThatNeverEndsAsksToContinueAndIsStoppedAsAnyScript)
{
    TPrelude prelude;
    // The stop limit applies to prelude code as to any script: the loop ends with one error and no
    // echo, after several queries to continue.
    prelude.Script.SetStopLimit(150);
    int queries = 0;
    prelude.Script.OnQueryContinue = [&](bool&) { ++queries; };
    // "ab" -> "bbaa" forms "ab" again with the "a" before it, each time further on
    prelude.Log("var r = 'aab'.replaceAll('ab', 'bbaa'); Host.Echo('ended')");
    ASSERT_EQ(prelude.Errors.size(), 1);
    EXPECT_TRUE(prelude.Host.Log.isEmpty());
    EXPECT_GE(queries, 3);
}

TEST(Prelude, ActionsAndControlsReachTheirHostCommands)
{
    TPrelude prelude;
    // Answers "true" for the two state queries and "7" for everything else, so each echo shows
    // which answer came back.
    prelude.Host.Answer = [](const QString& command, const THostScriptlet::TCallArgs&) {
        return command == "pickListExist" || command == "stateDataset" ? QString("true") : QString("7");
    };
    const struct {
        const char* Script;
        QStringList Log;
    } cases[] = {
        { "alert('hi'); window.alert('there')", { "Alert(hi)", "Alert(there)" } },
        { "Host.Echo(prompt('q', 'd'))", { "Call(prompt|q|d|||)", "Echo(7)" } },
        { "Host.Echo($('#NAME').val())", { "Call(getValue|_NAME||||)", "Echo(7)" } },
        { "$('#NAME').val(5)", { "Call(setValue|_NAME|5|||)" } },
        { "$('#PIC').attr('src', 'http://x/p.png'); $('#PIC').attr('alt', 'x')",
            { "Call(loadImage|PIC|http://x/p.png|||)" } },
        { "$('#B').click(function () {}); $('#B').mouseleave(function () {})",
            { "Set(_B|click|function)", "Set(_B|mouseleave|function)" } },
        { "action.onDatasetEvent('ON_POST', function () {}); action.onFormEvent('ON_LOAD', function () {})",
            { "Set(DATASET|ON_POST|function)", "Set(FORM|ON_LOAD|function)" } },
        { "action.fromDataset('SUM', 'T', 'N', 'ID', '>=', 3)", { "Call(fromDataset|SUM|T|N|ID >=|3)" } },
        { "action.doDataset('GOTO', 4); action.exception('no')",
            { "Call(doDataset|GOTO|4|||)", "Call(exception|no||||)" } },
        { "Host.Echo(action.pickListExist('a') && action.stateDataset('FIRST'))",
            { "Call(pickListExist|a||||)", "Call(stateDataset|FIRST||||)", "Echo(True)" } },
        { "$('#NAME').css('color', '#ff8000'); Host.Echo($('#NAME').css('color'))",
            { "Call(setColor|_NAME|0x0080ff|||)", "Call(getColor|_NAME||||)", "Echo(#070000)" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(prelude.Log(c.Script), c.Log) << c.Script;
    EXPECT_TRUE(prelude.Errors.isEmpty());
}
