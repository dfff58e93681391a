/*
 * Drives the form editor end to end on its actions tab. The fixture adds the fields GO and NAME to
 * the test form. Open builds an editor in advanced mode, and ActionsTab switches to the tab, then
 * rebuilds the page from the staged package and waits for the project. The tests check three
 * things: Blockly blocks are saved to XML_ACTION and JS_ACTION and restored on reopening, import
 * and export go through files and mark the form modified, and a language change rebuilds the
 * toolbox while keeping the blocks.
 */
#include "ActionEditorFixture.h"
#include "TestEditHost.h"
#include "UFormEdit.h"
#include "ULang.h"

#include <QFile>
#include <QTabWidget>

namespace {

// A click event on GO that sets NAME's value to "Dupont". It holds three blocks (event, set value
// and text), which the language test counts.
const char* const kWorkspace = R"(<xml><block type="z_event_control" x="20" y="20"><field name="EVENT">click</field>)"
                               R"(<field name="CONTROL">GO</field><statement name="DO"><block type="z_set_value">)"
                               R"(<field name="CONTROL">NAME</field><value name="VALUE"><block type="text">)"
                               R"(<field name="TEXT">Dupont</field></block></value></block></statement></block></xml>)";

// The form editor of a form with a button and a text field, on its actions tab.
class FormActionsTest : public ActionEditorTest {
protected:
    FormActionsTest()
    {
        for (const auto& [name, type] : { std::pair { "GO", 16 }, std::pair { "NAME", 1 } })
            connection.Execute("INSERT INTO T_FORM_FIELDS (FK_FORM, FIELD_NAME, CAPTION, FIELD_TYPE, PARENT_TAB, "
                               "NORDER, ATOP, ALEFT, AWIDTH, AHEIGHT, VISIBLE, ENABLED) "
                               "VALUES (:F, :N, :N, :T, 0, 0, 10, 10, 100, 30, true, true)",
                { { "F", formId }, { "N", QString(name) }, { "T", type } });
    }
    // Each call replaces the previous editor held in form, so a second Open reloads the form from
    // the database. Errors the host reports go to errors.
    TfrmFormEdit& Open()
    {
        TEditHost host = TestEditHost(connection, formId, errors);
        host.AdvancedMode = true;
        form = std::make_unique<TfrmFormEdit>(host);
        form->resize(1100, 650);
        form->LoadForm();
        form->show();
        return *form;
    }
    TfrmAction& ActionsTab()
    {
        form->pcMain->setCurrentWidget(form->tsAction); // fails: no package beside the test program
        // Dropping the failure from the first build lets later checks such as errors.isEmpty() see
        // only what happens after the staged package is used.
        errors.clear();
        TfrmAction* actions = form->ActionEditor();
        actions->PackageFileName = StagePath("Actions.frp");
        actions->BuildPage(); // again, from the staged package
        EXPECT_TRUE(WaitForProject(*actions));
        return *actions;
    }
    std::unique_ptr<TfrmFormEdit> form;
    QStringList errors;
};

} // namespace

TEST_F(FormActionsTest, BlocksAreSavedWithTheFormAndComeBack)
{
    Open();
    TfrmAction& actions = ActionsTab();
    EvalIn(actions, QString("Blockly.Xml.domToWorkspace(Blockly.utils.xml.textToDom('%1'), Blockly.mainWorkspace); true")
                        .arg(kWorkspace));
    // The saved XML must name GO as the control, and the generated script must start with a click
    // handler on #GO that sets #NAME to 'Dupont'.
    form->SaveForm();
    const QString xml = connection.Scalar("SELECT XML_ACTION FROM T_FORM WHERE PK_FORM=" + QString::number(formId))
                            .toString();
    const QString js = connection.Scalar("SELECT JS_ACTION FROM T_FORM WHERE PK_FORM=" + QString::number(formId))
                           .toString();
    EXPECT_TRUE(xml.contains("<field name=\"CONTROL\">GO</field>")) << xml.toStdString();
    EXPECT_TRUE(js.startsWith("$(\"#GO\").click(function () {\n  $(\"#NAME\").val('Dupont');")) << js.toStdString();

    Open();
    TfrmAction& again = ActionsTab();
    QString back, script;
    ASSERT_TRUE(again.GetProject(back, script));
    EXPECT_EQ(back, xml);
    // Leaving the tab with the same workspace that was loaded must not count as a change.
    form->pcMain->setCurrentWidget(form->tsVisual); // unchanged blocks: nothing to save
    EXPECT_FALSE(form->Modified());
}

TEST_F(FormActionsTest, AnImportedWorkspaceMarksTheFormModifiedAndExports)
{
    Open();
    TfrmAction& actions = ActionsTab();
    dir.WriteFile("a.bly", kWorkspace);
    // Replaces the file dialog: import reads a.bly and export writes b.bly. The exported bytes
    // must equal the workspace GetProject returns.
    actions.AskFileName = [this](bool save) { return dir.Path(save ? "b.bly" : "a.bly"); };
    form->actActionsImport->trigger();
    ASSERT_TRUE(WaitForProject(actions));
    form->actActionsExport->trigger();
    QString xml, js;
    ASSERT_TRUE(actions.GetProject(xml, js));
    QFile exported(dir.Path("b.bly"));
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(exported.readAll()), xml);
    EXPECT_TRUE(xml.contains("<field name=\"TEXT\">Dupont</field>")) << xml.toStdString();
    form->pcMain->setCurrentWidget(form->tsVisual);
    EXPECT_TRUE(form->Modified());
}

TEST_F(FormActionsTest, ALanguageChangeRebuildsTheToolboxAndKeepsTheBlocksPlaced)
{
    Open();
    TfrmAction& actions = ActionsTab();
    EXPECT_EQ(EvalIn(actions, "Blockly.Msg['Z_CAT_EVENTS']").toString(), "Events");
    EvalIn(actions, QString("Blockly.Xml.domToWorkspace(Blockly.utils.xml.textToDom('%1'), Blockly.mainWorkspace); true")
                        .arg(kWorkspace));
    // The French file is set before Translate, which rebuilds the page. The category name in
    // Blockly.Msg and the first toolbox item then read "Événements", and all three blocks remain.
    Language.SetFileName(StagePath("Langs/Français.lng"));
    form->Translate();
    ASSERT_TRUE(WaitForProject(actions));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(EvalIn(actions, "Blockly.Msg['Z_CAT_EVENTS']").toString(), "Événements");
    EXPECT_EQ(EvalIn(actions, "Blockly.mainWorkspace.getToolbox().getToolboxItems()[0].getName()").toString(),
        "Événements");
    EXPECT_EQ(EvalIn(actions, "Blockly.mainWorkspace.getAllBlocks(false).length").toInt(), 3);
    form->pcMain->setCurrentWidget(form->tsVisual);
    EXPECT_TRUE(form->Modified()); // the blocks placed before the change are the form's
}
