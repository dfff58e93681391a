#include "JetOperators.h"

#include "DbMessages.h"
#include "JetResults.h"
#include "JetValues.h"

#include <cmath>
#include <sqlite3.h>

namespace zdb::JetOperators {

namespace {

using JetResults::AnyNull;
using JetResults::ResultError;
using JetResults::ResultNumber;
using JetResults::ResultText;

// A stored date as seconds from Jet's day 0; false for any other value.
bool DateArg(sqlite3_value* v, qint64& seconds)
{
    if (sqlite3_value_type(v) != SQLITE_TEXT)
        return false;
    const int bytes = sqlite3_value_bytes(v);
    if (bytes != 19 && bytes != 10) // the only lengths of the stored form: no decoding for other texts
        return false;
    return JetValues::DateSeconds(JetValues::Text(v), seconds);
}

// A number as SQLite's arithmetic reads the value: a text by its leading number.
struct TNumber {
    bool Integer;
    qint64 I;
    double D;
};

TNumber NumberArg(sqlite3_value* v)
{
    int type = sqlite3_value_type(v);
    if (type == SQLITE_TEXT || type == SQLITE_BLOB)
        type = sqlite3_value_numeric_type(v);
    if (type == SQLITE_INTEGER)
        return {true, sqlite3_value_int64(v), double(sqlite3_value_int64(v))};
    const double d = sqlite3_value_double(v);
    if (type != SQLITE_FLOAT && d == std::floor(d) && std::fabs(d) < 9e18)
        return {true, qint64(d), d};
    return {false, 0, d};
}

// Days as seconds; false beyond every date Jet holds.
bool DaysArg(sqlite3_value* v, qint64& seconds)
{
    const double days = NumberArg(v).D;
    if (!(std::fabs(days) < 1e7))
        return false;
    seconds = std::llround(days * 86400);
    return true;
}

// Sum or difference of two numbers as SQLite gives it: integers while they fit.
void ResultArithmetic(sqlite3_context* ctx, const TNumber& a, const TNumber& b, bool subtract)
{
    qint64 r = 0;
    if (a.Integer && b.Integer && !(subtract ? __builtin_sub_overflow(a.I, b.I, &r) : __builtin_add_overflow(a.I, b.I, &r)))
        return sqlite3_result_int64(ctx, r);
    sqlite3_result_double(ctx, subtract ? a.D - b.D : a.D + b.D);
}

// Either operand a date: the other counts days, a date minus a date gives days. Two texts
// added are joined; other values are numbers.
void DateArithmetic(sqlite3_context* ctx, sqlite3_value** argv, bool subtract)
{
    qint64 a = 0, b = 0;
    const bool dateA = DateArg(argv[0], a), dateB = DateArg(argv[1], b);
    if (!dateA && !dateB) {
        if (!subtract && sqlite3_value_type(argv[0]) == SQLITE_TEXT && sqlite3_value_type(argv[1]) == SQLITE_TEXT)
            return ResultText(ctx, JetValues::Text(argv[0]) + JetValues::Text(argv[1])); // Jet joins two texts
        return ResultArithmetic(ctx, NumberArg(argv[0]), NumberArg(argv[1]), subtract);
    }
    const QString op = subtract ? QStringLiteral("-") : QStringLiteral("+");
    if ((!dateA && !DaysArg(argv[0], a)) || (!dateB && !DaysArg(argv[1], b)))
        return ResultError(ctx, DbMessages::DateOutOfRange(op));
    if (subtract && dateA && dateB)
        return ResultNumber(ctx, double(a - b) / 86400);
    JetResults::ResultDateSeconds(ctx, subtract ? a - b : a + b, op);
}

void AddFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AnyNull(argc, argv))
        return sqlite3_result_null(ctx);
    DateArithmetic(ctx, argv, false);
}

void SubtractFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AnyNull(argc, argv))
        return sqlite3_result_null(ctx);
    DateArithmetic(ctx, argv, true);
}

// a / b as reals: 7 / 2 is 3.5.
void DivideFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AnyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const double b = NumberArg(argv[1]).D;
    if (b == 0)
        return ResultError(ctx, DbMessages::DivisionByZero());
    sqlite3_result_double(ctx, NumberArg(argv[0]).D / b);
}

// a \ b and a MOD b: both rounded to whole numbers (halves to even), then the quotient
// truncated, or the remainder, which has a's sign.
template <bool Remainder>
void WholeDivideFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AnyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const double a = std::nearbyint(NumberArg(argv[0]).D), b = std::nearbyint(NumberArg(argv[1]).D);
    if (b == 0)
        return ResultError(ctx, DbMessages::DivisionByZero());
    if (!(std::fabs(a) < 9e18 && std::fabs(b) < 9e18))
        return ResultError(ctx, DbMessages::BadArgument(Remainder ? QStringLiteral("MOD") : QStringLiteral("\\")));
    sqlite3_result_int64(ctx, Remainder ? qint64(a) % qint64(b) : qint64(a) / qint64(b));
}

void PowerFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AnyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const double r = std::pow(NumberArg(argv[0]).D, NumberArg(argv[1]).D);
    if (!std::isfinite(r))
        return ResultError(ctx, DbMessages::BadArgument(QStringLiteral("^")));
    sqlite3_result_double(ctx, r);
}

} // namespace

void Register(sqlite3* db)
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function(db, Add(), 2, flags, nullptr, AddFn, nullptr, nullptr);
    sqlite3_create_function(db, Subtract(), 2, flags, nullptr, SubtractFn, nullptr, nullptr);
    sqlite3_create_function(db, Divide(), 2, flags, nullptr, DivideFn, nullptr, nullptr);
    sqlite3_create_function(db, IntDivide(), 2, flags, nullptr, WholeDivideFn<false>, nullptr, nullptr);
    sqlite3_create_function(db, Modulo(), 2, flags, nullptr, WholeDivideFn<true>, nullptr, nullptr);
    sqlite3_create_function(db, Power(), 2, flags, nullptr, PowerFn, nullptr, nullptr);
}

} // namespace zdb::JetOperators
