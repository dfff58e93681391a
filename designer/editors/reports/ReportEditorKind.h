#pragma once

class TfrmMain;

// Opens reports in the report editor from the main window's object list.
void RegisterReportEditor(TfrmMain& main);
