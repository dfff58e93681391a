/*
 * Converts between program values (QVariant, Qt dates) and what SQLite stores and binds, with
 * dates kept as "yyyy-MM-dd HH:mm:ss" text. Dates go through three equivalent forms: that text, a
 * count of seconds from day 0, and Jet's serial number. Parsing and formatting pass through the
 * seconds count, so ParseStoredDate and SecondsDateText are inverse within the years 100 to 9999.
 * Bind turns a variant into a bound parameter, reusing a caller's buffer for text when given one.
 * Read, ReadInto and FromValue go the other way, and ReadInto writes into the string or number the
 * variant already holds so that reading many rows need not allocate.
 */
#include "JetValues.h"

#include "LocalTime.h"

#include <QRegularExpression>
#include <QStringEncoder>
#include <climits>
#include <cmath>
#include <cstring>
#include <sqlite3.h>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace zdb::JetValues {

namespace {

// Day 0 of the seconds count and of serial numbers; a time bound without a date is placed on this
// day.
const QDate ZeroDate(1899, 12, 30);

qint64 Seconds(QDate date, QTime time)
{
    // Whole days from day 0 times 86400 plus the seconds of the day, dropping milliseconds:
    // 1900-01-01 12:00 gives 2 * 86400 + 43200 = 216000, and 1899-12-29 06:00 gives -86400 + 21600
    // = -64800.
    return (date.toJulianDay() - ZeroDate.toJulianDay()) * 86400 + time.msecsSinceStartOfDay() / 1000;
}

} // namespace

