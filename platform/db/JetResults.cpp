/*
 * Gives SQLite the results of the engine's functions: a test for null arguments, texts and errors
 * passed as UTF-8, whole numbers as integers, and dates in their stored form or as a range error
 * that names the operation.
 */
#include "JetResults.h"

#include "DbMessages.h"
#include "JetValues.h"

#include <QByteArray>
#include <cmath>
#include <sqlite3.h>

namespace zdb::JetResults {

bool AnyNull(int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return true;
    return false;
}

void ResultText(sqlite3_context* ctx, const QString& s)
{
    const QByteArray utf8 = s.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, because utf8 is freed on return.
    sqlite3_result_text64(ctx, utf8.constData(), sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void ResultError(sqlite3_context* ctx, const QString& message)
{
    const QByteArray utf8 = message.toUtf8();
    sqlite3_result_error(ctx, utf8.constData(), int(utf8.size()));
}

void ResultNumber(sqlite3_context* ctx, double d)
{
    // Below 9e15 every whole double converts exactly: 3.0 gives the integer 3, while 2.5 stays a
    // real.
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9e15)
        sqlite3_result_int64(ctx, sqlite3_int64(d));
    else
        sqlite3_result_double(ctx, d);
}

void ResultDateSeconds(sqlite3_context* ctx, qint64 seconds, const QString& operation)
{
    const QString text = JetValues::SecondsDateText(seconds);
    if (text.isEmpty())
        return ResultError(ctx, DbMessages::DateOutOfRange(operation));
    ResultText(ctx, text);
}

} // namespace zdb::JetResults
