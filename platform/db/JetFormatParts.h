#pragma once

// Private to FORMAT: the pieces of a format text, the texts of the language it writes in, and
// the writers of each kind of format.

#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>
#include <QTime>

namespace zdb::JetFormat {

// A character of the format, or a text shown as it is (quoted or after a backslash).
struct TPiece {
    QChar Char;
    QString Literal; // set: a literal
    bool IsChar(char16_t c) const { return Literal.isNull() && Char == c; }
};
using TPieces = QList<TPiece>;

TPieces Pieces(const QString& format);
// The sections between the semicolons.
QList<TPieces> Sections(const TPieces& pieces);

// What the interface language writes dates and numbers with; with none (the C locale), the
// engine's own French.
struct TFormatTexts {
    QLocale Locale;
    QString Decimal, Group, DateSeparator, TimeSeparator;
    QString ShortDate, LongDate, LongTime; // the locale's patterns, short dates with four-digit years
    QString Currency; // the locale's amount, %1 for its digits
    QString Yes, No, True, False, On, Off;
};
const TFormatTexts& FormatTexts();

// True when the pieces hold a date or time token (d, m, y, h, n, s, w, q, c, ttttt, AM/PM...).
bool IsDateFormat(const TPieces& pieces);
QString FormatDate(QDate date, QTime time, const TPieces& pieces, const TFormatTexts& texts);
// The general date (c): the short date and the long time, without a time at midnight and
// without a date on Jet's day 0.
QString GeneralDate(QDate date, QTime time, const TFormatTexts& texts);

// One section of a number format with the number it shows, without a sign.
QString FormatNumberSection(double magnitude, const TPieces& section, const TFormatTexts& texts);

} // namespace zdb::JetFormat
