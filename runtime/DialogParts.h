#pragma once

class QBoxLayout;
class QDialog;
class QLabel;
class QLineEdit;
class QWidget;
class QPushButton;

// The pieces of the runtime's small dialogs: an edit under its label, and the OK and Cancel
// buttons at the bottom right (OK the default button).
QLineEdit* AddLabelledEdit(QBoxLayout* layout, const char* editName, const char* labelName);
void AddOkCancel(QDialog* dialog, QBoxLayout* layout, QPushButton*& ok, QPushButton*& cancel);

// A label named `name` that gives its buddy the focus.
QLabel* BuddyLabel(const char* name, QWidget* buddy);

// The OK and Cancel buttons at the bottom right, as they are wired by the caller.
void AddButtonRow(QBoxLayout* layout, QPushButton* ok, QPushButton* cancel);

// A dialog of single border with the system menu only.
void SetSingleBorder(QDialog* dialog);
