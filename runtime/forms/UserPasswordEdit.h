#pragma once

#include <QString>

class QLineEdit;

namespace zdb {
class TDataSource;
}

// Binds the edit of the users form's password field: it shows what is typed until the post,
// never the stored hash. A record with a stored password shows an empty edit whose
// placeholder says so; typing replaces the password, and an edit left empty keeps it.
void BindUserPassword(QLineEdit* edit, zdb::TDataSource& source, const QString& fieldName);
