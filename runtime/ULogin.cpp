/*
 * Defines the login dialog, with a user edit and a masked password edit; Login repeats it until
 * TLoginCheck accepts a user or the dialog is cancelled.
 */
#include "ULogin.h"

#include "DialogParts.h"
#include "MessageBox.h"
#include "ULang.h"

#include <QLineEdit>
#include <QVBoxLayout>

TfrmLogin::TfrmLogin(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmLogin");
    setMinimumWidth(300);
    auto layout = new QVBoxLayout(this);
    edtUser = AddLabelledEdit(layout, "edtUser", "lbUser");
    edtPwd = AddLabelledEdit(layout, "edtPwd", "lbPwd");
    edtPwd->setEchoMode(QLineEdit::Password);
    AddOkCancel(this, layout, btnOk, btnCancel);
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
        // With security off, no dialog appears: the state gets all rights (true) and an empty
        // string.
        state = { true, QString() };
        return true;
    }
    // One dialog serves every try, so after a refusal it opens again with the typed text still in
    // place.
    TfrmLogin dialog(parent);
    for (;;) {
        if (dialog.exec() != QDialog::Accepted)
            return false;
        // Each refusal shows its own message over the dialog and loops back; the number of tries
        // is not limited.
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
