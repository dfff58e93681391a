/*
 * Binds report objects to the report editor, which opens them through LoadReport.
 */
#include "ReportEditorKind.h"

#include "DesignObjects.h"
#include "EditorKind.h"
#include "UReportEdit.h"

void RegisterReportEditor(TfrmMain& main)
{
    RegisterEditor(main, otReport, &TfrmReportEdit::LoadReport);
}
