#include "ULogin.h"

#include "MessageBox.h"
#include "ULang.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmLogin::TfrmLogin(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmLogin");
    edtUser = new QLineEdit;
    edtUser->setObjectName("edtUser");
    edtPwd = new QLineEdit;
    edtPwd->setObjectName("edtPwd");
    edtPwd->setEchoMode(QLineEdit::Password);
    auto lbUser = new QLabel("lbUser");
    lbUser->setObjectName("lbUser");
    lbUser->setBuddy(edtUser);
    auto lbPwd = new QLabel("lbPwd");
    lbPwd->setObjectName("lbPwd");
    lbPwd->setBuddy(edtPwd);
    btnOk = new QPushButton("btnOk");
    btnOk->setObjectName("btnOk");
    btnOk->setDefault(true);
    btnCancel = new QPushButton("btnCancel");
    btnCancel->setObjectName("btnCancel");

    auto layout = new QVBoxLayout(this);
    for (QWidget* w : { static_cast<QWidget*>(lbUser), static_cast<QWidget*>(edtUser),
             static_cast<QWidget*>(lbPwd), static_cast<QWidget*>(edtPwd) })
        layout->addWidget(w);
    auto buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmLogin::showEvent(QShowEvent* event)
{
    Language.TranslateForm(this);
    QDialog::showEvent(event);
    edtUser->setFocus();
}

bool Login(const TLoginCheck& check, TLoginState& state, QWidget* parent)
{
    if (!check.SecurityActive()) {
        state = { true, QString() };
        return true;
    }
    TfrmLogin dialog(parent);
    for (;;) {
        if (dialog.exec() != QDialog::Accepted)
            return false;
        switch (check.Check(dialog.edtUser->text(), dialog.edtPwd->text(), state)) {
        case TLoginAnswer::Accepted:
            return true;
        case TLoginAnswer::UserRequired:
            ErrorBox(&dialog, Language.SectionText("frmLogin", "msgUserRequired"));
            break;
        case TLoginAnswer::BadLogin:
            ErrorBox(&dialog, Language.SectionText("frmLogin", "msgBadLogin"));
            break;
        }
    }
}
