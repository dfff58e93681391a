/*
 * Tests the block-based action editor end to end. Workspaces are loaded into its web page and read
 * back with GetProject as XML and script, and the script is then run in a runtime form host. The
 * fixture waits for each load and runs JavaScript in the page to move blocks or to replace
 * saveProject. That lets tests cover failed, slow and late answers and a nested wait. TFakeForm
 * plays a runtime window that logs each host call, alert and error its scripts make, so tests
 * compare that log with the expected commands.
 */
#include "ActionEditorFixture.h"
#include "ComponentScriptlet.h"
#include "WidgetProperties.h"
#include "Errors.h"
#include "FormDesign.h"
#include "FormScripts.h"
#include "ScriptTestSupport.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// A text with what markup and script strings must carry through.
const QString kTexts = QString::fromUtf8("é α \xF0\x9F\x98\x80 \"q\" 'a' \\ &lt;b&gt;&amp;");

// One ON_LOAD form event prints kTexts; the text goes into the XML as written, so its entities
// stay escaped in the markup.
QString TextsWorkspace()
{
    return R"(<xml><block type="z_event_form" x="10" y="10"><field name="EVENT">ON_LOAD</field>)"
           R"(<statement name="DO"><block type="text_print"><value name="TEXT"><block type="text">)"
           R"(<field name="TEXT">)"
        + kTexts + R"(</field></block></value></block></statement></block></xml>)";
}

// Makes saveProject() answer `ms` late; the page's own one stays as zSave.
QString SlowSaveProject(int ms)
{
    // The busy loop holds up the page's script thread for ms milliseconds; the trailing true gives
    // Eval a value to return.
    return QString("var zSave = saveProject; saveProject = function () {"
                   " var t = Date.now(); while (Date.now() - t < %1) {} zSave(); }; true")
        .arg(ms);
}

// A form window of the runtime with a button _GO and an edit _NAME that writes down its
// scripts' host calls.
class TFakeForm : public IScriptWindow {
public:
    // Window is declared before Scripts, so it already exists when Widgets() runs in Scripts'
    // initialiser and adds _GO and _NAME to it.
    TFakeForm() : Scripts(*this, Widgets()) { }
    std::shared_ptr<IScriptlet> Widgets()
    {
        (new QPushButton(&Window))->setObjectName("_GO");
        (new QLineEdit(&Window))->setObjectName("_NAME");
        return CreateFormScriptlet(&Window);
    }
    QString HostCall(const QString& command, const THostScriptlet::TCallArgs& args) override
    {
        // Each host call is logged as its command and arguments joined, as in
        // setValue|_NAME|Dupont|||, and it answers an empty string.
        Log << Joined(command, args);
        return {};
    }
    void ShowAlert(const QString& text) override { Log << "alert " + text; }
    void ShowError(std::exception_ptr) override { Log << "error"; }
    void QueryContinue() override { }
    QString ControlCaption(const QString& name) const override { return name; }
    QWidget Window;
    TFormScripts Scripts;
    QStringList Log;
};

} // namespace

TEST_F(ActionEditorTest, TextsSaveBackEqual)
{
    ASSERT_TRUE(Load(TextsWorkspace()));
    QString xml, js;
    ASSERT_TRUE(editor->GetProject(xml, js));
    EXPECT_TRUE(xml.startsWith("<xml><block type=\"z_event_form\"")) << xml.toStdString();
    EXPECT_TRUE(xml.contains(kTexts)) << xml.toStdString();
    // In the script the entities become the characters they stand for, single quotes and
    // backslashes are escaped, and the print becomes window.alert.
    EXPECT_TRUE(
        js.contains(QString::fromUtf8("  window.alert('é α \xF0\x9F\x98\x80 \"q\" \\'a\\' \\\\ <b>&');\n")))
        << js.toStdString();

    // Loading the saved XML and saving again must give the same XML and the same script.
    ASSERT_TRUE(Load(xml));
    QString again, js2;
    ASSERT_TRUE(editor->GetProject(again, js2));
    EXPECT_EQ(again, xml);
    EXPECT_EQ(js2, js);
}