QString DateText(const QDateTime& value)
{
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

namespace {

// The value of `count` ASCII digits from `from`, or -1 at the first non-digit; the caller keeps
// the range inside the text, and four digits at most cannot overflow.
int Digits(const QString& text, int from, int count)
{
    int value = 0;
    for (int i = from; i < from + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

bool ParseStoredDate(const QString& text, QDate& date, QTime& time)
{
    // Both lengths are checked before any index is read, so positions 4 and 7 always exist.
    if ((text.size() != 19 && text.size() != 10) || text[4] != '-' || text[7] != '-')
        return false;
    const int year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
    if (year < 1 || !QDate::isValid(year, month, day)) // no digit gives -1
        return false;
    // The Julian day of a Gregorian date, as QDate counts it, without its general calendar code.
    const int a = (14 - month) / 12, y = year + 4800 - a, m = month + 12 * a - 3;
    // January and February count as months 10 and 11 of the year before, so a leap day falls at
    // the end of the reckoned year; 2000-03-01 gives a = 0, y = 6800, m = 0 and Julian day
    // 2451605.
    date = QDate::fromJulianDay(day + (153 * m + 2) / 5 + 365 * qint64(y) + y / 4 - y / 100 + y / 400 - 32045);
    int hour = 0, minute = 0, second = 0;
    // The ten-character form has no time and is read as midnight.
    if (text.size() == 19) {
        if (text[10] != ' ' || text[13] != ':' || text[16] != ':')
            return false;
        hour = Digits(text, 11, 2);
        minute = Digits(text, 14, 2);
        second = Digits(text, 17, 2);
        if (!QTime::isValid(hour, minute, second))
            return false;
    }
    time = QTime::fromMSecsSinceStartOfDay(((hour * 60 + minute) * 60 + second) * 1000);
    return true;
}

bool DateSeconds(const QString& text, qint64& seconds)
{
    QDate date;
    QTime time;
    if (!ParseStoredDate(text, date, time))
        return false;
    seconds = Seconds(date, time);
    return true;
}

qint64 DateSeconds(const QDateTime& value) { return Seconds(value.date(), value.time()); }

// The seconds count back to stored text, e.g. -64800 gives "1899-12-29 06:00:00".
QString SecondsDateText(qint64 seconds)
{
    // Floor division, so the remainder is always 0 to 86399: -64800 gives days -1 and rest 21600,
    // while plain division would give day 0 and a negative rest.
    const qint64 days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    const int rest = int(seconds - days * 86400);
    if (days < -657434 || days > 2958465) // 100-01-01 and 9999-12-31
        return {};
    const QDate date = ZeroDate.addDays(days);
    // `rest` is in 0..86399, so every time field has two digits, and the range check above keeps
    // the year within four.
    return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", date.year(), date.month(), date.day(), rest / 3600,
                             rest / 60 % 60, rest % 60);
}

double SerialOfSeconds(qint64 seconds)
{
    // Same floor division as SecondsDateText, so `time` is a fraction in [0, 1).
    const qint64 days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    const double time = double(seconds - days * 86400) / 86400;
    // Before day 0 the fraction is subtracted so the number moves away from 0: -64800 gives days
    // -1 and time 0.25, hence -1.25; 216000 gives 2.5.
    return days < 0 ? double(days) - time : double(days) + time;
}

qint64 SecondsOfSerial(double serial)
{
    const double days = std::trunc(serial);
    // The inverse of SerialOfSeconds: truncation keeps the day, and the fraction is taken as
    // positive whatever the sign. Thus -1.25 gives -86400 + 21600 = -64800, and the fraction is
    // rounded to the nearest second.
    return qint64(days) * 86400 + std::llround(std::fabs(serial - days) * 86400);
}

QDateTime ParseDate(const QString& text)
{
    QDate storedDate;
    QTime storedTime;
    // The stored form takes a fast path with no trimming; stored text padded with blanks falls to
    // the format loop below.
    if (ParseStoredDate(text, storedDate, storedTime))
        return LocalDateTime(storedDate, storedTime);
    const QString t = text.trimmed();
    static const char* const formats[] = {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm:ss.zzz",
                                          "yyyy-MM-ddTHH:mm:ss.zzz", "yyyy-MM-dd HH:mm", "yyyy-MM-ddTHH:mm",
                                          "yyyy-MM-dd"};
    // The first format that yields a valid result wins; an invalid QDateTime is returned when none
    // does.
    for (const char* f : formats) {
        const QDateTime d = QDateTime::fromString(t, QLatin1String(f));
        if (d.isValid())
            return d;
    }
    return {};
}

// Qt counts Monday 1 to Sunday 7; % 7 + 1 moves Sunday to 1 and Saturday to 7.
int Weekday(QDate date) { return date.dayOfWeek() % 7 + 1; }

// Weeks start on Sunday and week 1 holds January 1: when January 1 is a Saturday (7), it is in
// week (1 + 5) / 7 + 1 = 1, and Sunday January 2 is in week (2 + 5) / 7 + 1 = 2.
int WeekOfYear(QDate date) { return (date.dayOfYear() + Weekday(QDate(date.year(), 1, 1)) - 2) / 7 + 1; }

QDateTime ParseDateLiteral(const QString& text)
{
    const QDateTime iso = ParseDate(text);
    if (iso.isValid())
        return iso;
    // Date and time parts are both optional, so the pattern also matches an empty text, which the
    // check below rejects.
    static const QRegularExpression re(
        QStringLiteral(R"(^(?:(\d{1,2})/(\d{1,2})/(\d{2,4}))?\s*(?:(\d{1,2}):(\d{2})(?::(\d{2}))?\s*([AaPp][Mm])?)?$)"));
    const auto m = re.match(text.trimmed());
    if (!m.hasMatch() || text.trimmed().isEmpty())
        return {};
    // A time alone lies on day 0.
    QDate date = ZeroDate;
    if (!m.captured(1).isEmpty()) {
        int year = m.captured(3).toInt();
        // Only one- or two-digit years are expanded: 29 becomes 2029 and 30 becomes 1930; three or
        // four digits are taken as written.
        if (m.captured(3).size() <= 2)
            year += year < 30 ? 2000 : 1900;
        date = QDate(year, m.captured(1).toInt(), m.captured(2).toInt());
    }
    QTime time(0, 0);
    if (!m.captured(4).isEmpty()) {
        int hour = m.captured(4).toInt();
        const QString ampm = m.captured(7).toUpper();
        // 12 PM stays 12 and 12 AM becomes 0; an hour already past 12 is left as it is, and hours
        // beyond 23 make the time invalid.
        if (ampm == QLatin1String("PM") && hour < 12)
            hour += 12;
        if (ampm == QLatin1String("AM") && hour == 12)
            hour = 0;
        time = QTime(hour, m.captured(5).toInt(), m.captured(6).toInt());
    }
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time);
}

namespace {

// ASCII text without a NUL narrowed into `out`; false at the first character that is not one.
bool NarrowAscii(QStringView value, char* out)
{
    for (const QChar c : value) {
        // Subtracting 1 as unsigned makes NUL wrap to a huge value, so only code units 1 to 0x7F
        // pass.
        if (c.unicode() - 1u >= 0x7Fu)
            return false;
        *out++ = char(c.unicode());
    }
    return true;
}

// UTF-8 written over the buffer, which keeps its room: no allocation once it is large enough.
// True when it holds no NUL.
bool WriteUtf8(QStringView value, QByteArray& out)
{
    // ASCII takes one byte per UTF-16 unit, so the string's length is exactly enough for the fast
    // path.
    out.resize(value.size());
    if (NarrowAscii(value, out.data()))
        return true;
    QStringEncoder encoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    // Non-ASCII text is encoded into the encoder's worst-case room, then cut to what was written.
    out.resize(encoder.requiredSpace(value.size()));
    char* end = encoder.appendToBuffer(out.data(), value);
    out.truncate(end - out.constData());
    // QByteArray keeps a terminator after its data, so strlen reaches the size only when no NUL
    // lies inside.
    return std::strlen(out.constData()) == size_t(out.size());
}

// Text without a NUL inside goes in with its terminator: SQLite's text functions (the VARCHAR
// length check) then need no copy of their own. Given `keep`, SQLite reads the text there.
int BindText(sqlite3_stmt* stmt, int index, const QString& value, QByteArray* keep)
{
    QByteArray own;
    QByteArray& utf8 = keep ? *keep : own;
    const bool noNul = WriteUtf8(value, utf8);
    const auto size = size_t(utf8.size());
    // Length -1 makes SQLite read up to the terminator; with `keep` the caller's buffer is bound
    // without a copy and must stay unchanged while bound.
    if (size < INT_MAX && noNul)
        return sqlite3_bind_text(stmt, index, utf8.constData(), -1, keep ? SQLITE_STATIC : SQLITE_TRANSIENT);
    // Text holding a NUL, or too long for an int length, goes in with its explicit size and is
    // copied by SQLite.
    return sqlite3_bind_text64(stmt, index, utf8.constData(), size, SQLITE_TRANSIENT, SQLITE_UTF8);
}

} // namespace

int Bind(sqlite3_stmt* stmt, int index, const QVariant& value, QByteArray* text)
{
    if (value.isNull())
        return sqlite3_bind_null(stmt, index);
    switch (value.typeId()) {
    case QMetaType::Bool:
        // Jet's true is -1.
        return sqlite3_bind_int(stmt, index, value.value<bool>() ? -1 : 0);
    case QMetaType::Int:
        return sqlite3_bind_int64(stmt, index, value.value<int>());
    case QMetaType::LongLong:
        return sqlite3_bind_int64(stmt, index, value.value<qlonglong>());
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return sqlite3_bind_int64(stmt, index, value.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return sqlite3_bind_int64(stmt, index, sqlite3_int64(value.toULongLong()));
    case QMetaType::Double:
        return sqlite3_bind_double(stmt, index, value.value<double>());
    case QMetaType::Float:
        return sqlite3_bind_double(stmt, index, value.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // The blob is copied by SQLite, since `bytes` dies on return.
        return sqlite3_bind_blob64(stmt, index, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::QDateTime:
        return BindText(stmt, index, DateText(value.toDateTime()), text);
    case QMetaType::QDate:
        // A date alone is stored at midnight, a time alone on day 0.
        return BindText(stmt, index, DateText(QDateTime(value.toDate(), QTime(0, 0))), text);
    case QMetaType::QTime:
        return BindText(stmt, index, DateText(QDateTime(ZeroDate, value.toTime())), text);
    case QMetaType::QString:
        // The string is read inside the variant, with no copy out of it.
        return BindText(stmt, index, *static_cast<const QString*>(value.constData()), text);
    default:
        // Any other type is bound as its QVariant::toString text.
        return BindText(stmt, index, value.toString(), text);
    }
}

QString Text(sqlite3_value* value)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(value)), sqlite3_value_bytes(value));
}

namespace {

// Maps SQLite's storage class onto a variant: integer to qlonglong, float to double, text to
// QString, blob to QByteArray, and NULL or anything else to a null QVariant.
QVariant Plain(sqlite3_value* value, int type)
{
    switch (type) {
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_value_int64(value)));
    case SQLITE_FLOAT: return QVariant(sqlite3_value_double(value));
    case SQLITE_TEXT: return QVariant(Text(value));
    case SQLITE_BLOB: {
        const auto* blob = static_cast<const char*>(sqlite3_value_blob(value));
        return QVariant(QByteArray(blob, sqlite3_value_bytes(value)));
    }
    default: return QVariant();
    }
}

} // namespace

