#pragma once

#include "WorkProgress.h"

#include <QString>
#include <QStringList>

namespace zdb {
class TConnection;
}

// Backup, restore and compaction of the data database. Every file is written under a fixed
// temporary name beside its target and renamed over it once whole and checked, so a crash
// leaves the old file or the new one; the next command removes what a killed one left.
// Failures raise EZidoError with the text of the runtime's language file.
class TDataMaintenance {
public:
    // `design` is the application database (its forms name the data tables), `data` the open
    // data connection. `keepJetForm`: the developer keeps files in Jet form.
    TDataMaintenance(zdb::TConnection& design, zdb::TConnection& data, bool keepJetForm);

    // Each command's long work (the copy and its check) runs through `run`: on a worker with its
    // progress shown, in a window; a stop raises EAbort with everything as it was.

    // A checked copy of the data into `target` while the connection stays open.
    void Backup(const QString& target, const TRunWork& run = RunHere);
    // Puts the backup `source` in place of the data file once it is checked. Leaves the
    // connection closed on success (the next start opens the restored file), open on failure.
    void Restore(const QString& source, const TRunWork& run = RunHere);
    // Compacts the data file with its connection closed meanwhile, open again afterwards also on
    // failure; returns the bytes gained. `attempts` of 100 ms wait for other users to let go.
    qint64 Compact(const TRunWork& run = RunHere, int attempts = 100);

    // The temporary file beside a target.
    static QString TempName(const QString& target);
    // What a restore or a compaction of `dataFile` killed midway left beside it: the files of
    // those that exist.
    static QStringList Leftovers(const QString& dataFile);

private:
    QString DataFile() const;
    void CheckCopy(const QString& copy, const QStringList& tables, bool all, const char* errorKey) const;
    void Reopen();

    zdb::TConnection& fDesign;
    zdb::TConnection& fData;
    bool fKeepJetForm;
};
