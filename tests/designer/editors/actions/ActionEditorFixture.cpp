/*
 * Sets up the action editor for tests: a fresh design with one Clients form, the English language
 * file, and the staged action package. Helpers load a workspace and wait for the page to report it
 * loaded, or run a script in the page and wait for its value.
 */
#include "ActionEditorFixture.h"

#include "ULang.h"
#include "ULangWidgets.h"

#include <QWebEnginePage>
#include <QWebEngineView>
#include <optional>

ActionEditorTest::ActionEditorTest()
{
    InstallWidgetTranslation(Language);
    Language.SetFileName(StagePath("Langs/English.lng"));
    WriteNewDesign(dir.Path("d.rivo"));
    OpenForTest(connection, dir.Path("d.rivo"));
    formId = AddTestForm(connection, "Clients", "", 1);
    editor = std::make_unique<TfrmAction>(connection, [this] { return controls; });
    editor->PackageFileName = StagePath("Actions.frp");
    editor->resize(900, 600);
    editor->show();
}

ActionEditorTest::~ActionEditorTest()
{
    editor.reset();
    Language.SetFileName(QString());
}

bool ActionEditorTest::Load(const QString& xml)
{
    editor->SetWorkspace(xml);
    editor->BuildPage();
    return WaitForProject(*editor);
}

QVariant ActionEditorTest::Eval(const QString& script)
{
    return EvalIn(*editor, script);
}

bool WaitForProject(TfrmAction& editor)
{
    bool loaded = false;
    const QMetaObject::Connection watch
        = QObject::connect(&editor, &TfrmAction::ProjectLoaded, [&loaded] { loaded = true; });
    // The connection is dropped after the wait of up to 60 s, so the lambda, which holds a
    // reference to the local flag, is never called after the function returns.
    const bool ok = WaitUntil([&] { return loaded; }, 60000);
    QObject::disconnect(watch);
    return ok;
}

QVariant EvalIn(TfrmAction& editor, const QString& script)
{
    // The callback holds its own share of the result, so an answer that arrives after the 30 s
    // wait has ended still writes into a live object; on a time-out an empty QVariant is returned.
    auto result = std::make_shared<std::optional<QVariant>>();
    editor.WB->page()->runJavaScript(script, [result](const QVariant& v) { *result = v; });
    WaitUntil([&] { return result->has_value(); }, 30000);
    return result->value_or(QVariant());
}
