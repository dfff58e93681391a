#include "JetFunctions.h"

#include "DbError.h"
#include "DbMessages.h"
#include "JetFormat.h"
#include "JetLike.h"
#include "JetOperators.h"
#include "JetResults.h"
#include "JetValues.h"
#include "TFieldValue.h"

#include <QHash>
#include <QLocale>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <sqlite3.h>

namespace zdb::JetFunctions {

// ---- the collation ------------------------------------------------------------------------

QChar CollationLetter(QChar c)
{
    if (c.unicode() >= 0x80 && c.decompositionTag() == QChar::Canonical) {
        const QString d = c.decomposition();
        if (!d.isEmpty())
            c = d[0];
    }
    return c.toCaseFolded();
}

namespace {

    int CompareSlow(const QString& a, const QString& b)
    {
        const qsizetype n = std::min(a.size(), b.size());
        for (qsizetype i = 0; i < n; ++i) {
            const QChar x = CollationLetter(a[i]), y = CollationLetter(b[i]);
            if (x != y)
                return x.unicode() < y.unicode() ? -1 : 1;
        }
        if (a.size() != b.size())
            return a.size() < b.size() ? -1 : 1;
        for (qsizetype i = 0; i < n; ++i) {
            const QChar x = a[i].toCaseFolded(), y = b[i].toCaseFolded();
            if (x != y)
                return x.unicode() < y.unicode() ? -1 : 1;
        }
        return 0;
    }

    int CollateJet(void*, int n1, const void* p1, int n2, const void* p2)
    {
        const auto* a = static_cast<const unsigned char*>(p1);
        const auto* b = static_cast<const unsigned char*>(p2);
        const int n = std::min(n1, n2);
        for (int i = 0; i < n; ++i) {
            unsigned char x = a[i], y = b[i];
            if (x == y)
                continue; // equal bytes, accented letters too, need no decoding
            if (x >= 0x80 || y >= 0x80) {
                // from the first byte of the character in which they part
                int from = i;
                while (from > 0 && ((a[from] & 0xC0) == 0x80 || (b[from] & 0xC0) == 0x80))
                    --from;
                return CompareSlow(QString::fromUtf8(reinterpret_cast<const char*>(a + from), n1 - from),
                    QString::fromUtf8(reinterpret_cast<const char*>(b + from), n2 - from));
            }
            if (x >= 'A' && x <= 'Z')
                x += 32;
            if (y >= 'A' && y <= 'Z')
                y += 32;
            if (x != y)
                return x < y ? -1 : 1;
        }
        return n1 == n2 ? 0 : (n1 < n2 ? -1 : 1);
    }

    // ---- argument and result helpers ----------------------------------------------------------

    using JetResults::AnyNull;
    using JetResults::ResultError;
    using JetResults::ResultNumber;
    using JetResults::ResultText;
    using JetValues::Text;

    // A count or position argument, read whole (a 32-bit read would wrap 2^32 + 2 to 2).
    qint64 CountArg(sqlite3_value* v)
    {
        return sqlite3_value_int64(v);
    }

    // A count within 0..limit.
    qsizetype Clamp(qint64 count, qsizetype limit)
    {
        return qsizetype(std::clamp<qint64>(count, 0, limit));
    }

    // A result of `bytes` bytes would pass SQLite's length limit: refused before it is built.
    bool TooBig(sqlite3_context* ctx, qint64 bytes)
    {
        if (bytes <= sqlite3_limit(sqlite3_context_db_handle(ctx), SQLITE_LIMIT_LENGTH, -1))
            return false;
        sqlite3_result_error_toobig(ctx);
        return true;
    }

    QDateTime DateArg(sqlite3_value* v)
    {
        return sqlite3_value_type(v) == SQLITE_TEXT ? JetValues::ParseDate(Text(v)) : QDateTime();
    }

    // A date result in its stored form (null for none), or an error naming the function when it
    // lies outside the years 100 to 9999 that Jet holds.
    void ResultDate(sqlite3_context* ctx, const QDateTime& d, const char* function)
    {
        if (!d.isValid())
            return sqlite3_result_null(ctx);
        if (d.date().year() < 100 || d.date().year() > 9999)
            return ResultError(ctx, DbMessages::DateOutOfRange(QLatin1String(function)));
        ResultText(ctx, JetValues::DateText(d));
    }

