#pragma once

// Private to the engine: raw handles on its files, through the header shim.

#include <QString>

struct sqlite3;

namespace zdb {

// Opens a file with the engine's settings; raises on failure. Only a file being built may hold
// nothing past its header page.
sqlite3* OpenHandle(const QString& fileName, bool exclusive, bool building = false);
void CloseHandle(sqlite3* db, bool exclusive);

// Creates `fileName`, which must not exist, holding the header page of a new database; raises
// CannotCreate naming `reportedName` and leaves no file on failure.
void StartNewFile(const QString& fileName, const QString& reportedName);

} // namespace zdb
