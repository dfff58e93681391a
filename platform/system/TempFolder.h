#pragma once

#include <QString>

// The process's private temporary folder (mode 0700, removed at exit), with a trailing '/'.
// Files that must exist on disk for a moment go there, never under a guessable name in /tmp.
// Its name carries the process id, so the folders that killed processes left are removed
// (RemoveEndedTempFolders) kEndedTempFoldersDelayMs after the first call, once the program is
// up, or as its application object ends when that comes first; at once without one.
QString GetTempDirectory();
constexpr int kEndedTempFoldersDelayMs = 2000;

// Removes the private temporary folders in `parent` whose processes have ended and that no
// running process holds (RemoveLeftovers); only the user's own, named as GetTempDirectory names.
void RemoveEndedTempFolders(const QString& parent);
