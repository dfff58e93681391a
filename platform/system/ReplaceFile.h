#pragma once

#include <QString>

// The file that replacing `target` writes: `target` with its symbolic links followed, so that a
// link stays a link and the file it names takes the new content (a link to nothing gives the
// path it names; a link to a folder is replaced itself). A temporary file meant to replace
// `target` goes beside this one, on its file system.
QString ReplacedFile(const QString& target);

// Renames `from` over ReplacedFile(`to`) in one step: on one file system a reader finds the old
// file or the new one, never neither. False when it fails, with the system's reason in `error`;
// then both files are left as they were.
bool ReplaceFile(const QString& from, const QString& to, QString* error = nullptr);
