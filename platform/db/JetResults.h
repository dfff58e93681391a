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

} // namespace zdb::JetResults
