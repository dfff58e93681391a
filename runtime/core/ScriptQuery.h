#pragma once

#include <QString>

namespace zdb {
class TConnection;
}

// The statement of a script's "fromDataset" on the data database: `function` one of "value"
// (the plain column), COUNT, SUM, AVG, MIN, MAX; `table` and `column` existing names;
// `condition` a column and an operator (=, <>, <, <=, >, >=, LIKE) parted by blanks. The value
// is the parameter :Value. Anything else raises EZidoError.
QString FromDatasetSql(zdb::TConnection& data, const QString& function, const QString& table,
    const QString& column, const QString& condition);

// The result of that statement: the first column of its first row as script text.
QString FromDataset(zdb::TConnection& data, const QString& function, const QString& table,
    const QString& column, const QString& condition, const QString& value);
