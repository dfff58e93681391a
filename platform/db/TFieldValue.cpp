/*
 * Converts a field's value between three forms. The stored form kept in a row is text for strings
 * and dates, qlonglong for integer and boolean kinds, double for float and currency, and bytes for
 * blobs. The typed value is what callers receive, and the third form is text in the current
 * locale. FieldTypeOf maps a declared column type to a kind with its range and size. ToStorage and
 * TextToStorage check and convert incoming values, answering Ok, TooLong, OutOfRange or Invalid.
 * StorageToValue, StorageToText and StorageToDisplay convert the other way. Locale symbols and
 * date formats are cached per thread and rebuilt when the default locale changes.
 */
#include "TFieldValue.h"

#include "CurrencyText.h"

#include "JetValues.h"
#include "LocalTime.h"
#include "NumericTexts.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <limits>
#include <optional>

namespace zdb {

namespace {

// The bounds of a 32-bit integer, widened to qint64 so they compare directly with any parsed
// value. They serve INTEGER and auto-increment columns.
constexpr qint64 kLongMin = std::numeric_limits<qint32>::min();
constexpr qint64 kLongMax = std::numeric_limits<qint32>::max();

// Min and Max form an inclusive range. FromInteger and FromDouble consult them only for Integer
// and AutoInc, so other kinds carry 0..0.
struct TTypeName {
    TFieldKind Kind;
    qint64 Min;
    qint64 Max;
};

// Jet type names and their synonyms, upper case, without a size.
const QHash<QString, TTypeName>& TypeNames()
{
    // Built once, on the first call.
    static const QHash<QString, TTypeName> names = [] {
        QHash<QString, TTypeName> n;
        for (const char* s : { "VARCHAR", "CHAR", "TEXT", "NVARCHAR", "NCHAR", "STRING", "ALPHANUMERIC",
                 "CHARACTER", "VARYING" })
            n.insert(s, { TFieldKind::Text, 0, 0 });
        for (const char* s : { "MEMO", "LONGTEXT", "LONGCHAR", "NOTE", "NTEXT", "CLOB" })
            n.insert(s, { TFieldKind::Memo, 0, 0 });
        for (const char* s : { "INTEGER", "INT", "LONG", "INTEGER4" })
            n.insert(s, { TFieldKind::Integer, kLongMin, kLongMax });
        for (const char* s : { "SMALLINT", "SHORT", "INTEGER2" })
            n.insert(s, { TFieldKind::Integer, -32768, 32767 });
        // BYTE is unsigned: 0..255.
        for (const char* s : { "BYTE", "TINYINT", "INTEGER1" })
            n.insert(s, { TFieldKind::Integer, 0, 255 });
        // BIGINT spans the whole qint64 range, so its range check never fails.
        n.insert("BIGINT", { TFieldKind::Integer, std::numeric_limits<qint64>::min(),
                               std::numeric_limits<qint64>::max() });
        for (const char* s : { "COUNTER", "AUTOINCREMENT", "IDENTITY" })
            n.insert(s, { TFieldKind::AutoInc, kLongMin, kLongMax });
        for (const char* s : { "FLOAT", "DOUBLE", "REAL", "SINGLE", "FLOAT4", "FLOAT8", "NUMBER", "IEEEDOUBLE",
                 "IEEESINGLE" })
            n.insert(s, { TFieldKind::Float, 0, 0 });
        // These exact-number names all become Currency, which FromDouble rounds to four decimal
        // places.
        for (const char* s : { "CURRENCY", "MONEY", "DECIMAL", "NUMERIC", "DEC" })
            n.insert(s, { TFieldKind::Currency, 0, 0 });
        for (const char* s : { "DATETIME", "DATE", "TIME", "TIMESTAMP" })
            n.insert(s, { TFieldKind::DateTime, 0, 0 });
        for (const char* s : { "BIT", "YESNO", "LOGICAL", "LOGICAL1", "BOOLEAN" })
            n.insert(s, { TFieldKind::Boolean, 0, 0 });
        for (const char* s : { "BINARY", "VARBINARY", "LONGBINARY", "BLOB", "IMAGE", "OLEOBJECT", "GENERAL" })
            n.insert(s, { TFieldKind::Blob, 0, 0 });
        return n;
    }();
    return names;
}

// What values are written and read in, from the default locale: read again only when it
// changes, since a QLocale call per value is most of the time of an export or an import.
struct TLocaleTexts {
    // The locale these texts were built from; LocaleTexts compares it with the current default.
    QLocale Locale;
    QLocale Numbers; // numbers are written without group separators
    NumericTexts::TNumberSymbols Symbols;
    QString DateFormat; // the short format, with four-digit years
    NumericTexts::TDateFormat Dates;
};

TLocaleTexts MakeLocaleTexts(const QLocale& locale)
{
    TLocaleTexts texts { locale, locale, {}, ShortDateFormat(locale), {} };
    texts.Numbers.setNumberOptions(QLocale::OmitGroupSeparator);
    texts.Symbols.DecimalPoint = locale.decimalPoint();
    texts.Symbols.Minus = locale.negativeSign();
    const QString zero = locale.zeroDigit();
    // The zero digit is kept only when it is one UTF-16 unit; otherwise Zero is set to 0.
    texts.Symbols.Zero = zero.size() == 1 ? zero.front().unicode() : 0;
    QStringList months;
    for (int m = 1; m <= 12; ++m)
        months << locale.monthName(m, QLocale::ShortFormat);
    // The date reader and writer are built from the four-digit-year short format and the twelve
    // abbreviated month names.
    texts.Dates = NumericTexts::TDateFormat(texts.DateFormat, months);
    return texts;
}

const TLocaleTexts& LocaleTexts()
{
    // Each thread keeps its own cache, so no locking is needed. A fresh default QLocale is
    // compared on every call, and a change rebuilds the cache.
    thread_local std::optional<TLocaleTexts> texts;
    const QLocale current;
    if (!texts || texts->Locale != current)
        texts = MakeLocaleTexts(current);
    return *texts;
}

bool ParseNumber(const QString& text, double& value)
{
    const TLocaleTexts& texts = LocaleTexts();
    // The NumericTexts reader is tried first, then the locale's parser, then the C locale's.
    if (NumericTexts::ParseNumber(text, texts.Symbols, value))
        return true;
    bool ok = false;
    value = texts.Numbers.toDouble(text, &ok);
    if (!ok)
        value = QLocale::c().toDouble(text, &ok);
    // Rejects infinities and NaN even when a parser accepted them.
    return ok && std::isfinite(value);
}

bool ParseInteger(const QString& text, qint64& value)
{
    const TLocaleTexts& texts = LocaleTexts();
    if (NumericTexts::ParseInteger(text, texts.Symbols, value))
        return true;
    bool ok = false;
    value = texts.Numbers.toLongLong(text, &ok);
    if (!ok)
        value = QLocale::c().toLongLong(text, &ok);
    return ok;
}

// The stored form or the locale's short date, with its time, read without a general parser.
bool ParsePlainDate(const QString& text, const TLocaleTexts& texts, QDate& date, QTime& time)
{
    // The stored form is tried before the locale's short date.
    return JetValues::ParseStoredDate(text, date, time) || texts.Dates.Parse(text, date, time);
}

QDateTime ParseDateTime(const QString& text, const TLocaleTexts& texts)
{
    QDate storedDate;
    QTime storedTime;
    if (ParsePlainDate(text, texts, storedDate, storedTime))
        return LocalDateTime(storedDate, storedTime);
    QString iso = text;
    // A space at index 10, as in yyyy-MM-dd HH:mm, becomes T so the ISO parser accepts the text.
    if (iso.size() > 10 && iso[10] == ' ')
        iso[10] = 'T';
    QDateTime value = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (value.isValid())
        return value;
    const QDate isoDate = QDate::fromString(text, Qt::ISODate);
    // An ISO date without a time means midnight.
    if (isoDate.isValid())
        return QDateTime(isoDate, QTime(0, 0));
    // A valid texts.Dates has already tried the locale's format in ParsePlainDate. The slower
    // QLocale attempts below run only when it is not valid.
    if (texts.Dates.IsValid())
        return {};
    // Tries the short date with seconds, then with minutes, then with no time.
    for (const QString& time : { QStringLiteral(" HH:mm:ss"), QStringLiteral(" HH:mm"), QString() }) {
        value = texts.Locale.toDateTime(text, texts.DateFormat + time);
        if (value.isValid())
            return value;
    }
    return {};
}

bool ParseBoolean(const QString& text, bool& value)
{
    // "-1" counts as true, matching the stored form of true. Matching ignores case and surrounding
    // spaces.
    static const QStringList yes = { "-1", "1", "true", "vrai", "yes", "oui" };
    static const QStringList no = { "0", "false", "faux", "no", "non" };
    const QStringView t = QStringView(text).trimmed();
    if (yes.contains(t, Qt::CaseInsensitive))
        value = true;
    else if (no.contains(t, Qt::CaseInsensitive))
        value = false;
    else
        return false;
    return true;
}

TConversion FromInteger(const TFieldType& type, qint64 value, QVariant& stored)
{
    switch (type.Kind) {
    case TFieldKind::Integer:
    case TFieldKind::AutoInc:
        // Example: 256 into BYTE (0..255) gives OutOfRange.
        if (value < type.Min || value > type.Max)
            return TConversion::OutOfRange;
        stored = QVariant(qlonglong(value));
        return TConversion::Ok;
    case TFieldKind::Float:
        stored = QVariant(double(value));
        return TConversion::Ok;
    case TFieldKind::Currency:
        stored = QVariant(double(value));
        return TConversion::Ok;
    case TFieldKind::Boolean:
        // Any nonzero value is stored as -1, and zero as 0.
        stored = QVariant(qlonglong(value != 0 ? -1 : 0));
        return TConversion::Ok;
    default:
        return TConversion::Invalid;
    }
}

TConversion FromDouble(const TFieldType& type, double value, QVariant& stored)
{
    // Infinities and NaN are refused before the kind is looked at.
    if (!std::isfinite(value))
        return TConversion::Invalid;
    switch (type.Kind) {
    case TFieldKind::Integer:
    case TFieldKind::AutoInc: {
        // std::round rounds halves away from zero, and the range is checked after rounding: 255.4
        // fits BYTE, but 255.5 becomes 256 and does not.
        const double rounded = std::round(value);
        if (rounded < double(type.Min) || rounded > double(type.Max))
            return TConversion::OutOfRange;
        stored = QVariant(qlonglong(rounded));
        return TConversion::Ok;
    }
    case TFieldKind::Float:
        stored = QVariant(value);
        return TConversion::Ok;
    case TFieldKind::Currency:
        // Keeps four decimals: 1.23456 is stored as 1.2346.
        stored = QVariant(std::round(value * 10000.0) / 10000.0);
        return TConversion::Ok;
    case TFieldKind::Boolean:
        stored = QVariant(qlonglong(value != 0 ? -1 : 0));
        return TConversion::Ok;
    default:
        return TConversion::Invalid;
    }
}

} // namespace

TFieldType FieldTypeOf(const QString& declaredType, int size, bool autoIncrement)
{
    // Matches a trailing parenthesised size with its leading spaces. For "DECIMAL(10, 2)", the
    // part before the comma gives declaredSize 10 and the name becomes "DECIMAL".
    static const QRegularExpression sizePart(QStringLiteral("\\s*\\(([^)]*)\\)\\s*$"));
    QString name = declaredType.trimmed().toUpper();
    int declaredSize = 0;
    const auto match = sizePart.match(name);
    if (match.hasMatch()) {
        declaredSize = match.captured(1).section(',', 0, 0).trimmed().toInt();
        name.truncate(match.capturedStart());
    }
    // Only the first word is kept: "CHARACTER VARYING" is looked up as "CHARACTER" and becomes
    // Text.
    name = name.section(' ', 0, 0);
    TFieldType type;
    const auto it = TypeNames().constFind(name);
    if (it != TypeNames().constEnd()) {
        type.Kind = it->Kind;
        type.Min = it->Min;
        type.Max = it->Max;
    } else if (name.isEmpty())
        type.Kind = TFieldKind::Text;
    else
        type.Kind = TFieldKind::Memo; // a type we do not know holds any text
    // The auto-increment flag overrides any declared kind and sets the 32-bit range.
    if (autoIncrement) {
        type.Kind = TFieldKind::AutoInc;
        type.Min = kLongMin;
        type.Max = kLongMax;
    }
    // Only Text gets a size, and a positive size argument wins over the declared one.
    // "VARCHAR(50)" with size 0 gives 50; other kinds keep the default Size.
    if (type.Kind == TFieldKind::Text)
        type.Size = size > 0 ? size : declaredSize;
    return type;
}

// Guesses a type from a stored value. Integers get the full 64-bit range, doubles become Float and
// byte arrays Blob; anything else, null included, becomes Memo.
TFieldType FieldTypeOfValue(const QVariant& stored)
{
    TFieldType type;
    switch (stored.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        type.Kind = TFieldKind::Integer;
        type.Min = std::numeric_limits<qint64>::min();
        type.Max = std::numeric_limits<qint64>::max();
        break;
    case QMetaType::Double:
        type.Kind = TFieldKind::Float;
        break;
    case QMetaType::QByteArray:
        type.Kind = TFieldKind::Blob;
        break;
    default:
        type.Kind = TFieldKind::Memo;
    }
    return type;
}

bool IsNumericKind(TFieldKind kind)
{
    return kind == TFieldKind::Integer || kind == TFieldKind::AutoInc || kind == TFieldKind::Float
        || kind == TFieldKind::Currency;
}

namespace {

// The stored text of a date and time of years 1 to 9999.
bool StoredDateText(QDate date, QTime time, QString& text)
{
    // Writes the date as yyyy-MM-dd, and AppendTime adds the time. If Format fails, the caller
    // falls back to another path.
    static const NumericTexts::TDateFormat stored(u"yyyy-MM-dd", {});
    text.reserve(19); // one allocation for the date and its time
    if (!stored.Format(date, text))
        return false;
    NumericTexts::AppendTime(time, text);
    return true;
}

} // namespace

QString DateTimeToStorage(const QDateTime& value)
{
    QString text;
    // Invalid or unformattable values fall back to QDateTime::toString, which gives an empty
    // string for an invalid value.
    if (!value.isValid() || !StoredDateText(value.date(), value.time(), text))
        return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return text;
}

QDateTime StorageToDateTime(const QVariant& stored)
{
    if (!stored.isValid()) // null is stored as an invalid variant
        return {};
    if (stored.typeId() == QMetaType::QDateTime)
        return stored.toDateTime();
    return ParseDateTime(stored.toString(), LocaleTexts());
}

QString ShortDateFormat(const QLocale& locale)
{
    QString format = locale.dateFormat(QLocale::ShortFormat);
    // A two-digit year is widened: "dd/MM/yy" becomes "dd/MM/yyyy". A format that already has yyyy
    // is unchanged.
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return format;
}

QDateTime TextToDateTime(const QString& text, const QLocale& locale)
{
    const TLocaleTexts& current = LocaleTexts();
    // The cache is reused only for the current default locale. Any other locale builds its texts
    // afresh on every call, without caching them.
    if (locale == current.Locale)
        return ParseDateTime(text.trimmed(), current);
    return ParseDateTime(text.trimmed(), MakeLocaleTexts(locale));
}

TConversion ToStorage(const TFieldType& type, const QVariant& value, QVariant& stored)
{
    // Null becomes null storage for any kind with Ok; Required is not checked here.
    if (!value.isValid() || value.isNull()) {
        stored = QVariant();
        return TConversion::Ok;
    }
    switch (value.typeId()) {
    case QMetaType::QString:
        return TextToStorage(type, value.toString(), stored);
    case QMetaType::Bool:
        // A bool goes into text columns as the Boolean text and into numeric kinds as -1 or 0. So
        // true into BYTE gives OutOfRange.
        if (type.Kind == TFieldKind::Text || type.Kind == TFieldKind::Memo)
            return TextToStorage(type, StorageToText(TFieldKind::Boolean, qlonglong(value.toBool() ? -1 : 0)), stored);
        return FromInteger(type, value.toBool() ? -1 : 0, stored);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::UChar:
        // QString::number writes integers without locale formatting; TooLong still applies to the
        // result.
        if (type.Kind == TFieldKind::Text || type.Kind == TFieldKind::Memo)
            return TextToStorage(type, QString::number(value.toLongLong()), stored);
        return FromInteger(type, value.toLongLong(), stored);
    case QMetaType::Double:
    case QMetaType::Float:
        if (type.Kind == TFieldKind::Text || type.Kind == TFieldKind::Memo)
            return TextToStorage(type, StorageToText(TFieldKind::Float, value.toDouble()), stored);
        return FromDouble(type, value.toDouble(), stored);
    case QMetaType::QDate:
    case QMetaType::QDateTime: {
        // A plain QDate becomes midnight.
        const QDateTime dt = value.typeId() == QMetaType::QDate ? QDateTime(value.toDate(), QTime(0, 0))
                                                                : value.toDateTime();
        if (!dt.isValid())
            return TConversion::Invalid;
        if (type.Kind == TFieldKind::DateTime) {
            stored = DateTimeToStorage(dt);
            return TConversion::Ok;
        }
        if (type.Kind == TFieldKind::Text || type.Kind == TFieldKind::Memo)
            return TextToStorage(type, StorageToText(TFieldKind::DateTime, DateTimeToStorage(dt)), stored);
        return TConversion::Invalid;
    }
    case QMetaType::QByteArray:
        if (type.Kind == TFieldKind::Blob) {
            stored = value.toByteArray();
            return TConversion::Ok;
        }
        // A byte array headed for any kind other than Blob is decoded as UTF-8 and parsed as text.
        return TextToStorage(type, QString::fromUtf8(value.toByteArray()), stored);
    default:
        // Other types are accepted only if Qt can turn them into a string.
        if (value.canConvert<QString>())
            return TextToStorage(type, value.toString(), stored);
        return TConversion::Invalid;
    }
}

TConversion TextToStorage(const TFieldType& type, const QString& text, QVariant& stored)
{
    if (type.Kind == TFieldKind::Text || type.Kind == TFieldKind::Memo) {
        // Size counts UTF-16 units, and 0 means no limit. Text is kept untrimmed, so empty text is
        // stored as an empty string, not as null.
        if (type.Size > 0 && text.size() > type.Size)
            return TConversion::TooLong;
        stored = text;
        return TConversion::Ok;
    }
    if (type.Kind == TFieldKind::Blob) {
        stored = text.toLatin1();
        return TConversion::Ok;
    }
    // For the remaining kinds, blank text after trimming means null.
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        stored = QVariant();
        return TConversion::Ok;
    }
    switch (type.Kind) {
    case TFieldKind::Integer:
    case TFieldKind::AutoInc: {
        qint64 i = 0;
        if (ParseInteger(t, i))
            return FromInteger(type, i, stored);
        double d = 0;
        // A whole-valued number that ParseInteger refused, such as 3.0, goes through FromDouble;
        // 2.5 is Invalid.
        if (ParseNumber(t, d) && d == std::floor(d))
            return FromDouble(type, d, stored);
        return TConversion::Invalid;
    }
    case TFieldKind::Float:
    case TFieldKind::Currency: {
        double d = 0;
        if (!ParseNumber(t, d))
            return TConversion::Invalid;
        return FromDouble(type, d, stored);
    }
    case TFieldKind::DateTime: {
        // on a day without a change of offset, the local time is stored as it was read
        const TLocaleTexts& texts = LocaleTexts();
        QDate date;
        QTime time;
        // The fast path stores the parsed date directly when its day has no offset change
        // (SteadyLocalDay) and its year fits the stored format. Everything else goes through a
        // QDateTime.
        if (QString text;
            ParsePlainDate(t, texts, date, time) && SteadyLocalDay(date) && StoredDateText(date, time, text)) {
            stored = text;
            return TConversion::Ok;
        }
        const QDateTime dt = ParseDateTime(t, texts);
        if (!dt.isValid())
            return TConversion::Invalid;
        stored = DateTimeToStorage(dt);
        return TConversion::Ok;
    }
    case TFieldKind::Boolean: {
        bool b = false;
        if (!ParseBoolean(t, b))
            return TConversion::Invalid;
        stored = QVariant(qlonglong(b ? -1 : 0));
        return TConversion::Ok;
    }
    default:
        return TConversion::Invalid;
    }
}

