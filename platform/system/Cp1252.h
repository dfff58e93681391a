#pragma once

#include <QByteArray>
#include <QString>

// The Windows-1252 code page of the language files, table dumps and text exports.
// Decoding is total (the five unassigned bytes give the C1 controls of the same code);
// a character the code page lacks is encoded as `replacement`.
QString Cp1252ToString(const QByteArray& bytes);
// Decodes into room for bytes.size() characters; returns the end.
QChar* Cp1252ToBuffer(QByteArrayView bytes, QChar* out);
// `unmapped`, when given, receives the number of characters so replaced.
QByteArray StringToCp1252(const QString& text, char replacement = '?', qsizetype* unmapped = nullptr);
// Appends the encoded text to `bytes`; `unmapped`, when given, grows by the characters replaced.
void AppendCp1252(QByteArray& bytes, QStringView text, char replacement = '?', qsizetype* unmapped = nullptr);
// The byte of a character in the code page, or -1 when it has none.
int Cp1252Code(char32_t c);
