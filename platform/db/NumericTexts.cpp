/*
 * Quick readers and writers for the texts of dates and plain numbers. A TDateFormat compiles a
 * short date pattern once into a list of items (day, month, month name, year, literal text); Parse
 * and Format then walk that list with no further pattern analysis. Parse expands two-digit years
 * through FullYear and reads an optional time after the date. The number functions take a
 * TNumberSymbols for the locale's minus, decimal point and zero, and fail rather than guess at
 * forms they do not cover, such as exponents or group separators.
 */
#include "NumericTexts.h"

#include <charconv>

namespace zdb::NumericTexts {

namespace {

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// `min` to `max` ASCII digits at `at`.
bool ReadDigits(QStringView text, qsizetype& at, int min, int max, int& value)
{
    value = 0;
    int n = 0;
    // Stops after `max` digits, so "2024" read with max 2 gives 20 and leaves `at` on the "2";
    // fewer than `min` digits is a failure.
    while (n < max && at < text.size() && IsDigit(text[at])) {
        value = value * 10 + (text[at].unicode() - u'0');
        ++at;
        ++n;
    }
    return n >= min;
}

// The length of the run of one character at `at`.
qsizetype RunLength(QStringView text, qsizetype at)
{
    qsizetype n = 1;
    while (at + n < text.size() && text[at + n] == text[at])
        ++n;
    return n;
}

// Writes a number of at least `width` digits at `out`; returns the end.
QChar* WriteNumber(QChar* out, int value, int width)
{
    // Twelve places hold any non-negative int. A value wider than `width` is written whole: 2024
    // with width 2 writes "2024", and 5 with width 2 writes "05". The caller sizes the output.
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

// " H:mm" or " H:mm:ss" from `at` to the end, or nothing.
bool ReadTime(QStringView text, qsizetype at, QTime& time)
{
    int hour = 0, minute = 0, second = 0;
    // At the end of the text there is no time, and midnight is used.
    if (at < text.size()) {
        // The hour takes one or two digits, the minute exactly two: " 9:05" passes, " 9:5" fails.
        if (text[at++] != u' ' || !ReadDigits(text, at, 1, 2, hour) || at >= text.size() || text[at++] != u':'
            || !ReadDigits(text, at, 2, 2, minute))
            return false;
        if (at < text.size() && (text[at++] != u':' || !ReadDigits(text, at, 2, 2, second)))
            return false;
        // Nothing may follow the time, and values such as 24:00 fail QTime::isValid.
        if (at != text.size() || !QTime::isValid(hour, minute, second))
            return false;
    }
    time = QTime(hour, minute, second);
    return true;
}

// The locale's digit or an ASCII one at `c`, or -1.
int DigitValue(QChar c, char16_t zero)
{
    if (IsDigit(c))
        return c.unicode() - u'0';
    // With `zero` 0 only ASCII digits count; otherwise the ten code units from the locale's zero
    // give 0 to 9.
    if (zero && c.unicode() >= zero && c.unicode() <= zero + 9)
        return c.unicode() - zero;
    return -1;
}

// The length of a minus sign at the start of `text`: the locale's or '-'.
qsizetype MinusLength(QStringView text, const TNumberSymbols& symbols)
{
    // The locale's minus is tried before '-'.
    if (!symbols.Minus.isEmpty() && text.startsWith(symbols.Minus))
        return symbols.Minus.size();
    return text.startsWith(u'-') ? 1 : 0;
}

} // namespace

TDateFormat::TDateFormat(QStringView format, const QStringList& monthNames) : fMonthNames(monthNames)
{
    int days = 0, months = 0, years = 0;
    // Adjacent literal texts merge into one item, so Parse matches them in one step.
    const auto addText = [this](QStringView text) {
        if (!fItems.isEmpty() && fItems.last().Part == TPart::Text)
            fItems.last().Text += text;
        else
            fItems.append({ TPart::Text, 0, text.toString() });
    };
    // The format is read by runs of one character: "yyyy" is one run of length 4.
    for (qsizetype at = 0; at < format.size();) {
        const QChar c = format[at];
        const qsizetype n = RunLength(format, at);
        if (c == u'\'') {
            // '' is a quote; otherwise the text up to the next quote, where '' is a quote too
            if (n >= 2) {
                addText(u"'");
                at += 2;
                continue;
            }
            QString quoted;
            for (++at; at < format.size(); ++at) {
                if (format[at] == u'\'') {
                    if (at + 1 < format.size() && format[at + 1] == u'\'') {
                        quoted += u'\'';
                        ++at;
                        continue;
                    }
                    break;
                }
                quoted += format[at];
            }
            // fValid stays false.
            if (at >= format.size())
                return; // an unclosed quote
            ++at;
            addText(quoted);
            continue;
        }
        // Day and month widths of one or two are kept for Format; d or M runs longer than that
        // (beyond MMM) fall to the letter case and invalidate the format.
        if (c == u'd' && n <= 2) {
            fItems.append({ TPart::Day, int(n), {} });
            ++days;
        } else if (c == u'M' && n <= 2) {
            fItems.append({ TPart::Month, int(n), {} });
            ++months;
        } else if (c == u'M' && n == 3 && fMonthNames.size() == 12) {
            fItems.append({ TPart::MonthName, 0, {} });
            ++months;
        } else if (c == u'y' && (n == 2 || n == 4)) {
            fItems.append({ TPart::Year, 0, {} });
            ++years;
        } else if (c.isLetter()) {
            return; // day names, times, eras...
        } else {
            addText(format.sliced(at, n));
        }
        at += n;
    }
    // "d.MM.yy 'г'." compiles to Day(1), Text ".", Month(2), Text ".", Year and Text " г.", with
    // the blank, the quoted text and the final point merged.
    fValid = days == 1 && months == 1 && years == 1;
}

bool TDateFormat::Parse(QStringView text, QDate& date, QTime& time) const
{
    if (!fValid)
        return false;
    int day = 0, month = 0, year = 0;
    qsizetype at = 0;
    for (const TItem& item : fItems) {
        switch (item.Part) {
        case TPart::Day:
            // Widths are not enforced when reading: "5/3/24" parses with "dd/MM/yyyy".
            if (!ReadDigits(text, at, 1, 2, day))
                return false;
            break;
        case TPart::Month:
            if (!ReadDigits(text, at, 1, 2, month))
                return false;
            break;
        case TPart::MonthName: {
            qsizetype longest = 0;
            for (int m = 0; m < 12; ++m) {
                const QString& name = fMonthNames[m];
                // The longest matching name wins, so a full name is preferred over a shorter name
                // it begins with.
                if (name.size() > longest && text.sliced(at).startsWith(name, Qt::CaseInsensitive)) {
                    longest = name.size();
                    month = m + 1;
                }
            }
            if (longest == 0)
                return false;
            at += longest;
            break;
        }
        case TPart::Year: {
            const qsizetype start = at;
            // Three digits are rejected; a fourth digit after two, though, is read as part of the
            // year.
            if (!ReadDigits(text, at, 2, 4, year) || at - start == 3)
                return false;
            if (at - start == 2)
                year = FullYear(year, QDate::currentDate().year());
            break;
        }
        case TPart::Text:
            // Literal text must match exactly, case included.
            if (!text.sliced(at).startsWith(item.Text))
                return false;
            at += item.Text.size();
            break;
        }
    }
    if (!QDate::isValid(year, month, day) || !ReadTime(text, at, time))
        return false;
    date = QDate(year, month, day);
    return true;
}

bool TDateFormat::Format(QDate date, QString& out) const
{
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day); // one reading of the calendar, not three
    if (!fValid || !date.isValid() || year < 1 || year > 9999)
        return false;
    qsizetype size = 0;
    for (const TItem& item : fItems)
        size += item.Part == TPart::Text ? item.Text.size() : item.Part == TPart::MonthName ? fMonthNames[month - 1].size() : 4;
    out.resize(size);
    QChar* at = out.data();
    for (const TItem& item : fItems) {
        switch (item.Part) {
        case TPart::Day: at = WriteNumber(at, day, item.Width); break;
        case TPart::Month: at = WriteNumber(at, month, item.Width); break;
        case TPart::Year: at = WriteNumber(at, year, 4); break;
        case TPart::MonthName: {
            const QString& name = fMonthNames[month - 1];
            std::copy(name.cbegin(), name.cend(), at);
            at += name.size();
            break;
        }
        case TPart::Text:
            std::copy(item.Text.cbegin(), item.Text.cend(), at);
            at += item.Text.size();
            break;
        }
    }
    // Drops the unused part of the bound.
    out.truncate(at - out.constData());
    return true;
}

int FullYear(int twoDigits, int thisYear)
{
    const int last = thisYear + 19;
    // The window runs from thisYear - 80 to thisYear + 19: in 2024, last is 2043, so 43 gives 2043
    // and 44 gives 2043 - 99 = 1944. The extra + 100 keeps the remainder non-negative.
    return last - ((last - twoDigits) % 100 + 100) % 100;
}

void AppendTime(QTime time, QString& out)
{
    const qsizetype size = out.size();
    // Exactly nine characters: the blank, three two-digit fields and two colons.
    out.resize(size + 9);
    QChar* at = out.data() + size;
    *at++ = u' ';
    at = WriteNumber(at, time.hour(), 2);
    *at++ = u':';
    at = WriteNumber(at, time.minute(), 2);
    *at++ = u':';
    WriteNumber(at, time.second(), 2);
}

bool ParseInteger(QStringView text, const TNumberSymbols& symbols, qint64& value)
{
    const qsizetype start = MinusLength(text, symbols);
    const qsizetype digits = text.size() - start;
    // At most 18 digits stays below 2^63, so the sum below cannot overflow; a minus with no digits
    // fails.
    if (digits < 1 || digits > 18)
        return false;
    qint64 v = 0;
    for (qsizetype i = start; i < text.size(); ++i) {
        const int digit = DigitValue(text[i], symbols.Zero);
        if (digit < 0)
            return false;
        v = v * 10 + digit;
    }
    value = start ? -v : v;
    return true;
}

bool ParseNumber(QStringView text, const TNumberSymbols& symbols, double& value)
{
    // With at most 64 characters, each giving at most one char, `latin` cannot overflow.
    if (text.size() > 64 || symbols.DecimalPoint.isEmpty())
        return false;
    char latin[66];
    qsizetype n = 0, point = -1, digits = 0;
    qsizetype at = MinusLength(text, symbols);
    if (at > 0)
        latin[n++] = '-';
    const qsizetype sign = n;
    while (at < text.size()) {
        if (const int digit = DigitValue(text[at], symbols.Zero); digit >= 0) {
            latin[n++] = char('0' + digit);
            ++digits;
            ++at;
        } else if (point < 0 && text.sliced(at).startsWith(symbols.DecimalPoint)) {
            // A second decimal point ends the parse as a failure.
            point = n;
            latin[n++] = '.';
            at += symbols.DecimalPoint.size();
        } else {
            return false;
        }
    }
    // digits on both sides of the point
    if (digits == 0 || point == sign || point == n - 1)
        return false;
    // from_chars reads the rebuilt ASCII text without any locale, and the whole of it must be
    // consumed.
    const auto [end, error] = std::from_chars(latin, latin + n, value);
    return error == std::errc() && end == latin + n;
}

bool FormatNumber(double value, const TNumberSymbols& symbols, QString& out)
{
    // Locale digits that are not one code unit each cannot be written here.
    if (!symbols.Zero)
        return false;
    char digits[32];
    // Comparing with 0 maps -0.0 to 0.0, so minus zero is written "0"; 15 significant digits in
    // general form.
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value == 0 ? 0.0 : value,
        std::chars_format::general, 15);
    if (error != std::errc())
        return false;
    const qsizetype size = end - digits;
    // Each ASCII char maps to one unit except the minus and the point, which appear at most once
    // each, so this size is an upper bound.
    out.resize(size + symbols.Minus.size() + symbols.DecimalPoint.size());
    QChar* at = out.data();
    for (qsizetype i = 0; i < size; ++i) {
        const char c = digits[i];
        if (c >= '0' && c <= '9') {
            *at++ = QChar(char16_t(symbols.Zero + (c - '0')));
        } else if (c == '-' || c == '.') {
            const QString& symbol = c == '-' ? symbols.Minus : symbols.DecimalPoint;
            at = std::copy(symbol.cbegin(), symbol.cend(), at);
        } else {
            return false; // an exponent, or not finite
        }
    }
    out.truncate(at - out.constData());
    return true;
}

} // namespace zdb::NumericTexts
