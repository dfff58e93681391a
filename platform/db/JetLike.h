#pragma once

// Jet's LIKE: case-blind, accents kept, the wildcards % and _, character lists [abc], [a-z]
// and [!a], and an ESCAPE character that makes the next one plain.

#include <QString>
#include <QVariant>

struct sqlite3;

namespace zdb::JetLike {

// Registers like(pattern, text[, escape]) on a connection.
void Register(sqlite3* db);

// The texts, in the order of the collation, among which lies every text that the pattern
// matches: from Low (included) to High (excluded; no end without HasHigh). Low is empty when
// the pattern begins with no plain character (a wildcard, a list), or with one whose case
// variants do not all sort as one letter.
struct TRange {
    QString Low;
    QString High;
    bool HasHigh = false;
};
TRange PrefixRange(const QString& pattern, const QString& escape);

// The two values a pattern parameter's range is bound with: for a value without a prefix, from
// the empty text to an empty blob, which every text precedes.
QVariantList RangeValues(const QVariant& pattern, const QString& escape);

} // namespace zdb::JetLike
