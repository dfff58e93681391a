#pragma once

#include "JetTypes.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

struct sqlite3_stmt;
struct sqlite3_value;

namespace zdb::JetValues {

// Dates are stored as ISO 8601 text: "yyyy-MM-dd HH:mm:ss"; a time alone sits on 1899-12-30.
QString DateText(const QDateTime& value);
QDateTime ParseDate(const QString& text); // stored forms and ISO input; invalid when not a date
// The stored form alone, "yyyy-MM-dd HH:mm:ss" or "yyyy-MM-dd", read without a general parser.
bool ParseStoredDate(const QString& text, QDate& date, QTime& time);

// Dates as Jet reckons with them: seconds from 1899-12-30 00:00:00, its day 0. The stored
// form only; false for any other text.
bool DateSeconds(const QString& text, qint64& seconds);
qint64 DateSeconds(const QDateTime& value);
// The stored form of such a count; empty outside the years 100 to 9999 that Jet holds.
QString SecondsDateText(qint64 seconds);
// Jet's serial number of such a count: the days, and the time of day as a fraction that counts
// away from day 0, so that -1.25 is 1899-12-29 06:00 (as CDBL gives it, CDATE reads it).
double SerialOfSeconds(qint64 seconds);
qint64 SecondsOfSerial(double serial);

// Jet's day of the week, 1 (Sunday) to 7, and week of the year, the first holding January 1.
int Weekday(QDate date);
int WeekOfYear(QDate date);

// A #...# literal: m/d/yyyy (with an optional time and AM/PM), ISO dates, or a time alone.
QDateTime ParseDateLiteral(const QString& text);

// Binds a program value: true is -1, dates become ISO text. Returns SQLite's result code.
// Given `text` (one per index, kept while bound), SQLite reads bound text there, uncopied.
int Bind(sqlite3_stmt* stmt, int index, const QVariant& value, QByteArray* text = nullptr);

// Reads a column value: BIT as bool, DATETIME as QDateTime, currency with four decimals.
QVariant Read(sqlite3_stmt* stmt, int column, TValueKind kind);

// The stored value of a column (as Read gives it with the plain kind), into `out`: text reuses
// the room of the string `out` holds.
void ReadInto(sqlite3_stmt* stmt, int column, QVariant& out);

// The text of a value, converted by SQLite when it holds another type.
QString Text(sqlite3_value* value);

// A function argument as a program value (no declared type).
QVariant FromValue(sqlite3_value* value);

} // namespace zdb::JetValues
