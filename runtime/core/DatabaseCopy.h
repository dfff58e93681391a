#pragma once

#include "Connection.h"
#include "TableTransfer.h"

#include <QString>
#include <QStringList>
#include <functional>

// Writes a plain SQLite database (no header page, no collation or function of this program in
// its schema, so any SQLite tool opens and checks it) holding the given tables of `data` with
// their columns, keys, indexes and rows, and nothing else. The data connection stays open. The
// file is built under a temporary name beside the target and renamed when whole: a failure
// ("msgMSACCESSAbortExport") leaves no file and the old target. A target in use is refused
// ("msgMSACCESSFileOutBusy") before anything is written and again before the copy takes its
// place: one that a connection of this process has, that another program holds a SQLite lock
// on (reading or writing), or that has a journal or a WAL holding pages beside it. `events`
// hears the phases and may stop the copy (EExportStopped), which leaves no file.
void WriteDatabaseCopy(zdb::TConnection& data, const QStringList& tables, const QString& target,
    const TExportEvents& events = {});
