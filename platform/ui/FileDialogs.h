#pragma once

class QFileDialog;

// Qt's own file dialog (where the desktop offers none) starts its size, type and date columns
// too narrow for their texts: its columns are sized to what they show each time a folder is
// listed, so that all of them fit in sight beside short names.
void FitFileDialogColumns(QFileDialog& dialog);