    // A whole-number argument as Jet takes it: rounded, halves to even.
    double WholeArg(sqlite3_value* v)
    {
        return std::nearbyint(sqlite3_value_double(v));
    }

    // Val: the number at the start of the text, blanks ignored; 0 when there is none.
    double Val(const QString& text)
    {
        QString digits;
        bool dot = false, exp = false;
        for (const QChar c : text) {
            if (c.isSpace())
                continue;
            if (c.isDigit() || ((c == u'-' || c == u'+') && (digits.isEmpty() || digits.endsWith(u'E'))))
                digits += c;
            else if (c == u'.' && !dot && !exp)
                dot = true, digits += c;
            else if ((c == u'e' || c == u'E') && !exp && !digits.isEmpty())
                exp = true, digits += u'E';
            else
                break;
        }
        while (!digits.isEmpty() && !digits.back().isDigit())
            digits.chop(1);
        return digits.isEmpty() ? 0 : digits.toDouble();
    }

    // ---- the Jet functions --------------------------------------------------------------------

    using TFunction = void (*)(sqlite3_context*, int, sqlite3_value**);

#define ZFN(name) void name(sqlite3_context* ctx, [[maybe_unused]] int argc, [[maybe_unused]] sqlite3_value** argv)
#define NULL_IN_NULL_OUT \
    if (AnyNull(argc, argv)) \
        return sqlite3_result_null(ctx);

ZFN(UCase) { NULL_IN_NULL_OUT ResultText(ctx, Text(argv[0]).toUpper()); }
ZFN(LCase) { NULL_IN_NULL_OUT ResultText(ctx, Text(argv[0]).toLower()); }
ZFN(Len) { NULL_IN_NULL_OUT sqlite3_result_int64(ctx, Text(argv[0]).size()); }
ZFN(Left)
{
    NULL_IN_NULL_OUT
    const QString s = Text(argv[0]);
    ResultText(ctx, s.left(Clamp(CountArg(argv[1]), s.size())));
}
ZFN(Right)
{
    NULL_IN_NULL_OUT
    const QString s = Text(argv[0]);
    ResultText(ctx, s.right(Clamp(CountArg(argv[1]), s.size())));
}
ZFN(Mid)
{
    NULL_IN_NULL_OUT
    const QString s = Text(argv[0]);
    const qsizetype start = Clamp(CountArg(argv[1]) - 1, s.size());
    const qsizetype count = argc > 2 ? Clamp(CountArg(argv[2]), s.size() - start) : s.size() - start;
    ResultText(ctx, s.mid(start, count));
}
ZFN(InStr)
{
    NULL_IN_NULL_OUT
    const bool numberFirst = argc >= 3;
    const qint64 start = numberFirst ? std::max<qint64>(1, CountArg(argv[0])) : 1;
    const QString haystack = Text(argv[numberFirst ? 1 : 0]);
    const QString needle = Text(argv[numberFirst ? 2 : 1]);
    const bool binary = argc == 4 && sqlite3_value_int64(argv[3]) == 0;
    if (start - 1 > haystack.size())
        return sqlite3_result_int(ctx, 0);
    const qsizetype at = haystack.indexOf(needle, qsizetype(start - 1), binary ? Qt::CaseSensitive : Qt::CaseInsensitive);
    sqlite3_result_int64(ctx, at < 0 ? 0 : at + 1);
}
ZFN(ValFn) { NULL_IN_NULL_OUT ResultNumber(ctx, Val(Text(argv[0]))); }
ZFN(Nz)
{
    if (sqlite3_value_type(argv[0]) != SQLITE_NULL)
        return sqlite3_result_value(ctx, argv[0]);
    if (argc > 1)
        return sqlite3_result_value(ctx, argv[1]);
    ResultText(ctx, QString());
}
ZFN(IsNull) { sqlite3_result_int(ctx, sqlite3_value_type(argv[0]) == SQLITE_NULL ? -1 : 0); }
ZFN(Now) { ResultDate(ctx, QDateTime::currentDateTime().addMSecs(-QTime::currentTime().msec()), "NOW"); }
ZFN(DateFn) { ResultDate(ctx, QDateTime(QDate::currentDate(), QTime(0, 0)), "DATE"); }
ZFN(TimeFn) { ResultDate(ctx, QDateTime(QDate(1899, 12, 30), QTime::fromString(QTime::currentTime().toString("HH:mm:ss"), "HH:mm:ss")), "TIME"); }

template <int Part>
ZFN(DatePartOf)
{
    NULL_IN_NULL_OUT
    const QDateTime d = DateArg(argv[0]);
    if (!d.isValid())
        return sqlite3_result_null(ctx);
    const int values[] = {d.date().year(), d.date().month(), d.date().day(), d.time().hour(), d.time().minute(),
                          d.time().second(), JetValues::Weekday(d.date())};
    sqlite3_result_int(ctx, values[Part]);
}

// Interval codes of DateAdd, DateDiff and DatePart.
// DateAdd: years, quarters and months by a whole number (rounded, halves to even), the other
// intervals by the number as it is, to the nearest second.
ZFN(DateAdd)
{
    NULL_IN_NULL_OUT
    const QDateTime d = DateArg(argv[2]);
    const QString i = Text(argv[0]).toLower();
    static const QHash<QString, int> months = {{"yyyy", 12}, {"q", 3}, {"m", 1}};
    static const QHash<QString, int> seconds = {{"y", 86400}, {"d", 86400}, {"w", 86400}, {"ww", 7 * 86400},
                                                {"h", 3600},  {"n", 60},    {"s", 1}};
    if (!d.isValid() || (!months.contains(i) && !seconds.contains(i)))
        return sqlite3_result_null(ctx);
    const QString function = QStringLiteral("DATEADD");
    if (months.contains(i)) {
        const double count = WholeArg(argv[1]) * months.value(i);
        if (!(std::fabs(count) < 120000)) // ten thousand years
            return ResultError(ctx, DbMessages::DateOutOfRange(function));
        return ResultDate(ctx, d.addMonths(int(count)), "DATEADD");
    }
    const double step = sqlite3_value_double(argv[1]) * seconds.value(i);
    if (!(std::fabs(step) < 4e11))
        return ResultError(ctx, DbMessages::DateOutOfRange(function));
    JetResults::ResultDateSeconds(ctx, JetValues::DateSeconds(d) + std::llround(step), function);
}

ZFN(DateDiff)
{
    NULL_IN_NULL_OUT
    const QString i = Text(argv[0]).toLower();
    const QDateTime a = DateArg(argv[1]), b = DateArg(argv[2]);
    if (!a.isValid() || !b.isValid())
        return sqlite3_result_null(ctx);
    qint64 r = 0;
    if (i == "yyyy")
        r = b.date().year() - a.date().year();
    else if (i == "q")
        r = (b.date().year() * 4 + (b.date().month() - 1) / 3) - (a.date().year() * 4 + (a.date().month() - 1) / 3);
    else if (i == "m")
        r = (b.date().year() * 12 + b.date().month()) - (a.date().year() * 12 + a.date().month());
    else if (i == "y" || i == "d" || i == "w")
        r = a.date().daysTo(b.date()) / (i == "w" ? 7 : 1);
    else if (i == "ww")
        r = a.date().addDays(-(a.date().dayOfWeek() % 7)).daysTo(b.date().addDays(-(b.date().dayOfWeek() % 7))) / 7;
    else if (i == "h")
        r = QDateTime(a.date(), QTime(a.time().hour(), 0)).secsTo(QDateTime(b.date(), QTime(b.time().hour(), 0))) / 3600;
    else if (i == "n")
        r = QDateTime(a.date(), QTime(a.time().hour(), a.time().minute()))
                .secsTo(QDateTime(b.date(), QTime(b.time().hour(), b.time().minute()))) / 60;
    else if (i == "s")
        r = a.secsTo(b);
    else
        return sqlite3_result_null(ctx);
    sqlite3_result_int64(ctx, r);
}

ZFN(DatePart)
{
    NULL_IN_NULL_OUT
    const QString i = Text(argv[0]).toLower();
    const QDateTime d = DateArg(argv[1]);
    if (!d.isValid())
        return sqlite3_result_null(ctx);
    const QDate date = d.date();
    const QHash<QString, int> parts = {
        {"yyyy", date.year()}, {"q", (date.month() - 1) / 3 + 1}, {"m", date.month()}, {"y", date.dayOfYear()},
        {"d", date.day()}, {"w", JetValues::Weekday(date)}, {"ww", JetValues::WeekOfYear(date)},
        {"h", d.time().hour()}, {"n", d.time().minute()}, {"s", d.time().second()}};
    if (!parts.contains(i))
        return sqlite3_result_null(ctx);
    sqlite3_result_int(ctx, parts.value(i));
}

// DateSerial(year, month, day): years 0 to 29 are 2000 to 2029, 30 to 99 are 1930 to 1999;
// months and days beyond their ends carry over.
ZFN(DateSerial)
{
    NULL_IN_NULL_OUT
    const double year = WholeArg(argv[0]), month = WholeArg(argv[1]), day = WholeArg(argv[2]);
    if (!(std::fabs(year) < 1e5 && std::fabs(month) < 2e6 && std::fabs(day) < 4e7))
        return ResultError(ctx, DbMessages::DateOutOfRange(QStringLiteral("DATESERIAL")));
    const int y = int(year) < 0 || int(year) > 99 ? int(year) : int(year) + (year < 30 ? 2000 : 1900);
    const QDate date = QDate(y, 1, 1).addMonths(int(month) - 1).addDays(qint64(day) - 1);
    ResultDate(ctx, QDateTime(date, QTime(0, 0)), "DATESERIAL");
}

// Null in, Null out, unless the format has a section for Null.
ZFN(Format)
{
    const QVariant value = JetValues::FromValue(argv[0]);
    const std::optional<QString> text
        = JetFormat::Format(value, argc > 1 && sqlite3_value_type(argv[1]) != SQLITE_NULL ? Text(argv[1]) : QString());
    if (!text)
        return sqlite3_result_null(ctx);
    ResultText(ctx, *text);
}

// A half goes to the even neighbour, as Jet rounds.
double RoundHalfEven(double x, qint64 decimals)
{
    if (decimals > 15 || !std::isfinite(x))
        return x;
    const double scale = std::pow(10.0, double(decimals));
    const double v = x * scale, below = std::floor(v);
    // a product that misses the half by a rounding error of its own is still a half
    const bool half = std::fabs(v - below - 0.5) <= 1e-9 * std::max(1.0, std::fabs(v));
    const double rounded = half ? (std::fmod(below, 2.0) == 0 ? below : below + 1) : std::round(v);
    return rounded / scale;
}

// Jet's conversions to a type with a range: the value as the type keeps it (whole numbers and
// money rounded halves to even), or an overflow error naming the function beyond the range.
struct TConversion {
    const char* Name;
    double Min, Max;
    int Decimals; // -1: kept as it is
};

constexpr TConversion ToInteger{"CINT", -32768, 32767, 0}, ToLong{"CLNG", -2147483648.0, 2147483647, 0},
    ToByte{"CBYTE", 0, 255, 0}, ToCurrency{"CCUR", -922337203685477.5808, 922337203685477.5807, 4},
    ToSingle{"CSNG", -3.402823466e38, 3.402823466e38, -1},
    ToDouble{"CDBL", -std::numeric_limits<double>::max(), std::numeric_limits<double>::max(), -1};

// A conversion's refusal of a value it cannot read: a type mismatch naming the function.
void ResultMismatch(sqlite3_context* ctx, const char* function, sqlite3_value* v)
{
    QString value = sqlite3_value_type(v) == SQLITE_BLOB ? QString() : Text(v);
    if (value.size() > 40)
        value = value.left(40) + u'\u2026';
    ResultError(ctx, MismatchText(QLatin1String(function), value));
}

// A text that is a number as a user types it (the interface language's or the plain form);
// one beyond a double's range is infinite, which every range refuses.
bool TextNumber(const QString& text, double& d)
{
    QVariant stored;
    if (TextToStorage({ TFieldKind::Float }, text, stored) == zdb::TConversion::Ok && !stored.isNull()) {
        d = stored.toDouble();
        return true;
    }
    const QByteArray plain = text.trimmed().toLatin1();
    if (plain.isEmpty() || plain.contains('x') || plain.contains('X') || plain.contains('n') || plain.contains('N'))
        return false; // strtod reads hexadecimal, inf and nan, which are no numbers here
    char* end = nullptr;
    const double x = std::strtod(plain.constData(), &end);
    if (end != plain.constData() + plain.size() || !std::isinf(x))
        return false;
    d = x;
    return true;
}

// The number a conversion reads: a number, or a text that is one; false for any other value.
bool NumberArg(sqlite3_value* v, double& d)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: d = sqlite3_value_double(v); return true;
    case SQLITE_TEXT: return TextNumber(Text(v), d);
    default: return false;
    }
}

