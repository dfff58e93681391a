#pragma once

#include <QString>
#include <QVariant>

namespace zdb {
class TConnection;
class TDataSet;
class TField;
}

// The passwords of the users form (security parameters USER_FORM and PWD_FIELD) are stored as
// HashPassword gives them, never as typed. A value that is already a hash is kept, so a record
// whose password was not changed keeps its stored value.

// The password column of a form: the users form's password field, empty for any other form.
QString UserPasswordColumn(zdb::TConnection& design, int formId);

// What is stored for a value written to that column: null as it is, a hash as it is, anything
// else its hash.
QVariant StoredUserPassword(const QVariant& value);

// Before a record of the users form is posted: a password set in this edit or insert becomes
// its hash. Nothing when `column` is empty.
void HashEditedPassword(zdb::TDataSet& table, const QString& column);

// Whether the field holds a password set in this edit or insert and not yet hashed: what an
// edit shows then; otherwise it shows nothing of the stored value.
bool HoldsTypedPassword(const zdb::TField& field);