// The column's value is read once, then through its sqlite3_value: the connection is used by
// one thread at a time, and each column call would lock and check it again.
QVariant Read(sqlite3_stmt* stmt, int column, TValueKind kind)
{
    sqlite3_value* value = sqlite3_column_value(stmt, column);
    const int type = sqlite3_value_type(value);
    switch (kind) {
    case TValueKind::Bool:
        if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
            return QVariant(sqlite3_value_double(value) != 0);
        break;
    case TValueKind::Currency:
        if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
            return QVariant(std::round(sqlite3_value_double(value) * 10000.0) / 10000.0);
        break;
    case TValueKind::Date:
        if (type == SQLITE_TEXT) {
            const QString text = Text(value);
            const QDateTime d = ParseDate(text);
            // Text that does not parse as a date is returned as the text itself.
            return d.isValid() ? QVariant(d) : QVariant(text);
        }
        break;
    case TValueKind::Plain:
        break;
    }
    // Reached as well when the stored type does not suit the requested kind, e.g. text in a BIT
    // column.
    return Plain(value, type);
}

namespace {

// The variant's own value of type T, to be written in place: strings and numbers sit inside
// the variant, and a detached one shares them with nobody.
template <typename T>
T* OwnValue(QVariant& v)
{
    // A pointer only when the variant holds exactly T and shares its data with no other variant,
    // so writing through it changes no copy.
    if (v.typeId() != QMetaType::fromType<T>().id() || !v.isDetached())
        return nullptr;
    return static_cast<T*>(const_cast<void*>(v.constData()));
}

// Copies ASCII text into UTF-16; false at the first byte that is not ASCII.
bool WidenAscii(const char* text, int bytes, char16_t* out)
{
    int i = 0;
#ifdef __SSE2__
    // Sixteen bytes at a time: movemask is nonzero when any byte has its high bit set, and
    // unpacking with zero widens each half into eight UTF-16 units.
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= bytes; i += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
        if (_mm_movemask_epi8(chunk) != 0)
            return false;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(chunk, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), _mm_unpackhi_epi8(chunk, zero));
    }
