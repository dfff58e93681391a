#include "NumericTexts.h"

#include <charconv>

namespace zdb::NumericTexts {

namespace {

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// `min` to `max` digits at `at`.
bool ReadDigits(QStringView text, qsizetype& at, int min, int max, int& value)
{
    value = 0;
    int n = 0;
    while (n < max && at < text.size() && IsDigit(text[at])) {
        value = value * 10 + (text[at].unicode() - u'0');
        ++at;
        ++n;
    }
    return n >= min;
}

// The run of one letter at `at` of the format: its letter and length.
qsizetype RunLength(QStringView format, qsizetype at)
{
    qsizetype n = 1;
    while (at + n < format.size() && format[at + n] == format[at])
        ++n;
    return n;
}

bool IsFieldLetter(QChar c)
{
    return c == u'd' || c == u'M' || c == u'y';
}

// Only d, dd, M, MM, yyyy and characters other than letters and quotes.
bool IsNumericFormat(QStringView format)
{
    bool day = false, month = false, year = false;
    for (qsizetype at = 0; at < format.size();) {
        const QChar c = format[at];
        const qsizetype n = RunLength(format, at);
        if (IsFieldLetter(c)) {
            if ((c == u'y' && n != 4) || (c != u'y' && n > 2))
                return false;
            (c == u'd' ? day : c == u'M' ? month : year) = true;
        } else if (c.isLetter() || c == u'\'') {
            return false;
        }
        at += n;
    }
    return day && month && year;
}

// Writes a number of at least `width` digits at `out`; returns the end.
QChar* WriteNumber(QChar* out, int value, int width)
{
    char digits[12];
    int n = 0;
    do {
        digits[n++] = char('0' + value % 10);
        value /= 10;
    } while (value > 0);
    for (int i = n; i < width; ++i)
        *out++ = u'0';
    while (n > 0)
        *out++ = QChar(char16_t(digits[--n]));
    return out;
}

} // namespace

bool ParseDate(QStringView text, QStringView format, QDate& date, QTime& time)
{
    if (!IsNumericFormat(format))
        return false;
    int day = 0, month = 0, year = 0;
    qsizetype at = 0;
    for (qsizetype f = 0; f < format.size();) {
        const QChar c = format[f];
        const qsizetype n = RunLength(format, f);
        if (IsFieldLetter(c)) {
            int& field = c == u'd' ? day : c == u'M' ? month : year;
            const int min = n == 1 ? 1 : int(n);
            if (!ReadDigits(text, at, min, int(n == 1 ? 2 : n), field))
                return false;
        } else {
            for (qsizetype i = 0; i < n; ++i, ++at)
                if (at >= text.size() || text[at] != c)
                    return false;
        }
        f += n;
    }
    if (!QDate::isValid(year, month, day))
        return false;
    int hour = 0, minute = 0, second = 0;
    if (at < text.size()) {
        if (text[at++] != u' ' || !ReadDigits(text, at, 2, 2, hour) || at >= text.size() || text[at++] != u':'
            || !ReadDigits(text, at, 2, 2, minute))
            return false;
        if (at < text.size() && (text[at++] != u':' || !ReadDigits(text, at, 2, 2, second)))
            return false;
        if (at != text.size() || !QTime::isValid(hour, minute, second))
            return false;
    }
    date = QDate(year, month, day);
    time = QTime(hour, minute, second);
    return true;
}

bool FormatDate(QDate date, QStringView format, QString& out)
{
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day); // one reading of the calendar, not three
    if (!date.isValid() || year < 1 || year > 9999 || !IsNumericFormat(format))
        return false;
    out.resize(2 * format.size() + 4); // a day or month letter writes at most two digits
    QChar* at = out.data();
    for (qsizetype f = 0; f < format.size();) {
        const QChar c = format[f];
        const qsizetype n = RunLength(format, f);
        if (c == u'd')
            at = WriteNumber(at, day, int(n));
        else if (c == u'M')
            at = WriteNumber(at, month, int(n));
        else if (c == u'y')
            at = WriteNumber(at, year, 4);
        else
            for (qsizetype i = 0; i < n; ++i)
                *at++ = format[f + i];
        f += n;
    }
    out.truncate(at - out.constData());
    return true;
}

void AppendTime(QTime time, QString& out)
{
    const qsizetype size = out.size();
    out.resize(size + 9);
    QChar* at = out.data() + size;
    *at++ = u' ';
    at = WriteNumber(at, time.hour(), 2);
    *at++ = u':';
    at = WriteNumber(at, time.minute(), 2);
    *at++ = u':';
    WriteNumber(at, time.second(), 2);
}

bool ParseInteger(QStringView text, qint64& value)
{
    const qsizetype start = !text.isEmpty() && text[0] == u'-' ? 1 : 0;
    const qsizetype digits = text.size() - start;
    if (digits < 1 || digits > 18)
        return false;
    qint64 v = 0;
    for (qsizetype i = start; i < text.size(); ++i) {
        if (!IsDigit(text[i]))
            return false;
        v = v * 10 + (text[i].unicode() - u'0');
    }
    value = start ? -v : v;
    return true;
}

bool ParseNumber(QStringView text, QChar decimalPoint, double& value)
{
    if (text.size() > 64)
        return false;
    char latin[64];
    qsizetype point = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (IsDigit(c))
            latin[i] = char(c.unicode());
        else if (c == u'-' && i == 0)
            latin[i] = '-';
        else if (c == decimalPoint && point < 0)
            latin[point = i] = '.';
        else
            return false;
    }
    const qsizetype sign = !text.isEmpty() && text[0] == u'-' ? 1 : 0;
    // digits on both sides of the point
    if (text.size() <= sign || point == sign || point == text.size() - 1)
        return false;
    const auto [end, error] = std::from_chars(latin, latin + text.size(), value);
    return error == std::errc() && end == latin + text.size();
}

bool FormatNumber(double value, QChar decimalPoint, QString& out)
{
    char digits[32];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value == 0 ? 0.0 : value,
        std::chars_format::general, 15);
    if (error != std::errc())
        return false;
    const qsizetype size = end - digits;
    out.resize(size);
    QChar* at = out.data();
    for (qsizetype i = 0; i < size; ++i) {
        const char c = digits[i];
        if (c != '-' && c != '.' && (c < '0' || c > '9'))
            return false; // an exponent, or not finite
        at[i] = c == '.' ? decimalPoint : QChar(char16_t(c));
    }
    return true;
}

} // namespace zdb::NumericTexts
