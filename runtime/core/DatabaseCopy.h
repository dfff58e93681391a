#pragma once

#include "Connection.h"

#include <QString>
#include <QStringList>
#include <functional>

// Writes a plain SQLite database (no header page, no collation or function of this program in
// its schema, so any SQLite tool opens and checks it) holding the given tables of `data` with
// their columns, keys, indexes and rows, and nothing else. The data connection stays open. The
// file is built under a temporary name beside the target and renamed when whole: a failure
// ("msgMSACCESSAbortExport") leaves no file and the old target. A target in use is refused
// ("msgMSACCESSFileOutBusy"). `onRecords` hears the percent of the rows copied.
void WriteDatabaseCopy(zdb::TConnection& data, const QStringList& tables, const QString& target,
    const std::function<void(int percent)>& onRecords = {});
