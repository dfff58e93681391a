#pragma once

#include <QString>

// The sample application of view_demo and bench_view, in `folder`: the application database
// "app.res" (RUNTIME 1) whose one view, PK_VIEW 1 "Orders", has `sql` as its QUERY_SQL, and the
// data file "app.db" with CLIENT (ID COUNTER, NAME VARCHAR(50)): O'Brien, Smith and
// x' OR 'a'='a; and ORDER (ID COUNTER, CLIENT INTEGER, AMOUNT Currency, PAID BIT): (1, 10.5,
// yes), (1, 20, no), (2, 7.25, yes), (3, 100, no), (2, 3, no), or `orders` rows made alike.
void WriteViewSample(const QString& folder, const QString& sql, int orders = 5);
