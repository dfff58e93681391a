#pragma once

#include <QLocale>

class TLanguage;

// The locale of the interface, in which dates and numbers are shown, typed, exported and
// imported: the one the language file names (section "Language", key "Locale": "fr_FR"), or the
// system's when it is of that language (a Canadian system keeps its own French formats) or when
// the file names none.
QLocale InterfaceLocale(const TLanguage& language);

// Makes InterfaceLocale the default locale and gives Qt's standard dialogs and buttons Qt's own
// translations for it, where the system has them (translators installed afterwards come first).
void ApplyInterfaceLocale(const TLanguage& language);
