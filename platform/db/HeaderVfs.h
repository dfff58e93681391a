#pragma once

#include <QString>

namespace zdb::HeaderVfs {

// Name of the SQLite VFS that shifts every main database file past its header page and
// refuses files whose page is not ours. Registered on first use.
const char* Name();

// URI for sqlite3_open_v2 / ATTACH / VACUUM INTO through the shim. A file holding only its
// page is refused as not a database unless it is being built.
QByteArray Uri(const QString& fileName, bool exclusive, bool building = false);

// True when a connection of this process, or another program, holds the file.
bool IsFileInUse(const QString& fileName);

} // namespace zdb::HeaderVfs
