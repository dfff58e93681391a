/*
 * Ties statistics queries in the object list to their editor's Load entry.
 */
#include "QStatEditorKind.h"

#include "DesignObjects.h"
#include "EditorKind.h"
#include "UQStatEdit.h"

void RegisterQStatEditor(TfrmMain& main)
{
    RegisterEditor(main, otQStat, &TfrmQStatEdit::Load);
}
