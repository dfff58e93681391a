#pragma once

#include <QString>

namespace zdb {

// How a column's values are read back.
enum class TValueKind { Plain, Bool, Date, Currency };

// A Jet column type resolved to the SQLite type that stores it.
struct TJetType {
    QString SqlType;    // declared type in the SQLite schema: VARCHAR(n), LONGTEXT, BIT, DATETIME...
    bool Text = false;  // compared with the case-blind collation
    bool Counter = false;
    int Size = 0;       // VARCHAR(n): longest value
};

// Resolves a Jet type name with its arguments (-1 when absent); false for an unknown name.
bool ResolveJetType(const QString& name, int size, TJetType& type);

// Value kind of a column by its declared SQLite type (as sqlite3_column_decltype gives it).
TValueKind ValueKindOf(const char* declType);

} // namespace zdb
