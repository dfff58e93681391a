#pragma once

#include <QString>

// Registers the design file type ".rivo" for the current user: the registry keys under
// "Software\Classes" (class "DodovudFile", its description, icon and open command with the
// program's path quoted) and, for the desktop, a MIME type and a desktop entry below
// `dataFolder` (the user's data folder). Errors are ignored; the desktop files are written, and
// the MIME database updated, only when they change.
void RegisterFileType(const QString& programPath, const QString& dataFolder);

// The Exec value of a desktop entry that starts `program` on one file: the path quoted and
// escaped as desktop entries require.
QString DesktopExecLine(const QString& program);
