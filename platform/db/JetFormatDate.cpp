/*
 * Renders dates and times for date formats. TokenAt reads the pieces as tokens, taking each run of
 * a letter in the widest form its field allows and matching the AM/PM forms case-insensitively.
 * IsDateFormat asks whether any token is a field. FormatDate walks the same tokens twice: first to
 * learn whether an AM/PM form asks for a 12-hour clock, then to write each field with the names
 * and separators of the given texts. GeneralDate gives the form that 'c' uses.
 */
#include "JetFormatParts.h"

#include "JetValues.h"

#include <algorithm>

namespace zdb::JetFormat {

namespace {

// A token of a date format: a field letter with the number of letters it takes, 'A' for the
// AM/PM forms, a separator, or 0 for a character shown as it is.
struct TDateToken {
    // The lowered field letter, 'A', '/', ':', or 0 for a piece shown as it is.
    char16_t Kind = 0;
    int Width = 1; // pieces taken
};

bool Matches(const TPieces& pieces, qsizetype i, QLatin1String word)
{
    // Every piece must be a plain character, not a quoted literal, and must equal the word's
    // letter once lowered.
    if (i + word.size() > pieces.size())
        return false;
    for (qsizetype k = 0; k < word.size(); ++k)
        if (!pieces[i + k].Literal.isNull() || pieces[i + k].Char.toLower() != QChar(word[k]))
            return false;
    return true;
}

TDateToken TokenAt(const TPieces& pieces, qsizetype i)
{
    const TPiece& p = pieces[i];
    if (!p.Literal.isNull())
        return {};
    // The AM/PM forms are tried before the letter runs, so their 'm' is never read as a month or
    // minute.
    for (const auto& [word, width] : { std::pair { QLatin1String("am/pm"), 5 }, { QLatin1String("ampm"), 4 },
             { QLatin1String("a/p"), 3 } })
        if (Matches(pieces, i, word))
            return { u'A', width };
    const char16_t c = p.Char.toLower().unicode();
    int run = 1; // up to the longest token, so that a long run of a letter is read in steps of it
    while (run < 6 && i + run < pieces.size() && pieces[i + run].Literal.isNull()
        && pieces[i + run].Char.toLower() == c)
        ++run;
    switch (c) {
    case u'd':
        // A longer run splits into steps: eight d letters read as dddddd and then dd.
        return { c, std::min(run, 6) };
    case u'm':
        return { c, std::min(run, 4) };
    case u'y':
        // Three y letters read as yy and then y: width 2 here, then a one-letter token that gives
        // the day of the year.
        return { c, run >= 4 ? 4 : run >= 2 ? 2 : 1 };
    case u'w':
    case u'h':
    case u'n':
    case u's':
        return { c, std::min(run, 2) };
    case u'q':
    case u'c':
    case u'/':
    case u':':
        return { c, 1 };
    case u't':
        // Fewer than five t letters form no token, and each one shows as the letter itself.
        return run >= 5 ? TDateToken { c, 5 } : TDateToken {};
    default:
        return {};
    }
}

bool IsField(char16_t kind)
{
    return kind != 0 && kind != u'/' && kind != u':';
}

QString Padded(int value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QChar(u'0'));
}

} // namespace

bool IsDateFormat(const TPieces& pieces)
{
    // The walk steps by token widths, so letters inside an AM/PM form or a quoted literal never
    // count as fields. The AM/PM forms themselves do count.
    for (qsizetype i = 0; i < pieces.size();) {
        const TDateToken token = TokenAt(pieces, i);
        if (IsField(token.Kind))
            return true;
        i += token.Width;
    }
    return false;
}

QString GeneralDate(QDate date, QTime time, const TFormatTexts& texts)
{
    // Serial day 0, so a value with no date part shows only its time.
    if (date == QDate(1899, 12, 30))
        return texts.Locale.toString(time, texts.LongTime);
    const QString day = texts.Locale.toString(date, texts.ShortDate);
    // Midnight shows the date alone.
    return time == QTime(0, 0) ? day : day + u' ' + texts.Locale.toString(time, texts.LongTime);
}

