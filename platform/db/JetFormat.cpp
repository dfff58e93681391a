/*
 * Formats a value the way Jet's FORMAT does, choosing a path from the value's kind and the format.
 * ValueOf first turns the QVariant into a TValue: a Null, a number, a date with its serial, or a
 * text, where a text that parses as a number keeps the text it was written in. Format handles some
 * named formats itself, expands the other named ones into patterns, and splits the pattern into
 * pieces. A pattern with a date field goes to FormatDate, one with text markers and no digit
 * placeholder goes to FormatText, and any other goes to FormatNumber. A value that a format does
 * not apply to comes back through Unformatted.
 */
#include "JetFormat.h"

#include "JetFormatParts.h"
#include "JetValues.h"

#include <QHash>
#include <cmath>
#include <tuple>

namespace zdb::JetFormat {

namespace {

// A value as FORMAT reads it: a date also has its serial number (days from Jet's day 0), a number
// given as a text keeps that text.
enum class TKind { Null, Number, Date, Text };

// Text stays null for numeric QVariant types, and Unformatted relies on that to give such numbers
// the general form, while a number given as text keeps its own text.
struct TValue {
    TKind Kind = TKind::Null;
    double Number = 0;
    QDate Day;
    QTime Time;
    QString Text;
};

TValue ValueOf(const QVariant& value)
{
    TValue v;
    if (value.isNull())
        return v;
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Double:
    case QMetaType::Bool:
        v.Kind = TKind::Number;
        v.Number = value.toDouble();
        return v;
    default:
        break;
    }
    v.Text = value.toString();
    if (const QDateTime d = JetValues::ParseDate(v.Text); d.isValid()) {
        v.Kind = TKind::Date;
        v.Day = d.date();
        v.Time = d.time();
        v.Number = JetValues::SerialOfSeconds(JetValues::DateSeconds(d));
        return v;
    }
    bool number = false;
    v.Number = v.Text.toDouble(&number);
    v.Kind = number && std::isfinite(v.Number) ? TKind::Number : TKind::Text;
    return v;
}

// A number read as the date of its serial; false outside the years Jet holds.
bool ReadAsDate(TValue& v)
{
    // The negated comparison also rejects NaN, which fails every comparison.
    if (!(std::fabs(v.Number) < 3e6))
        return false;
    const QString text = JetValues::SecondsDateText(JetValues::SecondsOfSerial(v.Number));
    return !text.isEmpty() && JetValues::ParseStoredDate(text, v.Day, v.Time);
}

QString GeneralNumber(double n, const TFormatTexts& texts)
{
    // Gives up to 15 significant digits and switches to exponent form for very large or very small
    // numbers, using the locale's decimal sign: 1e20 gives "1E+20".
    return QString::number(n, 'g', 15).replace(u'e', u'E').replace(u'.', texts.Decimal);
}

// What a format of another kind leaves as it is.
std::optional<QString> Unformatted(const TValue& v, const TFormatTexts& texts)
{
    switch (v.Kind) {
    case TKind::Null:
        return std::nullopt;
    case TKind::Number:
        // A null Text means the number came from a numeric QVariant and takes the general form;
        // otherwise the text is kept as written, so "1.50" stays "1.50".
        return v.Text.isNull() ? GeneralNumber(v.Number, texts) : v.Text;
    case TKind::Date:
        return GeneralDate(v.Day, v.Time, texts);
    case TKind::Text:
        return v.Text;
    }
    return std::nullopt;
}

QString Currency(double n, const TFormatTexts& texts)
{
    const QString digits = FormatNumberSection(std::fabs(n), Pieces(QStringLiteral("#,##0.00")), texts);
    // The sign goes before the whole currency text, and texts.Currency places the digits through
    // its %1: -1234.5 becomes "-" followed by Currency filled with "1,234.50" in the locale's
    // separators.
    return (n < 0 ? QStringLiteral("-") : QString()) + texts.Currency.arg(digits);
}

std::optional<QString> FormatNumber(
    const TValue& v, const QList<TPieces>& sections, const TFormatTexts& texts)
{
    // A Null uses the fourth section, formatted as 0, and has no result without one.
    if (v.Kind == TKind::Null)
        return sections.size() >= 4 ? std::optional(FormatNumberSection(0, sections[3], texts))
                                    : std::nullopt;
    if (v.Kind == TKind::Text)
        return v.Text;
    const double n = v.Number;
    // The negative section gets the magnitude and no minus sign, so "0;(0)" shows -5 as "(5)". An
    // absent or empty section falls back to the first section, which gets the minus prefix.
    if (n < 0 && sections.size() >= 2 && !sections[1].isEmpty())
        return FormatNumberSection(-n, sections[1], texts);
    if (n == 0 && sections.size() >= 3 && !sections[2].isEmpty())
        return FormatNumberSection(0, sections[2], texts);
    return (n < 0 ? QStringLiteral("-") : QString()) + FormatNumberSection(std::fabs(n), sections[0], texts);
}

// '@' shows a character or a blank, '&' a character or nothing, filled from the right unless '!'
// fills them from the left; the characters beyond them go with the first (or the last) of them.
QString FormatTextSection(QString text, const TPieces& section)
{
    // fromLeft and letterCase apply to the whole section, wherever '!', '<' or '>' stands in it.
    bool fromLeft = false;
    qsizetype n = 0; // placeholders
    QChar letterCase; // the last of '<' and '>' decides
    for (const TPiece& p : section) {
        if (p.IsChar(u'@') || p.IsChar(u'&'))
            ++n;
        fromLeft = fromLeft || p.IsChar(u'!');
        if (p.IsChar(u'<') || p.IsChar(u'>'))
            letterCase = p.Char;
    }
    if (letterCase == u'<')
        text = text.toLower();
    else if (letterCase == u'>')
        text = text.toUpper();
    // Negative when the placeholders outnumber the characters.
    const qsizetype extra = text.size() - n;
    QString out;
    qsizetype k = 0;
    for (const TPiece& p : section) {
        if (p.IsChar(u'@') || p.IsChar(u'&')) {
            const qsizetype at = fromLeft ? k : k + extra;
            // When there are more characters than placeholders, the first placeholder (the last
            // with '!') takes the surplus: "abcde" under "@@@" gives "abc","d","e", or
            // "a","b","cde" with '!'. When there are fewer, "ab" under "@@@" gives " ab", or "ab "
            // with '!'.
            if (extra > 0 && k == (fromLeft ? n - 1 : 0))
                out += fromLeft ? text.mid(k) : text.left(extra + 1);
            else if (at >= 0 && at < text.size())
                out += text[at];
            else if (p.Char == u'@')
                out += u' ';
            ++k;
        } else if (!p.Literal.isNull()) {
            out += p.Literal;
        } else if (!p.IsChar(u'!') && !p.IsChar(u'<') && !p.IsChar(u'>')) {
            out += p.Char;
        }
    }
    // A section without placeholders shows its literals followed by the whole text.
    return n == 0 ? out + text : out;
}

std::optional<QString> FormatText(const TValue& v, const QList<TPieces>& sections, const TFormatTexts& texts)
{
    const QString text = Unformatted(v, texts).value_or(QString());
    // An empty text, Null included, uses the second section when there is one. A Null with only
    // one section has no result.
    if (text.isEmpty() && sections.size() >= 2)
        return FormatTextSection(text, sections[1]);
    if (v.Kind == TKind::Null)
        return std::nullopt;
    return FormatTextSection(text, sections[0]);
}

bool IsTextFormat(const TPieces& pieces)
{
    bool text = false;
    for (const TPiece& p : pieces) {
        if (p.IsChar(u'0') || p.IsChar(u'#'))
            return false;
        // Any '0' or '#' makes the section numeric, even when it also has text markers.
        text = text || p.IsChar(u'@') || p.IsChar(u'&') || p.IsChar(u'<') || p.IsChar(u'>') || p.IsChar(u'!');
    }
    return text;
}

// The named formats that are patterns of the others.
const QHash<QString, QString>& NamedPatterns()
{
    static const QHash<QString, QString> patterns = {
        { "fixed", "0.00" },
        { "standard", "#,##0.00" },
        { "percent", "0.00%" },
        { "scientific", "0.00E+00" },
        { "general date", "c" },
        { "long date", "dddddd" },
        { "medium date", "dd-mmm-yy" },
        { "short date", "ddddd" },
        { "long time", "ttttt" },
        { "medium time", "hh:nn AMPM" },
        { "short time", "hh:nn" },
    };
    return patterns;
}

} // namespace

