#pragma once

#include <QString>

// Renames `from` over `to` in one step: on one file system a reader finds the old file or the
// new one, never neither. False when it fails, with the system's reason in `error`; then both
// files are left as they were.
bool ReplaceFile(const QString& from, const QString& to, QString* error = nullptr);