void ResultConverted(sqlite3_context* ctx, sqlite3_value* v, const TConversion& c)
{
    double d = 0;
    if (!NumberArg(v, d))
        return ResultMismatch(ctx, c.Name, v);
    if (c.Decimals == 0)
        d = std::nearbyint(d);
    else if (c.Decimals > 0)
        d = RoundHalfEven(d, c.Decimals);
    if (!(d >= c.Min && d <= c.Max))
        return ResultError(ctx, DbMessages::Overflow(QLatin1String(c.Name)));
    if (c.Decimals == 0)
        return sqlite3_result_int64(ctx, sqlite3_int64(d));
    sqlite3_result_double(ctx, d);
}

ZFN(CStr) { NULL_IN_NULL_OUT ResultText(ctx, Text(argv[0])); }
ZFN(CDbl) { NULL_IN_NULL_OUT ResultConverted(ctx, argv[0], ToDouble); }
ZFN(CSng) { NULL_IN_NULL_OUT ResultConverted(ctx, argv[0], ToSingle); }
ZFN(CCur) { NULL_IN_NULL_OUT ResultConverted(ctx, argv[0], ToCurrency); }
ZFN(CLng) { NULL_IN_NULL_OUT ResultConverted(ctx, argv[0], ToLong); }
ZFN(CInt) { NULL_IN_NULL_OUT ResultConverted(ctx, argv[0], ToInteger); }
ZFN(CByte) { NULL_IN_NULL_OUT ResultConverted(ctx, argv[0], ToByte); }
// True and False by their words in either language, or a number other than 0.
ZFN(CBool)
{
    NULL_IN_NULL_OUT
    QVariant stored;
    double d = 0;
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT
        && TextToStorage({ TFieldKind::Boolean }, Text(argv[0]), stored) == zdb::TConversion::Ok && !stored.isNull())
        d = stored.toDouble();
    else if (!NumberArg(argv[0], d))
        return ResultMismatch(ctx, "CBOOL", argv[0]);
    sqlite3_result_int(ctx, d != 0 ? -1 : 0);
}
ZFN(CDate)
{
    NULL_IN_NULL_OUT
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) { // a Jet serial number
        const double days = sqlite3_value_double(argv[0]);
        if (!(std::fabs(days) < 3e6))
            return ResultError(ctx, DbMessages::DateOutOfRange(QStringLiteral("CDATE")));
        return JetResults::ResultDateSeconds(ctx, JetValues::SecondsOfSerial(days), QStringLiteral("CDATE"));
    }
    if (type != SQLITE_TEXT)
        return ResultMismatch(ctx, "CDATE", argv[0]);
    // a text as the interface language reads dates (the stored and ISO forms, its short format),
    // or as a #date# literal; no date is an error, as Jet's conversion fails
    const QString text = Text(argv[0]);
    QDateTime d = TextToDateTime(text, QLocale());
    if (!d.isValid())
        d = JetValues::ParseDateLiteral(text);
    if (!d.isValid())
        return ResultMismatch(ctx, "CDATE", argv[0]);
    ResultDate(ctx, d, "CDATE");
}
// The serial number of a date that the translator knows for one (a DATETIME column, a #date#,
// a date function), for the conversions to numbers; any other value as it is.
ZFN(Serial)
{
    qint64 seconds = 0;
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT)
        return sqlite3_result_value(ctx, argv[0]);
    const QString text = Text(argv[0]);
    if (!JetValues::DateSeconds(text, seconds)) {
        const QDateTime d = JetValues::ParseDate(text);
        if (!d.isValid())
            return sqlite3_result_value(ctx, argv[0]);
        seconds = JetValues::DateSeconds(d);
    }
    sqlite3_result_double(ctx, JetValues::SerialOfSeconds(seconds));
}
// Round(x[, decimals]): a half goes to the even neighbour, as Jet rounds.
ZFN(Round)
{
    NULL_IN_NULL_OUT
    const qint64 decimals = argc > 1 ? CountArg(argv[1]) : 0;
    if (decimals < 0)
        return ResultError(ctx, DbMessages::BadArgument(QStringLiteral("ROUND")));
    sqlite3_result_double(ctx, RoundHalfEven(sqlite3_value_double(argv[0]), decimals));
}
ZFN(Int) { NULL_IN_NULL_OUT ResultNumber(ctx, std::floor(sqlite3_value_double(argv[0]))); }
ZFN(Fix) { NULL_IN_NULL_OUT ResultNumber(ctx, std::trunc(sqlite3_value_double(argv[0]))); }
ZFN(Sgn)
{
    NULL_IN_NULL_OUT
    const double d = sqlite3_value_double(argv[0]);
    sqlite3_result_int(ctx, d > 0 ? 1 : (d < 0 ? -1 : 0));
}
ZFN(Str)
{
    NULL_IN_NULL_OUT
    const QString s = Text(argv[0]);
    ResultText(ctx, sqlite3_value_double(argv[0]) >= 0 ? u' ' + s : s);
}
ZFN(Space)
{
    NULL_IN_NULL_OUT
    const qint64 count = std::max<qint64>(0, CountArg(argv[0]));
    if (TooBig(ctx, count))
        return;
    char* blanks = static_cast<char*>(sqlite3_malloc64(sqlite3_uint64(std::max<qint64>(count, 1))));
    if (!blanks)
        return sqlite3_result_error_nomem(ctx);
    std::memset(blanks, ' ', size_t(count));
    sqlite3_result_text64(ctx, blanks, sqlite3_uint64(count), sqlite3_free, SQLITE_UTF8);
}

