#pragma once

#include <QByteArray>

class TLanguage;

// The runtime language file (Windows-1252): the runtime's sections of the designer's language
// file under the names the runtime looks up ("frmRMain" becomes "frmMain"...), keys in order.
// A section the designer's file lacks is left out.
QByteArray RuntimeLanguageFile(const TLanguage& language);
