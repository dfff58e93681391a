#pragma once

#include <QString>

struct sqlite3_context;
struct sqlite3_value;

// What the engine's SQL functions share to read their arguments and give their results.
namespace zdb::JetResults {

bool AnyNull(int argc, sqlite3_value** argv);
void ResultText(sqlite3_context* ctx, const QString& s);
void ResultError(sqlite3_context* ctx, const QString& message);
// A whole number as an integer, any other as a real.
void ResultNumber(sqlite3_context* ctx, double d);
// A date given as seconds from Jet's day 0 (JetValues::DateSeconds), in its stored form; an error
// naming the operation when it lies outside the years 100 to 9999 that Jet holds.
void ResultDateSeconds(sqlite3_context* ctx, qint64 seconds, const QString& operation);

} // namespace zdb::JetResults