// zdb_convert(value, kind, "column:type"): a stored value in the column type that an ALTER
// COLUMN gives; an error when the value cannot take it, as Jet refuses such a change.
ZFN(Convert)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const QString kind = Text(argv[1]);
    const int type = sqlite3_value_type(argv[0]);
    const bool number = type == SQLITE_INTEGER || type == SQLITE_FLOAT;
    const auto refuse = [&] {
        const QByteArray message = "zdb$convert:" + Text(argv[2]).toUtf8();
        sqlite3_result_error(ctx, message.constData(), int(message.size()));
    };
    const auto numberOf = [&](double& d) {
        if (number) {
            d = sqlite3_value_double(argv[0]);
            return true;
        }
        if (type != SQLITE_TEXT)
            return false;
        bool ok = false;
        d = Text(argv[0]).trimmed().replace(u',', u'.').toDouble(&ok);
        return ok;
    };
    double d = 0;
    if (kind == "text") {
        if (type == SQLITE_BLOB)
            return refuse();
        return sqlite3_result_text(ctx, reinterpret_cast<const char*>(sqlite3_value_text(argv[0])), -1, SQLITE_TRANSIENT);
    }
    if (kind == "int") {
        if (!numberOf(d) || std::fabs(d) > 9e18)
            return refuse();
        return sqlite3_result_int64(ctx, sqlite3_int64(std::nearbyint(d)));
    }
    if (kind == "real") {
        if (!numberOf(d))
            return refuse();
        return sqlite3_result_double(ctx, d);
    }
    if (kind == "bool") {
        if (!numberOf(d)) {
            const QString t = Text(argv[0]).trimmed().toLower();
            if (t == "true" || t == "vrai" || t == "yes" || t == "oui")
                d = -1;
            else if (t == "false" || t == "faux" || t == "no" || t == "non")
                d = 0;
            else
                return refuse();
        }
        return sqlite3_result_int(ctx, d != 0 ? -1 : 0);
    }
    if (kind == "date") {
        QDateTime date = type == SQLITE_TEXT ? JetValues::ParseDate(Text(argv[0])) : QDateTime();
        if (!date.isValid() && type == SQLITE_TEXT)
            date = JetValues::ParseDateLiteral(Text(argv[0]));
        if (!date.isValid() || date.date().year() < 100 || date.date().year() > 9999)
            return refuse();
        return ResultDate(ctx, date, "CDATE");
    }
    if (type != SQLITE_BLOB)
        return refuse();
    sqlite3_result_value(ctx, argv[0]);
}

