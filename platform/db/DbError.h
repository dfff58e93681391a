#pragma once

#include "Connection.h"

struct sqlite3;

namespace zdb {

// Raises the error of a failed SQLite call as the engine reports it: a broken unique key is
// Duplicate, a held file FileInUse, a foreign file NotADatabase, a damaged one Damaged (the
// statement kept for logs, out of the message); other errors carry SQLite's
// message and the statement. The error names `fileName`, else the handle's own file.
[[noreturn]] void RaiseSqlite(sqlite3* db, int rc, const QString& statement, const QString& fileName = QString());

// The error text by which an SQL function of the engine says that it cannot convert a value;
// RaiseSqlite reads it back as a TypeMismatch.
QString MismatchText(const QString& function, const QString& value);

// Runs SQLite text (no parameters, no rows); raises on failure.
void ExecNative(sqlite3* db, const QString& sql, const QString& statement = QString());

} // namespace zdb
