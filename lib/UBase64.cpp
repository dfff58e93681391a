/*
 * Encodes and decodes Base64 with a bit accumulator: bytes go in eight bits at a time and come out
 * six at a time, and the decoder does the reverse. Base64EncodeFile reads the whole file into
 * memory, encodes it and appends one "=".
 */
#include "UBase64.h"

#include "Errors.h"

#include <QFile>

namespace {
const char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int ValueOf(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}
} // namespace

QByteArray Base64EncodeString(const QByteArray& bytes)
{
    QByteArray out;
    // Reserves 4/3 of the input, rounded up, which is the unpadded length; 5 bytes reserve
    // (20+2)/3 = 7 characters.
    out.reserve((bytes.size() * 4 + 2) / 3);
    unsigned bits = 0;
    int count = 0;
    for (const char c : bytes) {
        // Only the low count bits are ever read, and count stays below 14, so bits pushed out at
        // the top never matter.
        bits = (bits << 8) | static_cast<unsigned char>(c);
        count += 8;
        while (count >= 6) {
            count -= 6;
            out += Alphabet[(bits >> count) & 0x3F];
        }
    }
    // The 2 or 4 leftover bits are filled with zeros on the right; the single byte "M" gives "TQ".
    if (count > 0)
        out += Alphabet[(bits << (6 - count)) & 0x3F];
    return out;
}

QByteArray Base64DecodeString(const QByteArray& text)
{
    QByteArray out;
    unsigned bits = 0;
    int count = 0;
    for (const char c : text) {
        if (c == '=')
            break;
        const int value = ValueOf(c);
        if (value < 0)
            continue;
        bits = (bits << 6) | unsigned(value);
        count += 6;
        // Fewer than 8 bits left at the end are dropped, so "TQ" decodes back to the single byte
        // "M".
        if (count >= 8) {
            count -= 8;
            out += char((bits >> count) & 0xFF);
        }
    }
    return out;
}

QByteArray Base64EncodeFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EZidoError(fileName + QStringLiteral(": ") + file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EZidoError(fileName + QStringLiteral(": ") + file.errorString());
    return Base64EncodeString(bytes) + '=';
}
