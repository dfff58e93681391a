#pragma once

#include <QString>

// A new, empty database file in Jet form; raises when the file exists or its folder is missing.
void CreateMSAccessDatabase(const QString& fileName);

// Compacts a closed database file (in Jet form) in place. The old content goes to the file
// with the extension ".bak", which is deleted afterwards unless keepBackup. Raises
// "<file> not found" or "Error creating the file : <name>"; on a failure the backup takes the
// file's name again, so the data survive. A file that a connection holds is not renamed
// (each of `attempts` tries waits 100 ms, window messages running). A password is refused:
// the engine's files have none.
void CompactMSAccessDatabase(const QString& fileName, const QString& password, bool keepBackup, int attempts = 100);
