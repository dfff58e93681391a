/*
 * Keeps the users form's passwords stored as hashes. UserPasswordColumn reads the security
 * parameters to find which form and field hold them. StoredUserPassword turns a value into what is
 * stored, and HashEditedPassword writes that into the field of a record being edited or inserted,
 * before its post.
 */
#include "UserPasswords.h"

#include "Connection.h"
#include "TDataSet.h"
#include "UApplication.h"
#include "UParamKeys.h"
#include "UPasswordHash.h"

QString UserPasswordColumn(zdb::TConnection& design, int formId)
{
    const TdmApplication application(design);
    const int userForm = application.GetParamInt(TParamGroup::Security, ParamKey::USER_FORM, 0);
    // A USER_FORM of zero or below means there is no users form, so no form gets a password
    // column.
    if (userForm <= 0 || userForm != formId)
        return QString();
    return design
        .Scalar("SELECT FIELD_NAME FROM T_FORM_FIELDS WHERE PK_FORM_FIELD=:ID AND FK_FORM=:FORM",
            { { "ID", application.GetParamInt(TParamGroup::Security, ParamKey::PWD_FIELD, 0) },
                { "FORM", formId } })
        .toString();
}

QVariant StoredUserPassword(const QVariant& value)
{
    // A value that is already a hash comes back unchanged, so a record stored again keeps its hash
    // instead of getting a hash of it.
    if (value.isNull() || IsPasswordHash(value.toString()))
        return value;
    return HashPassword(value.toString());
}

bool HoldsTypedPassword(const zdb::TField& field)
{
    const zdb::TDataSetState state = field.DataSet().State();
    if (state != zdb::TDataSetState::Edit && state != zdb::TDataSetState::Insert)
        return false;
    const QVariant value = field.Value();
    // Only a value that differs from the one loaded and is not yet a hash counts as typed.
    return !value.isNull() && value != field.OldValue() && !IsPasswordHash(value.toString());
}

void HashEditedPassword(zdb::TDataSet& table, const QString& column)
{
    zdb::TField* field = column.isEmpty() ? nullptr : table.FindField(column);
    if (!field || !HoldsTypedPassword(*field))
        return;
    const bool readOnly = field->ReadOnly(); // a designed default of a read-only field
    // Read-only is lifted for this one write and restored on both the normal and the failing path.
    field->SetReadOnly(false);
    try {
        field->SetValue(StoredUserPassword(field->Value()));
    } catch (...) {
        field->SetReadOnly(readOnly);
        throw;
    }
    field->SetReadOnly(readOnly);
}
