#pragma once

#include <QString>

class TdmApplication;

namespace zdb {
class TConnection;
}

// What the login leaves for the rest of the run.
struct TLoginState {
    bool AllRights = false;  // security off, or the administrator
    QString LoggedProfile;   // the user's profile name; empty for the administrator
};

enum class TLoginAnswer { Accepted, UserRequired, BadLogin };

// Checks the accounts of an application: the administrator of the security parameters and the
// records of the designed user table.
class TLoginCheck {
public:
    TLoginCheck(zdb::TConnection& design, zdb::TConnection& data);

    bool SecurityActive() const;

    // The administrator: the name exactly, the password through its stored hash. Anyone else is
    // looked up in the user table by name (the database's comparison) and must give the password
    // of the stored hash, or of a clear value an older data file holds, exactly; such a clear
    // value is replaced by its hash. Raises "msgSecurityBroken" when the security parameters
    // name a missing form or field.
    TLoginAnswer Check(const QString& user, const QString& password, TLoginState& state) const;

private:
    QString FieldName(const char* key) const;

    zdb::TConnection& fDesign;
    zdb::TConnection& fData;
};