QString FormatDate(QDate date, QTime time, const TPieces& pieces, const TFormatTexts& texts)
{
    bool twelveHours = false;
    // One AM/PM form anywhere in the format switches every hour field to 12 hours, so this pass
    // must run before the output is written.
    for (qsizetype i = 0; i < pieces.size() && !twelveHours;) {
        const TDateToken token = TokenAt(pieces, i);
        twelveHours = token.Kind == u'A';
        i += token.Width;
    }
    const bool am = time.hour() < 12;
    // Hour 0 shows as 12 and hour 13 as 1: (0+11)%12+1 is 12, and (13+11)%12+1 is 1.
    const int hour = twelveHours ? (time.hour() + 11) % 12 + 1 : time.hour();
    QString out;
    bool afterHour = false; // m and mm are minutes right after h or hh
    for (qsizetype i = 0; i < pieces.size();) {
        const TDateToken token = TokenAt(pieces, i);
        const int w = token.Width;
        switch (token.Kind) {
        case 0:
            out += pieces[i].Literal.isNull() ? QString(pieces[i].Char) : pieces[i].Literal;
            break;
        case u'/':
            out += texts.DateSeparator;
            break;
        case u':':
            out += texts.TimeSeparator;
            break;
        case u'A':
            // Only "ampm" uses the locale's texts. For "am/pm", AM copies pieces 0 and 1 and PM
            // copies pieces 3 and 4. For "a/p", AM copies piece 0 and PM copies piece 2.
            if (w == 4)
                out += am ? texts.Locale.amText() : texts.Locale.pmText();
            else // the letters as the format writes them: before the slash for AM, after it for PM
                for (qsizetype k = am ? 0 : w / 2 + 1; k < (am ? w / 2 : w); ++k)
                    out += pieces[i + k].Char;
            break;
        case u'd':
            // d and dd pad the day, ddd and dddd name the weekday, and ddddd and dddddd give the
            // locale's short and long date.
            if (w <= 2)
                out += Padded(date.day(), w);
            else if (w <= 4)
                out += texts.Locale.dayName(
                    date.dayOfWeek(), w == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
            else
                out += texts.Locale.toString(date, w == 5 ? texts.ShortDate : texts.LongDate);
            break;
        case u'w':
            out += QString::number(w == 1 ? JetValues::Weekday(date) : JetValues::WeekOfYear(date));
            break;
        case u'm':
            // m and mm right after an hour field are minutes; mmm and mmmm always name the month.
            if (afterHour && w <= 2)
                out += Padded(time.minute(), w);
            else if (w <= 2)
                out += Padded(date.month(), w);
            else
                out += texts.Locale.monthName(
                    date.month(), w == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
            break;
        case u'q':
            out += QString::number((date.month() - 1) / 3 + 1);
            break;
        case u'y':
            // y alone is the day of the year, and yy is the year modulo 100 padded to two digits.
            out += w == 1 ? QString::number(date.dayOfYear())
                : w == 2  ? Padded(date.year() % 100, 2)
                          : QString::number(date.year());
            break;
        case u'h':
            out += Padded(hour, w);
            break;
        case u'n':
            out += Padded(time.minute(), w);
            break;
        case u's':
            out += Padded(time.second(), w);
            break;
        case u'c':
            out += GeneralDate(date, time, texts);
            break;
        case u't':
            out += texts.Locale.toString(time, texts.LongTime);
            break;
        }
        // Only fields update afterHour, so the ':' in "hh:mm" or a literal between keeps the
        // minute reading. Any other field after the hour ends it.
        if (IsField(token.Kind))
            afterHour = token.Kind == u'h';
        i += w;
    }
    return out;
}

} // namespace zdb::JetFormat