namespace {

// Numbers as SQLite hands them, read without the variant's general conversion.
qint64 StoredInteger(const QVariant& stored)
{
    // A LongLong is read straight from the variant; any other type goes through toLongLong.
    return stored.typeId() == QMetaType::LongLong ? *static_cast<const qlonglong*>(stored.constData())
                                                  : stored.toLongLong();
}

double StoredDouble(const QVariant& stored)
{
    switch (stored.typeId()) {
    case QMetaType::Double: return *static_cast<const double*>(stored.constData());
    case QMetaType::LongLong: return double(*static_cast<const qlonglong*>(stored.constData()));
    default: return stored.toDouble();
    }
}

} // namespace

QVariant StorageToValue(TFieldKind kind, const QVariant& stored)
{
    // Null stays null. Values already of the right type are returned as they are. Boolean is true
    // for any nonzero value, and date text that cannot be parsed gives null.
    if (!stored.isValid())
        return QVariant();
    switch (kind) {
    case TFieldKind::Integer:
    case TFieldKind::AutoInc:
        return stored.typeId() == QMetaType::LongLong ? stored : QVariant(StoredInteger(stored));
    case TFieldKind::Float:
    case TFieldKind::Currency:
        return stored.typeId() == QMetaType::Double ? stored : QVariant(StoredDouble(stored));
    case TFieldKind::Boolean:
        return QVariant(StoredInteger(stored) != 0);
    case TFieldKind::DateTime: {
        const QDateTime dt = StorageToDateTime(stored);
        return dt.isValid() ? QVariant(dt) : QVariant();
    }
    case TFieldKind::Blob:
        return stored.typeId() == QMetaType::QByteArray ? stored : QVariant(stored.toByteArray());
    default:
        return stored.typeId() == QMetaType::QString ? stored : QVariant(stored.toString());
    }
}

