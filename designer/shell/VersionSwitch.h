#pragma once

#include <QStringList>

// "/V name [history]": export mode, which writes the version text to `name` and, when given,
// the French history as HTML to `history` (both relative to the program's folder), and ends
// the program without a window. `arguments` exclude the program itself.
bool IsVersionSwitch(const QStringList& arguments);

// Writes the version file, then the history; the program's exit code (0, or 1 when a file
// cannot be written).
int HandleVersionSwitch(const QStringList& arguments, const QString& programFolder);

// The design named by the first argument, made absolute (relative to the current folder);
// empty without arguments.
QString DesignArgument(const QStringList& arguments);