// Blocks joined to no event stay in the workspace, drawn disabled, and add nothing to the script
// the form runs; joined to an event again, they run.
TEST_F(ActionEditorTest, ALooseBlockAddsNothingToTheScript)
{
    // controls lists the form's fields; the blocks refer to them without the leading underscore.
    controls = { { "_NAME", TDesignFieldType::Text }, { "_TOWN", TDesignFieldType::Text } };
    const QString onLoad
        = R"(<block type="z_event_form" x="10" y="10"><field name="EVENT">ON_LOAD</field>)"
          R"(<statement name="DO"><block type="z_set_value"><field name="CONTROL">NAME</field>)"
          R"(<value name="VALUE"><block type="text"><field name="TEXT">Dupont</field></block>)"
          R"(</value></block></statement></block>)";
    const QString setTown
        = R"(<block type="z_set_value" x="10" y="200"><field name="CONTROL">TOWN</field>)"
          R"(<value name="VALUE"><block type="text"><field name="TEXT">Orphan</field></block>)"
          R"(</value><next><block type="z_show_debug"/></next></block>)";
    const QString getTown
        = R"(<block type="z_get_value" x="300" y="200"><field name="CONTROL">TOWN</field></block>)";
    ASSERT_TRUE(Load("<xml>" + onLoad + "</xml>"));
    QString xml, alone;
    ASSERT_TRUE(editor->GetProject(xml, alone));
    // alone is the script with only the event block; each case below must produce exactly this
    // script.
    ASSERT_TRUE(alone.contains("Dupont")) << alone.toStdString();

    const struct {
        const char* Name;
        QString Loose;
    } cases[] = { { "statements", setTown }, { "a value", getTown }, { "both", setTown + getTown } };
    for (const auto& c : cases) {
        ASSERT_TRUE(Load("<xml>" + onLoad + c.Loose + "</xml>")) << c.Name;
        QString js;
        ASSERT_TRUE(editor->GetProject(xml, js)) << c.Name;
        EXPECT_EQ(js, alone) << c.Name;
        EXPECT_TRUE(xml.contains("TOWN")) << c.Name; // kept in the workspace
        // The blocks are disabled in the page after loading, so the count of enabled top blocks
        // other than the event is polled until it reaches 0.
        EXPECT_TRUE(WaitUntil(
            [&] {
                return Eval("Blockly.mainWorkspace.getTopBlocks(true).filter(function (b) {"
                            " return b.type !== 'z_event_form' && b.isEnabled(); }).length")
                           .toInt()
                    == 0;
            },
            10000))
            << c.Name << ": drawn disabled";
    }

    // joined to the event, the same blocks run
    ASSERT_TRUE(Eval("(function () { var blocks = Blockly.mainWorkspace.getTopBlocks(true);"
                     " var event = blocks.filter(function (b) { return b.type === 'z_event_form'; })[0];"
                     " window.zSet = blocks.filter(function (b) { return b.type === 'z_set_value'; })[0];"
                     " return event.getInput('DO').connection.targetBlock().nextConnection.connect("
                     "zSet.previousConnection) !== false; })()")
                    .toBool());
    // The script above connects the loose z_set_value after the event's first statement and keeps
    // it in window.zSet for this poll.
    EXPECT_TRUE(WaitUntil([&] { return Eval("zSet.isEnabled()").toBool(); }, 10000));
    QString joined;
    ASSERT_TRUE(editor->GetProject(xml, joined));
    // Orphan is the value of the formerly loose block, which is now in the script.
    EXPECT_TRUE(joined.contains("Orphan")) << joined.toStdString();
}

TEST_F(ActionEditorTest, APageWithoutItsAnswerLeavesTheTexts)
{
    ASSERT_TRUE(Load(TextsWorkspace()));
    QString xml = "kept", js = "kept js";
    // A throwing saveProject gives the editor no answer.
    Eval("saveProject = function () { throw new Error('broken'); }; true");
    EXPECT_FALSE(editor->GetProject(xml, js));
    ASSERT_TRUE(Load(TextsWorkspace()));
    // Removing zJS from the page also makes GetProject fail; through both failures the strings
    // passed in keep their values.
    Eval("document.getElementById('zJS').remove(); true");
    EXPECT_FALSE(editor->GetProject(xml, js));
    EXPECT_EQ(xml, "kept");
    EXPECT_EQ(js, "kept js");
}

