#pragma once

#include <QByteArray>
#include <QString>

// Base64 of the standard alphabet over 8-bit text. The encoder writes no padding; the decoder
// stops at the first "=" and skips characters outside the alphabet.
QByteArray Base64EncodeString(const QByteArray& bytes);
QByteArray Base64DecodeString(const QByteArray& text);

// The file's bytes encoded, followed by exactly one "="; raises EZidoError when the file
// cannot be read.
QByteArray Base64EncodeFile(const QString& fileName);
