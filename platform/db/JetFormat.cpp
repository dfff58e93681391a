#include "JetFormat.h"

#include "JetValues.h"

#include <QRegularExpression>
#include <cmath>

namespace zdb::JetFormat {

namespace {

QString FormatDate(const QDateTime& d, const QString& f)
{
    static const char* const months[] = {"janvier", "février", "mars", "avril", "mai", "juin", "juillet",
                                         "août", "septembre", "octobre", "novembre", "décembre"};
    static const char* const days[] = {"lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi", "dimanche"};
    QString out;
    bool lastWasHour = false;
    for (qsizetype i = 0; i < f.size();) {
        const QChar c = f[i].toLower();
        qsizetype run = 1;
        while (i + run < f.size() && f[i + run].toLower() == c)
            ++run;
        const auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QChar(u'0')); };
        if (c == u'\\' && i + 1 < f.size()) {
            out += f[i + 1];
            i += 2;
            continue;
        }
        if (c == u'"') {
            const qsizetype close = f.indexOf(u'"', i + 1);
            out += f.mid(i + 1, close < 0 ? -1 : close - i - 1);
            i = close < 0 ? f.size() : close + 1;
            continue;
        }
        if (f.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0) {
            out += d.time().hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            i += 5;
            continue;
        }
        bool hour = false;
        if (c == u'y') {
            out += run >= 3 ? QString::number(d.date().year()) : two(d.date().year() % 100);
        } else if (c == u'm' && lastWasHour && run <= 2) {
            out += run == 2 ? two(d.time().minute()) : QString::number(d.time().minute());
        } else if (c == u'm') {
            const int m = d.date().month();
            out += run == 1 ? QString::number(m)
                 : run == 2 ? two(m)
                 : run == 3 ? QString::fromUtf8(months[m - 1]).left(3) + u'.'
                            : QString::fromUtf8(months[m - 1]);
        } else if (c == u'd') {
            const int day = d.date().day();
            const QString name = QString::fromUtf8(days[d.date().dayOfWeek() - 1]);
            out += run == 1 ? QString::number(day) : run == 2 ? two(day) : run == 3 ? name.left(3) + u'.' : name;
        } else if (c == u'h') {
            out += run >= 2 ? two(d.time().hour()) : QString::number(d.time().hour());
            hour = true;
        } else if (c == u'n') {
            out += run >= 2 ? two(d.time().minute()) : QString::number(d.time().minute());
        } else if (c == u's') {
            out += run >= 2 ? two(d.time().second()) : QString::number(d.time().second());
        } else {
            out += f.mid(i, run);
            i += run;
            if (c.isLetterOrNumber())
                lastWasHour = false;
            continue;
        }
        lastWasHour = hour;
        i += run;
    }
    return out;
}

QString FormatNumber(double value, const QString& f)
{
    const qsizetype first = f.indexOf(QRegularExpression(QStringLiteral("[0#.,]")));
    if (first < 0)
        return f;
    qsizetype last = first;
    while (last + 1 < f.size() && QStringLiteral("0#.,").contains(f[last + 1]))
        ++last;
    const QString pattern = f.mid(first, last - first + 1);
    QString suffix = f.mid(last + 1);
    const QString prefix = f.left(first);
    if (suffix.contains(u'%'))
        value *= 100;
    const qsizetype dot = pattern.indexOf(u'.');
    const QString intPart = dot < 0 ? pattern : pattern.left(dot);
    const QString decPart = dot < 0 ? QString() : pattern.mid(dot + 1);
    const int decimals = int(decPart.count(u'0') + decPart.count(u'#'));
    const int minDecimals = int(decPart.count(u'0'));
    const int minInt = int(intPart.count(u'0'));
    const bool grouping = intPart.contains(u',');

    QString digits = QString::number(std::fabs(value), 'f', decimals);
    QString whole = digits.section(u'.', 0, 0);
    QString frac = digits.section(u'.', 1);
    while (frac.size() > minDecimals && frac.endsWith(u'0'))
        frac.chop(1);
    if (whole == QLatin1String("0") && minInt == 0)
        whole.clear();
    while (whole.size() < minInt)
        whole.prepend(u'0');
    if (grouping)
        for (qsizetype k = whole.size() - 3; k > 0; k -= 3)
            whole.insert(k, u' ');
    QString number = whole;
    if (!frac.isEmpty())
        number += u',' + frac;
    const bool negative = value < 0 && (number.count(u'0') + number.count(u' ') + number.count(u',')) != number.size();
    return (negative ? QStringLiteral("-") : QString()) + prefix + number + suffix;
}

} // namespace

QString Format(const QVariant& value, const QString& format)
{
    const QString f = format.trimmed();
    const QString named = f.toLower();
    QDateTime date = value.typeId() == QMetaType::QString ? JetValues::ParseDate(value.toString()) : QDateTime();
    bool isNumber = false;
    const double number = value.toDouble(&isNumber);

    if (f.isEmpty())
        return value.toString();
    if (named == "yes/no" || named == "true/false" || named == "on/off") {
        const bool on = number != 0;
        if (named == "yes/no")
            return on ? QStringLiteral("Oui") : QStringLiteral("Non");
        if (named == "true/false")
            return on ? QStringLiteral("Vrai") : QStringLiteral("Faux");
        return on ? QStringLiteral("Actif") : QStringLiteral("Inactif");
    }
    if (date.isValid()) {
        if (named == "short date")
            return FormatDate(date, "dd/mm/yyyy");
        if (named == "medium date")
            return FormatDate(date, "dd-mmm-yy");
        if (named == "long date")
            return FormatDate(date, "dddd d mmmm yyyy");
        if (named == "short time")
            return FormatDate(date, "hh:nn");
        if (named == "medium time")
            return FormatDate(date, "hh:nn AM/PM");
        if (named == "long time")
            return FormatDate(date, "hh:nn:ss");
        if (named == "general date")
            return FormatDate(date, date.time() == QTime(0, 0) ? "dd/mm/yyyy" : "dd/mm/yyyy hh:nn:ss");
        return FormatDate(date, f);
    }
    if (!isNumber)
        return value.toString();
    if (named == "general number")
        return QString::number(number, 'g', 15).replace(u'.', u',');
    if (named == "fixed")
        return FormatNumber(number, "0.00");
    if (named == "standard")
        return FormatNumber(number, "#,##0.00");
    if (named == "percent")
        return FormatNumber(number, "0.00%");
    if (named == "currency")
        return FormatNumber(number, "#,##0.00 €");
    if (named == "scientific")
        return QString::number(number, 'E', 2).replace(u'.', u',');
    return FormatNumber(number, f);
}

} // namespace zdb::JetFormat
