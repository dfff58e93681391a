#pragma once

#include <QString>

// The process's private temporary folder (mode 0700, removed at exit), with a trailing '/'.
// Files that must exist on disk for a moment go there, never under a guessable name in /tmp.
// Its name carries the process id, so the first call also removes the folders that killed
// processes left (RemoveEndedTempFolders).
QString GetTempDirectory();

// Removes the private temporary folders in `parent` whose processes have ended and that no
// running process holds (RemoveLeftovers); only the user's own, named as GetTempDirectory names.
void RemoveEndedTempFolders(const QString& parent);
