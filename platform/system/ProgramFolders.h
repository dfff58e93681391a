#pragma once

#include <QString>

// Suffix of program files: ".exe" on Windows, empty here.
QString ExecutableSuffix();

// Folder of the running program, without trailing separator.
QString ProgramFolder();

// `relative` (parts separated by '/' or '\') below `base`, each part matched without regard
// to case against what exists; a part that matches nothing is kept as written.
QString FindCaseBlind(const QString& base, const QString& relative);

// A data file or folder beside the program ("Langs", "Skins", "Templates", "Targets"...).
QString ProgramDataPath(const QString& relative);
