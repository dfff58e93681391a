/*
 * Turns the controls of the security window into the usability of its parts, decides which form
 * fields each list offers, and reads a form's fields from T_FORM_FIELDS.
 */
#include "SecurityRules.h"

#include "Connection.h"
#include "UFieldTypes.h"

TSecurityState SecurityState(const TSecurityInputs& in)
{
    TSecurityState s;
    s.GroupsEnabled = in.Active;
    // Worked case: Active with "a" in both edits confirms the password, and Apply is enabled once
    // modified. ProfilesPage still waits until Modified clears after Apply. At that point the
    // edits are empty and the stored password keeps it confirmed.
    const bool typedConfirmed = !in.Password.isEmpty() && in.Password == in.Verification;
    const bool keptConfirmed = in.Password.isEmpty() && in.Verification.isEmpty() && in.PasswordStored;
    const bool confirmed = in.Active && (typedConfirmed || keptConfirmed);
    s.ShowOk = confirmed;
    s.ShowNok = in.Active && !confirmed;
    s.UserTableComplete = confirmed && in.UserForm && in.UserField && in.PwdField && in.ProfilField;
    // With security off, any change can be applied without a password.
    s.ApplyEnabled = in.Modified && (confirmed || !in.Active);
    s.CancelEnabled = in.Modified;
    s.ProfilesPage = in.Active && !in.Modified && s.UserTableComplete;
    s.RightsPage = s.ProfilesPage && in.ProfileCount > 0;
    return s;
}

bool OffersField(TSecurityFieldList list, const TUserFormField& field)
{
    const auto type = FieldTypeFromValue(field.Type);
    switch (list) {
    case TSecurityFieldList::UserName:
        return type == TDesignFieldType::Text && field.Required && field.Unique;
    case TSecurityFieldList::Password:
        return type == TDesignFieldType::Text || type == TDesignFieldType::Password;
    case TSecurityFieldList::Profile:
        return type == TDesignFieldType::List && field.ListType == int(TListType::Profile);
    }
    // Reached only by a value outside the three enumerators.
    return false;
}

QList<TUserFormField> ReadUserFormFields(zdb::TConnection& connection, int formId)
{
    // The column order matches the order of TUserFormField's members, which the aggregate
    // initialisation below depends on.
    zdb::TStatement query = connection.Prepare(QStringLiteral(
        "SELECT PK_FORM_FIELD, FIELD_TYPE, LIST_TYPE, CAPTION, REQUIRED, AUNIQUE FROM T_FORM_FIELDS "
        "WHERE FK_FORM=:FK_FORM ORDER BY PK_FORM_FIELD"));
    query.Bind("FK_FORM", formId);
    QList<TUserFormField> fields;
    while (query.Next())
        fields.append({ query.Value(0).toInt(), query.Value(1).toInt(), query.Value(2).toInt(),
            query.Value(3).toString(), query.Value(4).toInt() != 0, query.Value(5).toInt() != 0 });
    return fields;
}
