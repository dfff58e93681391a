/*
 * Reads and writes the seven parameters of the Security group through TdmApplication. A load gives
 * 0 or empty for missing keys. A save works out the password to keep, writes all seven values
 * inside one transaction and returns the settings as written.
 */
#include "SecuritySettings.h"

#include "Connection.h"
#include "UApplication.h"
#include "UParamKeys.h"
#include "UPasswordHash.h"

TSecuritySettings LoadSecuritySettings(const TdmApplication& a)
{
    constexpr TParamGroup G = TParamGroup::Security;
    TSecuritySettings s;
    s.Active = a.GetParamInt(G, ParamKey::ACTIVE, 0) != 0;
    s.UserAdmin = a.GetParam(G, ParamKey::USER_ADMIN, {});
    s.StoredPassword = a.GetParam(G, ParamKey::PWD_ADMIN, {});
    s.UserForm = a.GetParamInt(G, ParamKey::USER_FORM, 0);
    s.UserField = a.GetParamInt(G, ParamKey::USER_FIELD, 0);
    s.PwdField = a.GetParamInt(G, ParamKey::PWD_FIELD, 0);
    s.ProfilField = a.GetParamInt(G, ParamKey::PROFIL_FIELD, 0);
    return s;
}

QString PasswordToStore(const QString& stored, const QString& typed, const QString& verification)
{
    // A new password is hashed only when it is typed twice the same. Otherwise the stored value
    // goes through HashStoredPassword.
    if (!typed.isEmpty() && typed == verification)
        return HashPassword(typed);
    return HashStoredPassword(stored);
}

TSecuritySettings SaveSecuritySettings(zdb::TConnection& connection, const TSecuritySettings& settings,
    const QString& typedPassword, const QString& verification)
{
    constexpr TParamGroup G = TParamGroup::Security;
    TSecuritySettings s = settings;
    // The returned settings carry this value, so the caller's copy matches what was written.
    s.StoredPassword = PasswordToStore(settings.StoredPassword, typedPassword, verification);
    zdb::TTransactionGuard transaction(connection);
    TdmApplication a(connection);
    a.SetParamInt(G, ParamKey::ACTIVE, s.Active ? 1 : 0);
    a.SetParam(G, ParamKey::USER_ADMIN, s.UserAdmin);
    a.SetParam(G, ParamKey::PWD_ADMIN, s.StoredPassword);
    a.SetParamInt(G, ParamKey::USER_FORM, s.UserForm);
    a.SetParamInt(G, ParamKey::USER_FIELD, s.UserField);
    a.SetParamInt(G, ParamKey::PWD_FIELD, s.PwdField);
    a.SetParamInt(G, ParamKey::PROFIL_FIELD, s.ProfilField);
    // Commit is reached only after all seven writes succeed; an exception in any write skips it.
    transaction.Commit();
    return s;
}
