#pragma once

#include <QString>

// The language an installer value names (a Windows language number in decimal): "1036"
// Français, "1033" English, "1031" Deutsch, "1034" Español, "1040" Italiano, "2070" Portugal,
// "1045" Polski; anything else Français.
QString LanguageOfInstallerValue(const QString& value);

// The installer's value here: the language number of the system locale.
QString InstallerLanguageValue();

// The language name chosen at start: value Lang of section Settings of the per-user key
// "Software\<program name>", else the installer's value through the table above.
QString SelectStartupLanguage(const QString& programName);

// SelectStartupLanguage, or the default language (Français) when the chosen one has no file in
// `langsFolder`, so a system locale without a language file does not leave the texts blank.
QString StartupLanguageWithFile(const QString& programName, const QString& langsFolder);

// The language file of a language: <program folder>/Langs/<name>.lng (folder names without
// regard to case).
QString LanguageFileName(const QString& language);
