#pragma once

struct sqlite3;

// Jet's arithmetic where SQLite's differs: dates in sums and differences, division by zero,
// whole-number division and remainders, powers. The translator calls these for the operators
// + - / \ MOD ^.
namespace zdb::JetOperators {

inline const char* Add() { return "jet_add"; }       // a + b: a date plus days is a date
inline const char* Subtract() { return "jet_sub"; }  // a - b: a date minus a date is days
inline const char* Divide() { return "jet_div"; }       // a / b: a zero b is an error
inline const char* IntDivide() { return "jet_intdiv"; }
inline const char* Modulo() { return "jet_mod"; }
inline const char* Power() { return "jet_power"; }

void Register(sqlite3* db);

} // namespace zdb::JetOperators
