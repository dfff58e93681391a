#pragma once

#include "WorkProgress.h"

#include <QString>
#include <QStringList>

// A new, empty database file in Jet form; raises when the file exists or its folder is missing.
void CreateMSAccessDatabase(const QString& fileName);

// Compacts a closed database file in place. The compacted copy is built beside it while the
// file is held, checked, then renamed over it, so a crash leaves the old content or the new;
// with keepBackup the old content stays as the file with the extension ".bak" (an older one is
// replaced). Raises "<file> not found", or "Error creating the file : <name>" naming the
// backup when the file stays held by a connection for `attempts` tries of 100 ms (window
// messages running), the file itself when the compaction fails; the file is then as it was. A
// password is refused: the engine's files have none. `progress` hears how far it is, on the
// thread that runs it; when it says stop, the compaction ends at once raising EAbort, the file
// as it was.
void CompactMSAccessDatabase(const QString& fileName, const QString& password, bool keepBackup,
    int attempts = 100, const TProgress& progress = {});

// What a compaction of `fileName` killed midway left beside it (its copy and the copy's
// journal): the files of those that exist.
QStringList CompactionLeftovers(const QString& fileName);
