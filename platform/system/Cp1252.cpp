/*
 * Converts between Windows-1252 bytes and Qt text. Bytes outside 0x80 to 0x9F map to the character
 * of the same code; the 32 bytes inside it go through kHigh, and encoding looks those characters
 * up in a hash built from the same array. Encoding writes a replacement byte for any character
 * with no code and can count them.
 */
#include "Cp1252.h"

#include <QHash>

namespace {

// 0x80 to 0x9F; the other bytes are the Latin-1 characters of the same code.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, //
};

const QHash<char16_t, char>& EncodeTable()
{
    // Built on first use from kHigh, so the two directions always agree.
    static const QHash<char16_t, char> table = [] {
        QHash<char16_t, char> t;
        for (int i = 0; i < 32; ++i)
            t.insert(kHigh[i], char(0x80 + i));
        return t;
    }();
    return table;
}

} // namespace

QChar* Cp1252ToBuffer(QByteArrayView bytes, QChar* out)
{
    for (char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        *out++ = QChar(u >= 0x80 && u < 0xA0 ? kHigh[u - 0x80] : char16_t(u));
    }
    return out;
}

QString Cp1252ToString(const QByteArray& bytes)
{
    // Uninitialized is enough because Cp1252ToBuffer writes every character.
    QString text(bytes.size(), Qt::Uninitialized);
    Cp1252ToBuffer(bytes, text.data());
    return text;
}

int Cp1252Code(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return int(c);
    // The table's keys are single UTF-16 units, so characters beyond them never have a byte.
    if (c > 0xFFFF)
        return -1;
    const auto it = EncodeTable().constFind(char16_t(c));
    return it == EncodeTable().constEnd() ? -1 : int(static_cast<unsigned char>(*it));
}

void AppendCp1252(QByteArray& bytes, QStringView text, char replacement, qsizetype* unmapped)
{
    const qsizetype at = bytes.size();
    // Reserves one byte per UTF-16 unit, the most the text can need.
    bytes.resize(at + text.size());
    char* out = bytes.data() + at;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            *out++ = char(c);
        } else if (auto it = EncodeTable().constFind(c); it != EncodeTable().constEnd()) {
            *out++ = *it;
        } else {
            *out++ = replacement;
            if (unmapped)
                ++*unmapped;
            // A surrogate pair is never in the table, so it lands here and is skipped as one
            // character.
            if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
                ++i; // one replacement per character, not per UTF-16 unit
        }
    }
    // Drops the unused room left when pairs took two units for one byte: "a" plus one pair
    // reserves 3 bytes and writes 2.
    bytes.truncate(out - bytes.constData());
}

QByteArray StringToCp1252(const QString& text, char replacement, qsizetype* unmapped)
{
    // Reset here because AppendCp1252 only adds to the count.
    if (unmapped)
        *unmapped = 0;
    QByteArray bytes;
    AppendCp1252(bytes, text, replacement, unmapped);
    return bytes;
}
