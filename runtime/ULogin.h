#pragma once

#include "LoginCheck.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QWidget;

// The login dialog.
class TfrmLogin : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLogin(QWidget* parent = nullptr);

    QLineEdit *edtUser, *edtPwd;
    QPushButton *btnOk, *btnCancel;

protected:
    void showEvent(QShowEvent* event) override;
};

// Asks for a user until the check accepts one (true, with the state set) or the dialog is
// cancelled (false). Security off asks nothing and gives all rights.
bool Login(const TLoginCheck& check, TLoginState& state, QWidget* parent);