#undef NULL_IN_NULL_OUT
#undef ZFN

// Every Jet function with the argument counts it takes: SQLite refuses any other count when
// it prepares the call, so a function never reads past the arguments it was given.
struct TFunctionDef {
    const char* JetName;
    int MinArgs;
    int MaxArgs;
    TFunction Function;
    bool Deterministic;
    TResultKind Result;
    bool Named = true; // false: written by the translator only (CAST, a date's serial), Jet SQL has no such function
};

constexpr TResultKind Any = TResultKind::Any, Number = TResultKind::Number, Date = TResultKind::Date;

// LOWER and UPPER, which SQLite knows for ASCII letters only, are LCASE and UCASE.
const TFunctionDef Functions[] = {
    {"UCASE", 1, 1, UCase, true, Any},         {"LCASE", 1, 1, LCase, true, Any},
    {"UPPER", 1, 1, UCase, true, Any},         {"LOWER", 1, 1, LCase, true, Any},
    {"LEN", 1, 1, Len, true, Number},          {"LEFT", 2, 2, Left, true, Any},
    {"RIGHT", 2, 2, Right, true, Any},         {"MID", 2, 3, Mid, true, Any},
    {"INSTR", 2, 4, InStr, true, Number},      {"VAL", 1, 1, ValFn, true, Number},
    {"NZ", 1, 2, Nz, true, Any},               {"ISNULL", 1, 1, IsNull, true, Number},
    {"NOW", 0, 0, Now, false, Date},           {"DATE", 0, 0, DateFn, false, Date},
    {"TIME", 0, 0, TimeFn, false, Date},       {"YEAR", 1, 1, DatePartOf<0>, true, Number},
    {"MONTH", 1, 1, DatePartOf<1>, true, Number}, {"DAY", 1, 1, DatePartOf<2>, true, Number},
    {"HOUR", 1, 1, DatePartOf<3>, true, Number}, {"MINUTE", 1, 1, DatePartOf<4>, true, Number},
    {"SECOND", 1, 1, DatePartOf<5>, true, Number}, {"WEEKDAY", 1, 1, DatePartOf<6>, true, Number},
    {"DATEADD", 3, 3, DateAdd, true, Date},    {"DATEDIFF", 3, 3, DateDiff, true, Number},
    {"DATEPART", 2, 2, DatePart, true, Number}, {"DATESERIAL", 3, 3, DateSerial, true, Date},
    {"FORMAT", 1, 2, Format, true, Any},       {"CSTR", 1, 1, CStr, true, Any},
    {"CDBL", 1, 1, CDbl, true, Number},        {"CLNG", 1, 1, CLng, true, Number},
    {"CINT", 1, 1, CInt, true, Number},        {"CBOOL", 1, 1, CBool, true, Number},
    {"CDATE", 1, 1, CDate, true, Date},        {"INT", 1, 1, Int, true, Number},
    {"FIX", 1, 1, Fix, true, Number},          {"SGN", 1, 1, Sgn, true, Number},
    {"STR", 1, 1, Str, true, Any},             {"SPACE", 1, 1, Space, true, Any},
    {"ROUND", 1, 2, Round, true, Number},
    {"CBYTE", 1, 1, CByte, true, Number, false}, {"CSNG", 1, 1, CSng, true, Number, false},
    {"CCUR", 1, 1, CCur, true, Number, false}, {"SERIAL", 1, 1, Serial, true, Number, false},
};

