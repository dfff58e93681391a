/*
 * Tests the Host named item: how members are found, how other argument counts and types are
 * handled, how ReadText and WriteText encode files, and which objects CreateObject makes. RunHost
 * runs one script with a recording Host and returns its log. Script errors are added to that log
 * as "Error(...)", so a test sees them in order with the calls.
 */
#include "ScriptTestSupport.h"
#include "TestSupport.h"

#include <QFile>
#include <QJSEngine>
#include <QLocale>
#include <gtest/gtest.h>

namespace {

QStringList RunHost(const QString& text, TRecordingHost& host, const TCreatableClasses* classes = nullptr)
{
    TJavaScript script;
    auto scriptlet = host.Scriptlet();
    // A null Classes leaves CreateObject without a registry, so it makes nothing.
    scriptlet->Classes = classes;
    script.AddNamedItem(scriptlet);
    script.OnError = [&](const TScriptError& e) { host.Log << "Error(" + e.Description + ")"; };
    script.Lines = QStringList { text };
    script.Execute();
    return host.Log;
}

QStringList RunHost(const QString& text)
{
    TRecordingHost host;
    return RunHost(text, host);
}

} // namespace

TEST(HostObject, MembersAreFoundWithoutRegardToCase)
{
    // Members match in any case, and a member read off Host stays callable on its own.
    EXPECT_EQ(RunHost("Host.alert('a'); Host.ALERT('b'); Host.Alert('c'); var call = Host.cAlL; call('d');"),
        QStringList({ "Alert(a)", "Alert(b)", "Alert(c)", "Call(d|||||)" }));
    EXPECT_EQ(RunHost("Host.Echo(String(Host) + ' ' + typeof Host[Symbol.iterator]);"),
        QStringList { "Echo([object Host] undefined)" });
}

TEST(HostObject, MethodsCalledWithAnotherArgumentCountDoNothing)
{
    const struct {
        const char* Script;
        QStringList Log;
    } cases[] = {
        { "Host.Set('a', 'b', 'c')", { "Set(a|b|c)" } },
        { "Host.Set('click', function () {})", { "Set(|click|function)" } },
        { "Host.Set('a'); Host.Set('a', 'b', 'c', 'd'); Host.Alert(); Host.Alert(1, 2); Host.Echo()", {} },
        { "Host.Call('cmd')", { "Call(cmd|||||)" } },
        { "Host.Call('cmd', 1, 2, 3, 4, 5, 6, 7)", { "Call(cmd|1|2|3|4|5)" } },
        { "Host.Echo(typeof Host.ReadText() + typeof Host.CreateObject('a', 'b'))",
            { "Echo(undefinedundefined)" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(RunHost(c.Script), c.Log) << c.Script;
}

TEST(HostObject, ArgumentsBecomeTextsInAnyLocale)
{
    const QLocale before;
    // A German default locale would write 1.5 as "1,5", but the texts must not change. Dates read
    // as yyyy-mm-dd, and the time is added only when it is not midnight.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(
        RunHost("Host.Call(undefined, null, true, false, 1.5, -3); Host.Echo(new Date(2024, 2, 15));"
                "Host.Echo(new Date(2024, 2, 15, 9, 5, 7)); Host.Echo('\u00e9t\u00e9'); Host.Echo(1e21)"),
        QStringList({ "Call(||True|False|1.5|-3)", "Echo(2024-03-15)", "Echo(2024-03-15 09:05:07)",
            QString::fromUtf8("Echo(été)"), "Echo(1e+21)" }));
    // This runs even when a check fails, because EXPECT_EQ does not leave the test.
    QLocale::setDefault(before);
}

TEST(HostObject, ReadTextReadsWindows1252OrUtf16)
{
    TTestDir dir;
    const struct {
        QByteArray Bytes;
        QString Text;
    } cases[] = {
        { QByteArray("A\0B\0", 4), "AB" },
        { QByteArray("\xFF\xFE"
                     "A\0",
              4),
            QString::fromUtf8("ÿþA") + QChar(0) },
        { "odd", "odd" },
        { "\xE9t\xE9 \x80", QString::fromUtf8("été €") },
        { "", "" },
    };
    for (const auto& c : cases) {
        dir.WriteFile("f.txt", c.Bytes);
        EXPECT_EQ(ReadScriptText(dir.Path("f.txt")), c.Text) << c.Bytes.toHex().toStdString();
    }
    EXPECT_EQ(ReadScriptText(dir.Path("missing.txt")), "");
    EXPECT_EQ(ReadScriptText(dir.Path()), "");

    TRecordingHost host;
    dir.WriteFile("f.txt", "\xE9t\xE9");
    EXPECT_EQ(RunHost(QStringLiteral("Host.Echo(Host.ReadText('%1'))").arg(dir.Path("f.txt")), host),
        QStringList { QString::fromUtf8("Echo(été)") });
}

TEST(HostObject, WriteTextWritesWindows1252AndAnEmptyTextNothing)
{
    TTestDir dir;
    const QString file = dir.Path("out.txt");
    // A folder that does not exist makes WriteText do nothing, and no error is logged.
    EXPECT_EQ(
        RunHost(QStringLiteral("Host.WriteText('%1', '\u00e9t\u00e9 \u20ac'); Host.WriteText('%2', 'x')")
                    .arg(file, dir.Path("no/such/folder/x.txt"))),
        QStringList {});
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("\xE9t\xE9 \x80"));
    written.close();
    WriteScriptText(file, "");
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Writing an empty text leaves the five bytes written before, one for each character of "été
    // €".
    EXPECT_EQ(written.size(), 5);
}

TEST(HostObject, CreateObjectMakesOnlyRegisteredClassesThatTheHandlerAllows)
{
    TCreatableClasses classes;
    // Registered names match in any case, so "test.THING" finds "Test.Thing"; an unknown name or a
    // missing registry gives an empty echo.
    classes.Register("Test.Thing", [](QJSEngine& engine) { return engine.evaluate("({ kind: 'thing' })"); });
    const QString script
        = "Host.Echo(Host.CreateObject('test.THING').kind); Host.Echo(Host.CreateObject('Other'));";
    TRecordingHost host;
    EXPECT_EQ(RunHost(script, host, &classes), QStringList({ "Echo(thing)", "Echo()" }));
    TRecordingHost noRegistry;
    EXPECT_EQ(RunHost("Host.Echo(Host.CreateObject('Test.Thing'))", noRegistry), QStringList { "Echo()" });
    TRecordingHost refusing;
    auto scriptlet = refusing.Scriptlet();
    scriptlet->Classes = &classes;
    QString asked;
    // The handler sees the name as the script wrote it, and refusing makes CreateObject return
    // null.
    scriptlet->OnCreateObject = [&](const QString& name, bool& allow) {
        asked = name;
        allow = false;
    };
    TJavaScript engine;
    engine.AddNamedItem(scriptlet);
    engine.Lines = QStringList { "Host.Echo(Host.CreateObject('Test.Thing') === null)" };
    engine.Execute();
    EXPECT_EQ(asked, "Test.Thing");
    EXPECT_EQ(refusing.Log, QStringList { "Echo(True)" });
}
