/*
 * Splits a format text into pieces and sections, and builds the locale texts that the format
 * writers use: separators, date and time patterns, a currency pattern and the yes/no words. Pieces
 * turns backslash escapes and quoted runs into literals, and Sections splits the result at
 * unquoted semicolons. FormatTexts keeps one TFormatTexts per thread and rebuilds it whenever the
 * default QLocale differs from the one it was built for.
 */
#include "JetFormatParts.h"

#include "TFieldValue.h"

#include <optional>

namespace zdb::JetFormat {

TPieces Pieces(const QString& format)
{
    TPieces pieces;
    for (qsizetype i = 0; i < format.size(); ++i) {
        // A backslash that is the last character fails the bound check and stays a plain
        // character.
        if (format[i] == u'\\' && i + 1 < format.size()) {
            pieces.append({ {}, QString(format[++i]) });
        } else if (format[i] == u'"') {
            // An unclosed quote runs to the end of the text: for `"ab`, the literal is "ab" and i
            // becomes the size, which ends the loop.
            const qsizetype close = format.indexOf(u'"', i + 1);
            const qsizetype end = close < 0 ? format.size() : close;
            pieces.append({ {}, format.mid(i + 1, end - i - 1) });
            i = end;
        } else {
            pieces.append({ format[i], {} });
        }
    }
    return pieces;
}

QList<TPieces> Sections(const TPieces& pieces)
{
    // Starts with one empty section, so a format without semicolons gives one section, and "0;"
    // gives two, the second empty.
    QList<TPieces> sections(1);
    for (const TPiece& p : pieces) {
        if (p.IsChar(u';'))
            sections.append(TPieces());
        else
            sections.last().append(p);
    }
    return sections;
}

namespace {

// Blanks of any width (the no-break ones of some locales' group separators) as plain blanks.
QString PlainBlanks(QString text)
{
    for (QChar& c : text)
        if (c.isSpace())
            c = u' ';
    return text;
}

// The first character of a pattern that is neither a field letter nor a blank nor a quote.
QString SeparatorOf(const QString& pattern, const QString& otherwise)
{
    for (const QChar c : pattern)
        if (!c.isLetter() && !c.isSpace() && c != u'\'')
            return QString(c);
    return otherwise;
}

// A time pattern without its time zone (t), which Jet's long time does not show.
QString WithoutZone(const QString& pattern)
{
    QString out;
    bool quoted = false;
    for (const QChar c : pattern) {
        // Each single quote flips the quoted state, so a quoted t is kept, and simplified() merges
        // the blanks left where the zone was.
        quoted = quoted != (c == u'\'');
        if (quoted || c != u't')
            out += c;
    }
    return out.simplified();
}

TFormatTexts MakeTexts(const QLocale& current)
{
    const bool none = current.language() == QLocale::C;
    const bool french = none || current.language() == QLocale::French;
    TFormatTexts t;
    t.Locale = none ? QLocale(QLocale::French, QLocale::France) : current;
    t.Decimal = t.Locale.decimalPoint();
    t.Group = PlainBlanks(t.Locale.groupSeparator());
    t.ShortDate = ShortDateFormat(t.Locale);
    t.LongDate = t.Locale.dateFormat(QLocale::LongFormat);
    t.LongTime = WithoutZone(t.Locale.timeFormat(QLocale::LongFormat));
    t.DateSeparator = SeparatorOf(t.ShortDate, QStringLiteral("/"));
    t.TimeSeparator = SeparatorOf(t.Locale.timeFormat(QLocale::ShortFormat), QStringLiteral(":"));
    // For a locale that writes 1,00 €, this finds "1,00" and leaves "%1 €"; an amount that lacks
    // this form falls back to a bare "%1".
    const QString one = QStringLiteral("1") + t.Decimal + QStringLiteral("00");
    t.Currency = PlainBlanks(t.Locale.toCurrencyString(1.0, t.Locale.currencySymbol(), 2));
    t.Currency
        = t.Currency.contains(one) ? t.Currency.replace(one, QStringLiteral("%1")) : QStringLiteral("%1");
    if (french) {
        t.Yes = QStringLiteral("Oui"), t.No = QStringLiteral("Non");
        t.True = QStringLiteral("Vrai"), t.False = QStringLiteral("Faux");
        t.On = QStringLiteral("Actif"), t.Off = QStringLiteral("Inactif");
    } else {
        t.Yes = QStringLiteral("Yes"), t.No = QStringLiteral("No");
        t.True = QStringLiteral("True"), t.False = QStringLiteral("False");
        t.On = QStringLiteral("On"), t.Off = QStringLiteral("Off");
    }
    return t;
}

} // namespace

// Made again only when the default locale changes.
const TFormatTexts& FormatTexts()
{
    // Emplace replaces the cached object, so a caller shouldn't hold the returned reference across
    // a change of the default locale.
    thread_local std::optional<std::pair<QLocale, TFormatTexts>> texts;
    const QLocale current;
    if (!texts || texts->first != current)
        texts.emplace(current, MakeTexts(current));
    return texts->second;
}

} // namespace zdb::JetFormat
