#pragma once

class QBoxLayout;
class QDialog;
class QLineEdit;
class QPushButton;

// The pieces of the runtime's small dialogs: an edit under its label, and the OK and Cancel
// buttons at the bottom right (OK the default button).
QLineEdit* AddLabelledEdit(QBoxLayout* layout, const char* editName, const char* labelName);
void AddOkCancel(QDialog* dialog, QBoxLayout* layout, QPushButton*& ok, QPushButton*& cancel);