std::optional<QString> Format(const QVariant& value, const QString& format)
{
    const TFormatTexts& texts = FormatTexts();
    TValue v = ValueOf(value);
    const QString named = format.trimmed().toLower();
    const bool number = v.Kind == TKind::Number || v.Kind == TKind::Date;
    if (named.isEmpty())
        return Unformatted(v, texts);
    if (named == QLatin1String("general number"))
        return number ? GeneralNumber(v.Number, texts) : Unformatted(v, texts);
    if (named == QLatin1String("currency"))
        return number ? Currency(v.Number, texts) : Unformatted(v, texts);
    // Each pair's text is chosen by whether the number is nonzero. A date counts by its serial,
    // and a text comes back unformatted.
    for (const auto& [name, on, off] : { std::tuple { QLatin1String("yes/no"), &texts.Yes, &texts.No },
             { QLatin1String("true/false"), &texts.True, &texts.False },
             { QLatin1String("on/off"), &texts.On, &texts.Off } })
        if (named == name)
            return number ? *(v.Number != 0 ? on : off) : Unformatted(v, texts);

    // A name that is not in the table is used as the pattern itself, in the caller's case rather
    // than lowered.
    const TPieces pieces = Pieces(NamedPatterns().value(named, format));
    if (IsDateFormat(pieces)) {
        // A number shows as the date of its serial only within ReadAsDate's range. Otherwise, and
        // for text, the value comes back unformatted.
        if (v.Kind == TKind::Date || (v.Kind == TKind::Number && ReadAsDate(v)))
            return FormatDate(v.Day, v.Time, pieces, texts);
        return Unformatted(v, texts);
    }
    const QList<TPieces> sections = Sections(pieces);
    if (IsTextFormat(pieces))
        return FormatText(v, sections, texts);
    // A date reaching a number format is formatted as its serial, because FormatNumber reads only
    // Number.
    return FormatNumber(v, sections, texts);
}

} // namespace zdb::JetFormat