#endif
    // The remaining bytes, or all of them without SSE2; on false, `out` is partly written.
    for (; i < bytes; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80)
            return false;
        out[i] = c;
    }
    return true;
}

// ASCII text goes into the string `out` already holds, which keeps its room: a walk over many
// rows then allocates nothing. False when `out` holds no string of its own or the text is not
// ASCII (the string then holds rubbish, to be replaced).
bool AssignAscii(QVariant& out, const char* text, int bytes)
{
    QString* string = OwnValue<QString>(out);
    // Room already at least `bytes` lets the resize below keep its buffer.
    if (!string || !string->isDetached() || string->capacity() < bytes)
        return false;
    string->resize(bytes);
    return WidenAscii(text, bytes, reinterpret_cast<char16_t*>(string->data()));
}

} // namespace

void ReadInto(sqlite3_stmt* stmt, int column, QVariant& out)
{
    sqlite3_value* value = sqlite3_column_value(stmt, column);
    const int type = sqlite3_value_type(value);
    if (type == SQLITE_TEXT) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
        const int bytes = sqlite3_value_bytes(value);
        // Text that cannot go into the held string replaces the variant with a new string.
        if (!AssignAscii(out, text, bytes))
            out = QVariant(QString::fromUtf8(text, bytes));
        return;
    }
    // An integer or float is written into the number `out` already holds when the types match;
    // otherwise the variant is replaced as Plain builds it.
    if (qlonglong* integer = type == SQLITE_INTEGER ? OwnValue<qlonglong>(out) : nullptr)
        *integer = sqlite3_value_int64(value);
    else if (double* real = type == SQLITE_FLOAT ? OwnValue<double>(out) : nullptr)
        *real = sqlite3_value_double(value);
    else
        out = Plain(value, type);
}

QVariant FromValue(sqlite3_value* value)
{
    return Plain(value, sqlite3_value_type(value));
}

} // namespace zdb::JetValues
