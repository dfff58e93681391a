/*
 * Checks a login against the security parameters of the design database and the user table in the
 * data database. The administrator is tried first; otherwise users are looked up by name and their
 * stored password checked. The state is written only when a login is accepted. FieldName turns a
 * parameter holding a form-field key into that field's column name.
 */
#include "LoginCheck.h"

#include "Connection.h"
#include "Errors.h"
#include "ULang.h"
#include "TSqlText.h"
#include "UApplication.h"
#include "UParamKeys.h"
#include "UPasswordHash.h"

TLoginCheck::TLoginCheck(zdb::TConnection& design, zdb::TConnection& data) : fDesign(design), fData(data) {}

bool TLoginCheck::SecurityActive() const
{
    // Only the value 1 turns security on; a missing parameter counts as 0.
    return TdmApplication(fDesign).GetParamInt(TParamGroup::Security, ParamKey::ACTIVE, 0) == 1;
}

QString TLoginCheck::FieldName(const char* key) const
{
    const int id = TdmApplication(fDesign).GetParamInt(TParamGroup::Security, key, 0);
    return fDesign.Scalar("SELECT FIELD_NAME FROM T_FORM_FIELDS WHERE PK_FORM_FIELD=:ID", { { "ID", id } }).toString();
}

TLoginAnswer TLoginCheck::Check(const QString& user, const QString& password, TLoginState& state) const
{
    if (user.isEmpty())
        return TLoginAnswer::UserRequired;
    const TdmApplication application(fDesign);
    // The administrator is accepted only when both name and password match; with a wrong password
    // the same name is still looked up in the user table.
    if (user == application.GetParam(TParamGroup::Security, ParamKey::USER_ADMIN, QString())
        && CheckPassword(password, application.GetParam(TParamGroup::Security, ParamKey::PWD_ADMIN, QString()))) {
        state = { true, QString() };
        return TLoginAnswer::Accepted;
    }
    const int form = application.GetParamInt(TParamGroup::Security, ParamKey::USER_FORM, 0);
    // Without a user form, only the administrator can log in.
    if (form <= 0)
        return TLoginAnswer::BadLogin;
    const QString names[] = {
        fDesign.Scalar("SELECT TABLE_NAME FROM T_FORM WHERE PK_FORM=:ID", { { "ID", form } }).toString(),
        FieldName(ParamKey::USER_FIELD), FieldName(ParamKey::PWD_FIELD), FieldName(ParamKey::PROFIL_FIELD)
    };
    for (const QString& name : names)
        if (name.isEmpty()) // the form or a field is gone
            throw EZidoError(Language.SectionText("frmLogin", "msgSecurityBroken"));
    // The table and column names come from the design and are bracketed into the SQL text, while
    // the user name is bound as a parameter.
    const QString table = zdb::BracketName(names[0]);
    const QString userField = zdb::BracketName(names[1]);
    const QString pwdField = zdb::BracketName(names[2]);
    zdb::TStatement users = fData.Prepare(QStringLiteral("SELECT %1, %2, ID FROM %3 WHERE %4=:USER")
                                              .arg(zdb::BracketName(names[3]), pwdField, table, userField));
    users.Bind("USER", user);
    // Several rows may share the name; the first whose password matches is accepted, and if none
    // matches the answer is BadLogin.
    while (users.Next()) {
        const QString stored = users.Value(1).toString();
        if (!CheckUserPassword(password, stored))
            continue;
        const QString profile = users.Value(0).toString();
        const QVariant id = users.Value(2);
        users.Reset(); // the read ends before the write
        if (!IsPasswordHash(stored)) // a clear password of an older data file
            fData.Execute(QStringLiteral("UPDATE %1 SET %2=:PWD WHERE ID=:ID").arg(table, pwdField),
                { { "PWD", HashPassword(password) }, { "ID", id } });
        state = { false, profile };
        return TLoginAnswer::Accepted;
    }
    return TLoginAnswer::BadLogin;
}
