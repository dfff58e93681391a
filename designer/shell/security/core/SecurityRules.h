#pragma once

#include <QList>
#include <QString>

namespace zdb {
class TConnection;
}

// What the state of the security window depends on.
struct TSecurityInputs {
    bool Active = false;
    QString Password, Verification; // what the two edits hold
    bool PasswordStored = false;
    bool Modified = false;
    bool UserForm = false, UserField = false, PwdField = false, ProfilField = false; // selections
    int ProfileCount = 0;
};

struct TSecurityState {
    bool GroupsEnabled = false; // the administrator and the user table
    bool ShowOk = false, ShowNok = false;
    bool UserTableComplete = false;
    bool ApplyEnabled = false, CancelEnabled = false;
    bool ProfilesPage = false, RightsPage = false;
};

// The password is confirmed, with security on, by two equal edits that are not empty, or by two
// empty ones that keep a stored password. The profiles wait for an applied, complete first
// page; the rights for a profile too.
TSecurityState SecurityState(const TSecurityInputs& in);

// A field of the users' form, as the three field lists see it.
struct TUserFormField {
    int Id = 0;
    int Type = 0;
    int ListType = 0;
    QString Caption;
    bool Required = false;
    bool Unique = false;
};

enum class TSecurityFieldList { UserName, Password, Profile };

// The user name is a required, unique Text; the password a Text or a Password; the profile a
// list of profiles.
bool OffersField(TSecurityFieldList list, const TUserFormField& field);

// The fields of a form in their stored order.
QList<TUserFormField> ReadUserFormFields(zdb::TConnection& connection, int formId);
