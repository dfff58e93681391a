#pragma once

#include <QDate>
#include <QString>
#include <QStringView>
#include <QTime>

// Quick readers and writers of the plain texts that values are typed and exported in: the
// locale's parser and formatter give the same results and stay the way for anything else.
namespace zdb::NumericTexts {

// A date in a format of day, month and year numbers with other characters between them
// ("dd/MM/yyyy", "M/d/yyyy"), then nothing, " HH:mm" or " HH:mm:ss". False for another
// format, or a text that does not follow it exactly, or an invalid date.
bool ParseDate(QStringView text, QStringView format, QDate& date, QTime& time);
// The date in such a format (years 1 to 9999); false for another format.
bool FormatDate(QDate date, QStringView format, QString& out);
// Appends " HH:mm:ss".
void AppendTime(QTime time, QString& out);
// An optional minus and at most 18 digits.
bool ParseInteger(QStringView text, qint64& value);
// An optional minus, digits, and the decimal point followed by digits.
bool ParseNumber(QStringView text, QChar decimalPoint, double& value);
// A finite number as the locale's 'g' format with 15 digits writes it in a locale of ASCII
// digits and '-' (minus zero as "0"); false when that form takes an exponent.
bool FormatNumber(double value, QChar decimalPoint, QString& out);

} // namespace zdb::NumericTexts