TEST_F(ActionEditorTest, AWorkspaceThePageCannotShowIsNotTakenBack)
{
    QStringList errors;
    editor->Guard = [&](const std::function<void()>& command) {
        try {
            command();
        } catch (const EZidoError& e) {
            errors << e.Message();
        }
    };
    // An unknown block type cannot be shown; the page's failure reaches the guard as an
    // EZidoError, and GetProject then declines to return a workspace.
    editor->SetWorkspace(R"(<xml><block type="no_such_block"/></xml>)");
    editor->BuildPage();
    ASSERT_TRUE(WaitUntil([&] { return !errors.isEmpty(); }, 60000));
    EXPECT_EQ(errors[0], "The blocks of these actions cannot be shown: they are kept as they are.");
    QString xml = "kept", js;
    EXPECT_FALSE(editor->GetProject(xml, js));
    EXPECT_EQ(xml, "kept");
}

TEST_F(ActionEditorTest, ALateAnswerIsNotTaken)
{
    ASSERT_TRUE(Load(TextsWorkspace()));
    // The page answers after 700 ms but the editor waits only 100, so GetProject fails and xml
    // keeps its value.
    Eval(SlowSaveProject(700));
    editor->AnswerTimeoutMs = 100;
    QString xml = "kept", js;
    EXPECT_FALSE(editor->GetProject(xml, js));
    EXPECT_EQ(xml, "kept");
    // Runs after the slow answer: the next answer has no block.
    Eval("saveProject = zSave; Blockly.mainWorkspace.clear(); true");
    editor->AnswerTimeoutMs = 10000;
    ASSERT_TRUE(editor->GetProject(xml, js));
    // An empty xml shows that the answer taken is the one given after the clear, not the late one.
    EXPECT_EQ(xml, "");
}

TEST_F(ActionEditorTest, TheWaitIsNotReenteredAndEndsWithTheEditor)
{
    ASSERT_TRUE(Load(TextsWorkspace()));
    Eval(SlowSaveProject(1500));
    // nested starts true, so the check below passes only if the nested call itself returned false.
    bool nested = true;
    // The timer fires inside the outer GetProject's wait: the nested call returns false without
    // waiting, and the editor is destroyed while the outer call still waits.
    QTimer::singleShot(100, [&] {
        QString xml, js;
        nested = editor->GetProject(xml, js); // while the first one waits
        editor.reset();
    });
    QElapsedTimer timer;
    timer.start();
    QString xml, js;
    // The outer call returns false once the editor is gone, long before the 10 s answer time-out
    // would end it.
    EXPECT_FALSE(editor->GetProject(xml, js));
    EXPECT_LT(timer.elapsed(), 5000); // not the whole time-out
    EXPECT_FALSE(nested);
    EXPECT_FALSE(editor);
}

