#pragma once

// What the statistics editor stores and the runtime reads: the sort mode of a grouping field
// (SORT_MODE of T_QSTAT_FIELDS) and the counting query of one field.
#include <QString>
#include <array>

enum class TStatSortMode : int {
    None = 0,      // the database's order
    CountDesc = 1, // by count, largest first
    CountAsc = 2,  // by count, smallest first
    ValueDesc = 3, // by value, Z to A
    ValueAsc = 4,  // by value, A to Z
};

// The editor's four sort commands (actModeSort1 to actModeSort4), in order.
inline constexpr std::array<TStatSortMode, 4> StatSortCommands
    = { TStatSortMode::CountDesc, TStatSortMode::CountAsc, TStatSortMode::ValueAsc, TStatSortMode::ValueDesc };

// The command (0 to 3) that shows a stored SORT_MODE; 0 for 0 or an unknown value.
int StatSortCommandOf(int stored);
// The SORT_MODE stored for a command (0 to 3).
int StatSortStored(int command);

// "ORDER BY 2 DESC" and the like for SORT_MODE 1 to 4, empty for any other value.
QString StatOrderLine(int sortMode);

// The counting query of a grouping field, as lines: the field's values with their record
// counts (VCOUNT), then the order line of the sort mode when it has one. Throws EZidoError
// for a name that cannot be bracketed.
QString StatisticsSQL(const QString& table, const QString& field, int sortMode);

// The column of the counts in StatisticsSQL.
inline constexpr char StatCountColumn[] = "VCOUNT";
