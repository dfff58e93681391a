#pragma once

class QComboBox;
class QString;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;

// The layout every creation dialog shares: caption, editable category and one choice (a
// model, a form...), with OK (the default button) and Cancel below; texts of 255 characters.
void LayOutCreationDialog(QDialog& dialog, QLabel* lbCaption, QLineEdit* edtCaption, QLabel* lbCategory,
    QComboBox* cbxCategory, QLabel* lbChoice, QComboBox* cbxChoice, QPushButton* btnOk, QPushButton* btnCancel);

// Puts the text of a choice into the caption, selected: typing replaces it, also after a
// click into the edit, until the user types (LayOutCreationDialog prepares the edit).
void FillCaption(QLineEdit* edtCaption, const QString& text);
