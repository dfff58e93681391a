// The actions tab: the action editor with the form's workspace, and its commands.
#include "UFormEdit.h"

#include "UAction.h"

#include <QAction>
#include <QTabWidget>

QAction* TfrmFormEdit::ActionEditorCommand(const char* name, void (TfrmAction::*run)())
{
    auto* action = new QAction(this);
    action->setObjectName(name);
    // fActionEditor is read when the action fires, not when it is built, so these commands do
    // nothing until the actions tab has created the editor.
    connect(action, &QAction::triggered, this, [this, run] {
        Run([this, run] {
            if (fActionEditor)
                (fActionEditor->*run)();
        });
    });
    return action;
}

TfrmAction* TfrmFormEdit::ActionEditor() const
{
    return fActionEditor;
}

void TfrmFormEdit::ShowActionTab()
{
    // Guard is bound only on the call that first brings the editor up, so later visits to the tab
    // leave it as it was set.
    const bool created = !fActionEditor;
    ShowActionEditor(tsAction, *fHost.Connection, [this] {
        QList<TActionControl> controls;
        for (TControlField* control : Controls())
            controls.append({ control->objectName(), control->FieldType() });
        return controls;
    }, fActionEditor, fXmlAction);
    if (created)
        fActionEditor->Guard = [this](const std::function<void()>& command) { Run(command); };
}

void TfrmFormEdit::Translate()
{
    TSurfaceEditor::Translate();
    if (fActionEditor)
        Run([this] { fActionEditor->Translate(); });
}

void TfrmFormEdit::TakeActions()
{
    // Starts from the stored texts, so a failed GetProject changes neither. The JS is taken
    // whenever GetProject succeeds, but only a changed XML marks the form modified.
    QString xml = fXmlAction, js = fJsAction;
    if (!fActionEditor || !fActionEditor->GetProject(xml, js))
        return;
    fJsAction = js;
    if (xml != fXmlAction) {
        fXmlAction = xml;
        SetModified();
    }
}
