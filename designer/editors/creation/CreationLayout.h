#pragma once

class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;

// The layout every creation dialog shares: caption, editable category and one choice (a
// model, a form...), with OK (the default button) and Cancel below; texts of 255 characters.
void LayOutCreationDialog(QDialog& dialog, QLabel* lbCaption, QLineEdit* edtCaption, QLabel* lbCategory,
    QComboBox* cbxCategory, QLabel* lbChoice, QComboBox* cbxChoice, QPushButton* btnOk, QPushButton* btnCancel);
