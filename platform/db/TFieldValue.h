#pragma once

#include <QString>
#include <QVariant>

class QLocale;

namespace zdb {

// What a field holds, as the engine reports its column's declared type.
enum class TFieldKind { Text, Memo, Integer, AutoInc, Float, Currency, DateTime, Boolean, Blob };

struct TFieldType {
    TFieldKind Kind = TFieldKind::Text;
    int Size = 0;    // Text: at most this many characters; 0: no limit
    qint64 Min = 0;  // Integer, AutoInc: range
    qint64 Max = 0;
};

// The type of a column declared in Jet SQL ("VARCHAR(50)", "COUNTER", "BIT", "Currency"...).
TFieldType FieldTypeOf(const QString& declaredType, int size, bool autoIncrement);
// The type of a computed column, from a value it holds (null: text).
TFieldType FieldTypeOfValue(const QVariant& stored);

bool IsNumericKind(TFieldKind kind);

// Values are stored as the engine keeps them: integers, doubles (currency rounded to four
// decimals), ISO 8601 text for dates, -1 and 0 for booleans, text, bytes.
enum class TConversion { Ok, Invalid, TooLong, OutOfRange };

TConversion ToStorage(const TFieldType& type, const QVariant& value, QVariant& stored);
TConversion TextToStorage(const TFieldType& type, const QString& text, QVariant& stored);

QVariant StorageToValue(TFieldKind kind, const QVariant& stored); // bool, QDateTime, qlonglong...
QString StorageToText(TFieldKind kind, const QVariant& stored);   // the text a user types back
// As a user reads it: with `currencySymbol`, a number as an amount of money (CurrencyText).
QString StorageToDisplay(TFieldKind kind, const QVariant& stored, const QString* currencySymbol = nullptr);

QString DateTimeToStorage(const QDateTime& value);
QDateTime StorageToDateTime(const QVariant& stored);
// The locale's short date format, with four-digit years.
QString ShortDateFormat(const QLocale& locale);
// A date and time as a user types it in `locale`: its short date format with a two- or
// four-digit year (NumericTexts::TDateFormat), the stored form or ISO 8601; invalid for a text
// that is none of these.
QDateTime TextToDateTime(const QString& text, const QLocale& locale);

} // namespace zdb
