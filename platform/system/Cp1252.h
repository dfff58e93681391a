#pragma once

#include <QByteArray>
#include <QString>

// The Windows-1252 code page of the language files, table dumps and text exports.
// Decoding is total (the five unassigned bytes give the C1 controls of the same code);
// a character the code page lacks is encoded as `replacement`.
QString Cp1252ToString(const QByteArray& bytes);
QByteArray StringToCp1252(const QString& text, char replacement = '?');
