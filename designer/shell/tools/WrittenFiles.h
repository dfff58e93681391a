#pragma once

#include <QString>
#include <QStringList>

// Puts the files written under `written` into place under `target` (same relative paths),
// except over a file that was changed since the build last put it there: a sample a user
// works in is kept. `record` keeps the SHA-256 of every file put in place, by its path under
// `target`; a file with no record is kept unless it already holds the new bytes. Returns the
// relative paths of the files kept, sorted. Raises when a file cannot be put in place.
QStringList PutWrittenFiles(const QString& written, const QString& target, const QString& record);
