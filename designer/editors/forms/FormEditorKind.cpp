/*
 * Registers TfrmFormEdit::LoadForm with the main window as the editor for objects of kind otForm.
 */
#include "FormEditorKind.h"

#include "DesignObjects.h"
#include "EditorKind.h"
#include "UFormEdit.h"

void RegisterFormEditor(TfrmMain& main)
{
    RegisterEditor(main, otForm, &TfrmFormEdit::LoadForm);
}
