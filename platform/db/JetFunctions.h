#pragma once

#include <QStringList>

struct sqlite3;

namespace zdb::JetFunctions {

// The collation of text columns: without regard to case, accented letters too; accented
// letters sort beside their base letter.
inline const char* CollationName() { return "JET"; }

// Registers the collation, a case-blind LIKE and the Jet functions on a connection.
void Register(sqlite3* db);

// The SQLite name of a function that the translator writes itself (CAST as CLNG, EXTRACT as
// YEAR...), CBYTE, CSNG and CCUR too, which Jet SQL does not call by name, and SERIAL, the
// serial number of a date.
QString WrittenSqlName(const char* jetName);

// The Jet name behind an SQLite name of this layer (jet_mid -> MID); empty for any other.
QString JetNameOf(const QString& sqlName);

// Every Jet function that a query may call, by its Jet name.
QStringList JetNames();

// What a function gives, as far as its name tells: numbers and dates hold no letters, so
// their comparisons need no collation.
enum class TResultKind { Any, Number, Date };

// A function as a query calls it. SqlName is a Jet function's (LEFT -> jet_left), empty when the name
// is left as written (COUNT, SUM, ABS...).
struct TCall {
    QString SqlName;
    TResultKind Result = TResultKind::Any;
    bool Aggregate = false; // COUNT, SUM...
    bool Conversion = false; // CINT, CDBL...: a date converts as its serial number (SERIAL)
};

// The call of a function by its name, without regard to case.
const TCall& CallOf(QStringView name);

// The collation's order: <0, 0, >0. Texts compare by their collation letters first, then the
// shorter first, then by their case-folded characters.
int Compare(const QString& a, const QString& b);

// The letter a character sorts as: its base letter (without accent), case folded.
QChar CollationLetter(QChar c);

} // namespace zdb::JetFunctions
