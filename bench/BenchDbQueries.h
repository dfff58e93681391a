#pragma once

#include "BenchOptions.h"

// The figures of the translator in bench_db: prefix LIKE against SQLite's own on a NOCASE index,
// translation time by nesting depth, and new statements of a mixed kind against SQLite.
struct TQueryRatios {
    double LikePrefix = 0;
    double TranslateDepth = 0;
    double QueryMix = 0;
};

TQueryRatios MeasureQueries(const TBenchOptions& options);