QString StorageToText(TFieldKind kind, const QVariant& stored)
{
    if (!stored.isValid())
        return QString();
    switch (kind) {
    case TFieldKind::Integer:
    case TFieldKind::AutoInc:
        return QString::number(StoredInteger(stored));
    case TFieldKind::Float:
    case TFieldKind::Currency: {
        const TLocaleTexts& texts = LocaleTexts();
        const double value = StoredDouble(stored);
        QString text;
        // The NumericTexts formatter is tried first. Otherwise the locale formats the number with
        // 15 significant digits and no group separators.
        if (NumericTexts::FormatNumber(value, texts.Symbols, text))
            return text;
        return texts.Numbers.toString(value, 'g', 15);
    }
    case TFieldKind::Boolean:
        // The text is "True" or "False" in every locale.
        return StoredInteger(stored) != 0 ? QStringLiteral("True") : QStringLiteral("False");
    case TFieldKind::DateTime: {
        QDate date;
        QTime time;
        // Stored date text is read without building a QDateTime. Other forms go through
        // StorageToDateTime, and a value that cannot be read is shown raw.
        if (!JetValues::ParseStoredDate(stored.toString(), date, time)) {
            const QDateTime dt = StorageToDateTime(stored);
            if (!dt.isValid())
                return stored.toString();
            date = dt.date();
            time = dt.time();
        }
        const TLocaleTexts& texts = LocaleTexts();
        QString text;
        text.reserve(32); // one allocation for the date and its time
        if (!texts.Dates.Format(date, text))
            text = texts.Locale.toString(date, texts.DateFormat);
        // Midnight shows the date alone.
        if (time == QTime(0, 0))
            return text;
        NumericTexts::AppendTime(time, text);
        return text;
    }
    case TFieldKind::Blob:
        // Each byte is read as one Latin-1 character, matching how TextToStorage encodes text for
        // a blob.
        return QString::fromLatin1(stored.toByteArray());
    default:
        return stored.toString();
    }
}

QString StorageToDisplay(TFieldKind kind, const QVariant& stored, const QString* currencySymbol)
{
    if (!stored.isValid())
        return QString();
    // The symbol matters only for numeric kinds; other kinds ignore it. A blob shows the fixed
    // text "(BLOB)".
    if (currencySymbol && IsNumericKind(kind))
        return CurrencyText(StoredDouble(stored), *currencySymbol);
    if (kind == TFieldKind::Blob)
        return QStringLiteral("(BLOB)");
    return StorageToText(kind, stored);
}

} // namespace zdb
