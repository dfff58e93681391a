#pragma once

#include <QString>

class TdmApplication;

namespace zdb {
class TConnection;
}

// The first page of the security window: the login switch, the administrator and the user
// table (a form and three of its fields; -1 names none).
struct TSecuritySettings {
    bool Active = false;
    QString UserAdmin;
    QString StoredPassword; // as stored: a hash, the older Base64 form, or empty; never shown
    int UserForm = -1;
    int UserField = -1;
    int PwdField = -1;
    int ProfilField = -1;
};

TSecuritySettings LoadSecuritySettings(const TdmApplication& application);

// The password to store: a typed and confirmed one (equal edits, not empty) hashed; otherwise
// the stored one, an older clear form hashed.
QString PasswordToStore(const QString& stored, const QString& typed, const QString& verification);

// Writes the seven parameters in one transaction, the password as PasswordToStore gives it;
// a failed write leaves every stored parameter as it was and raises. Returns what was stored.
TSecuritySettings SaveSecuritySettings(zdb::TConnection& connection, const TSecuritySettings& settings,
    const QString& typedPassword, const QString& verification);
