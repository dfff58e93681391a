#pragma once

#include <QString>

// The process's private temporary folder (mode 0700, removed at exit), with a trailing '/'.
// Files that must exist on disk for a moment go there, never under a guessable name in /tmp.
QString GetTempDirectory();
