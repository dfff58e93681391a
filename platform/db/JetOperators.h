#pragma once

struct sqlite3;

// Jet's arithmetic where SQLite's differs: dates in sums and differences, integer division
// and powers. The translator calls these for the operators + - \ ^.
namespace zdb::JetOperators {

inline const char* Add() { return "jet_add"; }       // a + b: a date plus days is a date
inline const char* Subtract() { return "jet_sub"; }  // a - b: a date minus a date is days
inline const char* IntDivide() { return "jet_intdiv"; }
inline const char* Power() { return "jet_power"; }

void Register(sqlite3* db);

} // namespace zdb::JetOperators
