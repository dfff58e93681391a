#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// The debug panel's dialog for one global variable: its name and value.
class TfrmGlobalVar : public QDialog {
    Q_OBJECT
public:
    explicit TfrmGlobalVar(QWidget* parent = nullptr);

    QLineEdit *edtName, *edtValue;
    QPushButton *btnOk, *btnCancel;

protected:
    void showEvent(QShowEvent* event) override;
};