// SQLite's own functions that give numbers.
const QSet<QString>& NumberFunctions()
{
    static const QSet<QString> names = {"COUNT", "SUM", "AVG", "TOTAL", "ABS", "LENGTH", "RANDOM", "UNICODE"};
    return names;
}

const char SqlPrefix[] = "jet_";

QString SqlNameOf(const char* jetName) { return QLatin1String(SqlPrefix) + QString::fromLatin1(jetName).toLower(); }

} // namespace

int Compare(const QString& a, const QString& b)
{
    const QByteArray x = a.toUtf8(), y = b.toUtf8();
    return CollateJet(nullptr, int(x.size()), x.constData(), int(y.size()), y.constData());
}

const TCall& CallOf(QStringView name)
{
    static const QHash<QString, TCall> calls = [] {
        QHash<QString, TCall> h;
        for (const TFunctionDef& f : Functions)
            if (f.Named)
                h.insert(QString::fromLatin1(f.JetName), { SqlNameOf(f.JetName), f.Result });
        for (const QString& number : NumberFunctions())
            h[number].Result = TResultKind::Number;
        for (const char* aggregate : { "COUNT", "SUM", "AVG", "MIN", "MAX", "TOTAL", "GROUP_CONCAT" })
            h[QLatin1String(aggregate)].Aggregate = true;
        for (const char* conversion : { "CINT", "CLNG", "CDBL", "CBOOL" })
            h[QLatin1String(conversion)].Conversion = true;
        return h;
    }();
    static const TCall none;
    const auto found = [&](const QString& upper) -> const TCall& {
        const auto it = calls.constFind(upper);
        return it == calls.constEnd() ? none : *it;
    };
    char16_t upper[16]; // longer than every name of the table, which capitals never shorten
    if (name.size() > qsizetype(std::size(upper)))
        return none;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        if (c >= 0x80) // may have an ASCII capital
            return found(name.toString().toUpper());
        upper[i] = c >= u'a' && c <= u'z' ? char16_t(c - 32) : c;
    }
    return found(QString::fromRawData(reinterpret_cast<const QChar*>(upper), name.size()));
}