TEST_F(ActionEditorTest, TheGeneratedScriptRunsInTheRuntimeHost)
{
    controls = { { "_GO", TDesignFieldType::Button }, { "_NAME", TDesignFieldType::Text } };
    const QString workspace = QString(R"(<xml><variables><variable id="v1">count</variable></variables>
<block type="z_event_control" x="10" y="10"><field name="EVENT">click</field><field name="CONTROL">GO</field>
<statement name="DO"><block type="variables_set"><field name="VAR" id="v1">count</field>
<value name="VALUE"><block type="math_number"><field name="NUM">1</field></block></value>
<next><block type="z_set_value"><field name="CONTROL">NAME</field>
<value name="VALUE"><block type="text"><field name="TEXT">Dupont</field></block></value>
<next><block type="z_show_form"><field name="ID">%1</field></block></next></block></next></block></statement></block>
<block type="z_event_dataset" x="10" y="300"><field name="EVENT">ON_POST</field>
<statement name="DO"><block type="z_exception"><value name="VALUE"><block type="text">
<field name="TEXT">Refused</field></block></value></block></statement></block></xml>)")
                                .arg(formId);
    ASSERT_TRUE(Load(workspace));
    QString xml, js;
    ASSERT_TRUE(editor->GetProject(xml, js));
    // SplitScript separates declarations from the body: count is declared first, and the body
    // starts with the click binding for GO, without the underscore.
    const TSplitScript split = SplitScript(js);
    EXPECT_EQ(split.Declarations.value(0), "var count;") << js.toStdString();
    ASSERT_FALSE(split.Body.isEmpty());
    EXPECT_TRUE(split.Body[0].startsWith("$(\"#GO\").click(")) << js.toStdString();

    TFakeForm form;
    // The form runs the script as CLIENTS; the click on _GO logs setValue and showForm, and
    // variables_set makes no host call.
    EXPECT_FALSE(form.Scripts.Start("CLIENTS", js).Failed);
    EXPECT_TRUE(form.Scripts.Run(TScriptEvent::Click, "_GO").Ran);
    EXPECT_EQ(form.Log,
        (QStringList { "setValue|_NAME|Dupont|||", QString("showForm|%1||||").arg(formId) }));
    // The z_exception block under ON_POST comes back with its text as the run's exception.
    EXPECT_EQ(form.Scripts.Run(TScriptEvent::Dataset, "ON_POST").Exception, "Refused");
}

TEST_F(ActionEditorTest, EveryBlockOfOursRunsInTheRuntimeHost)
{
    controls = { { "_GO", TDesignFieldType::Button }, { "_NAME", TDesignFieldType::Text } };
    ASSERT_TRUE(Load(""));
    // One of each, as the toolbox makes them: statements in a click handler of GO, values printed.
    const QVariant made = Eval(R"((function () {
      var ws = Blockly.mainWorkspace, click = ws.newBlock('z_event_control');
      click.setFieldValue('GO', 'CONTROL');
      var next = click.getInput('DO').connection;
      zBlockTypes.filter(function (type) { return type.indexOf('z_event_') !== 0; }).forEach(function (type) {
        var block = ws.newBlock(type), statement = block;
        if (block.outputConnection) {
          statement = ws.newBlock('text_print');
          statement.getInput('TEXT').connection.connect(block.outputConnection);
        }
        if (statement.previousConnection) {
          next.connect(statement.previousConnection);
          next = statement.nextConnection;
        }
      });
      return zBlockTypes.length;
    })())");
    // More than 30 block types were placed: each value block is wrapped in a text_print, and a
    // statement with no previous connection is left unchained.
    ASSERT_GT(made.toInt(), 30);
    QString xml, js;
    ASSERT_TRUE(editor->GetProject(xml, js));

    TFakeForm form;
    ASSERT_FALSE(form.Scripts.Start("CLIENTS", js).Failed) << js.toStdString();
    const TScriptRun run = form.Scripts.Run(TScriptEvent::Click, "_GO");
    EXPECT_TRUE(run.Ran);
    EXPECT_FALSE(run.Failed) << js.toStdString();
    EXPECT_EQ(run.Exception, "!"); // an exception without a message
    QStringList commands;
    // Alerts from the text_print blocks are skipped; each other line's command, the part before
    // the first |, is kept once and sorted so the list can be compared exactly.
    for (const QString& line : form.Log)
        if (!line.startsWith("alert "))
            commands << line.section('|', 0, 0);
    commands.removeDuplicates();
    commands.sort();
    EXPECT_EQ(commands,
        (QStringList { "HTML2Text", "doDataset", "fromDataset", "getActivePage",
            "getGlobalVar", "getHTTP", "getValue", "gotoURL", "infoDataset", "loadImage", "pickListAdd",
            "pickListClear", "pickListCount", "pickListExist", "pickListShow", "setActivePage", "setGlobalVar",
            "setParameter", "setValue", "showDebug", "showForm", "showReport", "showView", "stateDataset" }))
        << form.Log.join('\n').toStdString();
}
