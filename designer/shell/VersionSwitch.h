#pragma once

#include <QStringList>

// "/V name": export mode, which writes the version text to `name` (relative to the program's
// folder) and ends the program without a window. `arguments` exclude the program itself.
bool IsVersionSwitch(const QStringList& arguments);

// Writes the version file; the program's exit code (0, or 1 when the file cannot be written).
int HandleVersionSwitch(const QStringList& arguments, const QString& programFolder);

// The design named by the first argument, made absolute (relative to the current folder);
// empty without arguments.
QString DesignArgument(const QStringList& arguments);
