#pragma once

#include "URtfHtml.h"

#include <QString>

// The texts of the about box beside a language file ("Langs/English.lng"): its history
// "Langs/English-Histo.rtf" and its licence "Langs/English-Lic.rtf".
QString HistoryFileName(const QString& languageFile);
QString LicenseFileName(const QString& languageFile);

// The RTF file as an HTML page; an empty page when the file cannot be read.
QString RtfFileToHtml(const QString& fileName, const TRtfImageSource& imageSource = {});

// The history as a web page: every picture an image with the source "#", each 608 by 2
// separator turned into a horizontal rule. Written in UTF-8 to `fileName`; false with
// `error` set when it cannot be written. A missing history gives a page without text.
bool ExportHistoryHTML(const QString& fileName, const QString& historyFile, QString& error);
