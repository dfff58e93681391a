#include "JetFormatParts.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace zdb::JetFormat {

namespace {

// A number as its decimal digits, 0.Digits times 10 to the power Point, to the 15 significant
// digits that Jet shows of a double; Digits has no leading or trailing zero and is empty for 0.
struct TDecimal {
    QString Digits;
    int Point = 0;
};

TDecimal DecimalOf(double magnitude)
{
    TDecimal d;
    if (magnitude == 0)
        return d;
    const QString e = QString::number(magnitude, 'e', 14); // d.dddddddddddddde+XX
    const qsizetype at = e.indexOf(u'e');
    d.Digits = e.left(1) + e.mid(2, at - 2);
    d.Point = e.mid(at + 1).toInt() + 1;
    while (d.Digits.endsWith(u'0'))
        d.Digits.chop(1);
    return d;
}

// To `decimals` digits after the point, a half away from zero.
void Round(TDecimal& d, int decimals)
{
    const qsizetype keep = qsizetype(d.Point) + decimals;
    if (keep >= d.Digits.size())
        return;
    const bool up = keep >= 0 && d.Digits[keep] >= u'5';
    d.Digits.truncate(std::max<qsizetype>(keep, 0));
    if (up) {
        qsizetype k = d.Digits.size();
        while (k > 0 && d.Digits[k - 1] == u'9')
            --k;
        d.Digits.truncate(k);
        if (k == 0) {
            d.Digits = QStringLiteral("1");
            ++d.Point;
        } else {
            d.Digits[k - 1] = QChar(d.Digits[k - 1].unicode() + 1);
        }
    }
    while (d.Digits.endsWith(u'0'))
        d.Digits.chop(1);
    if (d.Digits.isEmpty())
        d.Point = 0;
}

QChar DigitAt(const TDecimal& d, qsizetype position)
{
    return position >= 0 && position < d.Digits.size() ? d.Digits[position] : QChar(u'0');
}

// What each piece of a section is.
enum class TRole { Literal, Integer, Fraction, ExponentDigit, Point, Marker, Percent, Exponent };

struct TLayout {
    std::vector<TRole> Roles;
    QList<QChar> Integer, Fraction, Exponent; // the placeholders of each part
    bool Point = false, Grouping = false;
    int Scale = 0; // the number is shown in thousands this many times
    int Percent = 0;
};

bool IsPlaceholder(const TPiece& p)
{
    return p.IsChar(u'0') || p.IsChar(u'#');
}

// A comma between the integer placeholders groups the thousands; one after the last of them (before
// the point or the end) shows the number in thousands.
TLayout LayoutOf(const TPieces& pieces)
{
    TLayout l;
    l.Roles.assign(size_t(pieces.size()), TRole::Literal);
    enum { Integer, Fraction, Exponent } part = Integer;
    int commas = 0;
    qsizetype lastPlaceholder = -1;
    for (qsizetype i = 0; i < pieces.size(); ++i)
        if (IsPlaceholder(pieces[i]))
            lastPlaceholder = i;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const TPiece& p = pieces[i];
        TRole& role = l.Roles[size_t(i)];
        if (IsPlaceholder(p)) {
            if (part == Integer && commas > 0)
                l.Grouping = true;
            commas = 0;
            role = part == Integer ? TRole::Integer
                : part == Fraction ? TRole::Fraction
                                   : TRole::ExponentDigit;
            (part == Integer ? l.Integer : part == Fraction ? l.Fraction : l.Exponent).append(p.Char);
        } else if (part == Integer && p.IsChar(u',')) {
            ++commas;
            role = TRole::Marker;
        } else if (part == Integer && p.IsChar(u'.')) {
            part = Fraction;
            l.Point = true;
            role = TRole::Point;
        } else if (part != Exponent && (p.IsChar(u'E') || p.IsChar(u'e')) && i + 1 < pieces.size()
            && (pieces[i + 1].IsChar(u'+') || pieces[i + 1].IsChar(u'-')) && lastPlaceholder > i + 1) {
            part = Exponent;
            role = TRole::Exponent;
            l.Roles[size_t(++i)] = TRole::Marker;
        } else if (p.IsChar(u'%')) {
            ++l.Percent;
            role = TRole::Percent;
        }
        if (part != Integer)
            l.Scale += std::exchange(commas, 0);
    }
    l.Scale += commas;
    return l;
}