QString WrittenSqlName(const char* jetName)
{
    for (const TFunctionDef& f : Functions)
        if (std::strcmp(f.JetName, jetName) == 0)
            return SqlNameOf(f.JetName);
    return {};
}

void Register(sqlite3* db)
{
    sqlite3_create_collation(db, CollationName(), SQLITE_UTF8, nullptr, CollateJet);
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    JetLike::Register(db);
    sqlite3_create_function(db, "zdb_convert", 3, flags, nullptr, Convert, nullptr, nullptr);
    JetOperators::Register(db);
    for (const TFunctionDef& f : Functions) {
        const QByteArray name = SqlNameOf(f.JetName).toLatin1();
        for (int n = f.MinArgs; n <= f.MaxArgs; ++n)
            sqlite3_create_function(db, name.constData(), n, SQLITE_UTF8 | (f.Deterministic ? SQLITE_DETERMINISTIC : 0),
                                    nullptr, f.Function, nullptr, nullptr);
    }
}

QStringList JetNames()
{
    QStringList names;
    for (const TFunctionDef& f : Functions)
        if (f.Named)
            names << QString::fromLatin1(f.JetName);
    return names;
}

QString JetNameOf(const QString& sqlName)
{
    if (!sqlName.startsWith(QLatin1String(SqlPrefix), Qt::CaseInsensitive))
        return {};
    const QString name = sqlName.mid(int(sizeof SqlPrefix) - 1).toUpper();
    return CallOf(name).SqlName.isEmpty() ? QString() : name;
}

} // namespace zdb::JetFunctions
