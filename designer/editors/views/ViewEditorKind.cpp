/*
 * Binds view objects to the view editor, which opens them through LoadView.
 */
#include "ViewEditorKind.h"

#include "DesignObjects.h"
#include "EditorKind.h"
#include "UViewEdit.h"

void RegisterViewEditor(TfrmMain& main)
{
    RegisterEditor(main, otView, &TfrmViewEdit::LoadView);
}