// A whole number's digits over placeholders, left to right: the extra digits go before the first
// one, and a missing digit shows as 0 for '0' and as nothing for '#'.
QStringList Placed(const QString& digits, const QList<QChar>& placeholders)
{
    QStringList placed;
    const qsizetype n = placeholders.size(), missing = n - digits.size();
    for (qsizetype k = 0; k < n; ++k) {
        if (k < missing)
            placed << (placeholders[k] == u'0' ? QStringLiteral("0") : QString());
        else if (k == 0)
            placed << digits.left(digits.size() - n + 1);
        else
            placed << QString(digits[k - missing]);
    }
    return placed;
}

} // namespace

QString FormatNumberSection(double magnitude, const TPieces& section, const TFormatTexts& texts)
{
    const TLayout l = LayoutOf(section);
    const double value = magnitude * std::pow(100.0, l.Percent) / std::pow(1000.0, l.Scale);
    TDecimal d = DecimalOf(value);
    int exponent = 0;
    const bool scientific = !l.Exponent.isEmpty();
    const int wholeDigits = int(l.Integer.size());
    if (scientific && !d.Digits.isEmpty()) {
        exponent = d.Point - wholeDigits;
        d.Point = wholeDigits;
    }
    Round(d, int(l.Fraction.size()));
    if (scientific && !d.Digits.isEmpty() && d.Point > wholeDigits) { // 9.99 rounded up to 10.0
        exponent += d.Point - wholeDigits;
        d.Point = wholeDigits;
    }
    QString whole;
    for (int k = 0; k < d.Point; ++k)
        whole += DigitAt(d, k);
    const QStringList wholeTexts = Placed(whole, l.Integer);
    const QStringList exponentTexts = Placed(QString::number(std::abs(exponent)), l.Exponent);
    qsizetype wholeLeft = 0; // integer digits still to write, for the group separators
    for (const QString& t : wholeTexts)
        wholeLeft += t.size();

    // a '#' of the fraction shows no trailing zero: the digits up to the last one that is not 0
    qsizetype shown = 0;
    for (qsizetype k = 0; k < l.Fraction.size(); ++k)
        if (DigitAt(d, d.Point + k) != u'0')
            shown = k + 1;
    QString out;
    qsizetype integer = 0, fraction = 0, exponentDigit = 0;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const TPiece& p = section[i];
        switch (l.Roles[size_t(i)]) {
        case TRole::Literal:
            out += p.Literal.isNull() ? QString(p.Char) : p.Literal;
            break;
        case TRole::Marker:
            break;
        case TRole::Percent:
            out += u'%';
            break;
        case TRole::Integer:
            for (const QChar c : wholeTexts[integer++]) {
                out += c;
                if (l.Grouping && --wholeLeft > 0 && wholeLeft % 3 == 0)
                    out += texts.Group;
            }
            break;
        case TRole::Point:
            if (l.Integer.isEmpty())
                out += whole;
            out += texts.Decimal;
            break;
        case TRole::Fraction: {
            const qsizetype k = fraction++;
            if (p.Char == u'0' || k < shown)
                out += DigitAt(d, d.Point + k);
            break;
        }
        case TRole::Exponent:
            out += p.Char;
            if (exponent < 0 || section[i + 1].IsChar(u'+'))
                out += exponent < 0 ? u'-' : u'+';
            break;
        case TRole::ExponentDigit:
            out += exponentTexts[exponentDigit++];
            break;
        }
    }
    return out;
}

} // namespace zdb::JetFormat
