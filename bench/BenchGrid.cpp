// Times to the first rows painted by an offscreen data grid: a table of a million rows against
// one of a thousand, the same through a two-table join in the view layout, a title click that
// sorts a text column and a "contains" filter, each against SQLite stepping the same statement.
#include "BenchOptions.h"
#include "Connection.h"
#include "LocalTime.h"
#include "TDBGridEx.h"
#include "TDataSet.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sqlite3.h>

namespace {

// Repetitions in Best below; only the fastest run counts.
constexpr int Runs = 5;

// With `needles`, a dozen names hold the searched word, spread over the table.
void Fill(zdb::TConnection& db, const QString& table, int rows, bool needles)
{
    db.Execute(QStringLiteral("CREATE TABLE %1 (ID COUNTER PRIMARY KEY, NAME VARCHAR(50), CITY INTEGER, QTY INTEGER)").arg(table));
    db.BeginTrans();
    zdb::TStatement insert = db.Prepare(QStringLiteral("INSERT INTO %1 (NAME, CITY, QTY) VALUES (:a, :b, :c)").arg(table));
    for (int i = 0; i < rows; ++i) {
        // Needle rows fall where i modulo rows/12 is 7, e.g. rows 7, 83,340 and 166,673 of a
        // million; when needles is false the && skips the modulo, so the divisor only matters for
        // tables that get needles.
        const bool needle = needles && i % (rows / 12) == 7;
        // The multiplier scatters the numbers so that name order differs from insertion order;
        // with 1,000 rows, row 2 gets client 838.
        insert.Bind("a", QStringLiteral("client %1 %2").arg((i * 7919) % rows).arg(needle ? "needle" : "x"));
        insert.Bind("b", i % 5);
        insert.Bind("c", i % 100);
        insert.Execute();
    }
    db.CommitTrans();
}

// Fastest of Runs calls, each returning its own seconds.
double Best(const std::function<double()>& run)
{
    double best = 1e9;
    for (int i = 0; i < Runs; ++i)
        best = std::min(best, run());
    return best;
}

// Seconds from the opening of the data set in a grid to its first paint; with an action, from
// the action on the painted grid to the next paint.
double ToFirstPaint(zdb::TDataSet& data, const std::function<void(TDBGridEx&)>& action = nullptr)
{
    QElapsedTimer timer;
    // The timer starts before the source and grid are built, so their construction counts in the
    // plain open time.
    timer.start();
    zdb::TDataSource source(&data);
    TDBGridEx grid(source);
    grid.SetOptionsEx(TOptionEx::oexSortColumns | TOptionEx::oexPopupMenuColumns);
    grid.resize(800, 500);
    data.Open();
    grid.show();
    if (action) {
        // grab() renders the widget and so forces a paint; this first one completes the open, and
        // after the restart only the action and its repaint are timed.
        grid.grab();
        timer.restart();
        action(grid);
    }
    grid.grab();
    const double seconds = timer.nsecsElapsed() / 1e9;
    // Closing lets the same data set open afresh on the next run.
    data.Close();
    return seconds;
}

double OpenTime(zdb::TDataSet& data)
{
    return Best([&] { return ToFirstPaint(data); });
}

double Step(zdb::TConnection& db, const char* sql, int rows)
{
    return Best([&] {
        QElapsedTimer timer;
        timer.start();
        sqlite3_stmt* st = nullptr;
        // The engine's own SQLite handle, so the reference reads the same file and rows.
        sqlite3_prepare_v2(db.Handle(), sql, -1, &st, nullptr);
        qint64 sum = 0;
        // Stops after `rows` rows or at the end of the result, whichever comes first; taking
        // column 1's byte count makes each row's NAME be read.
        for (int i = 0; i < rows && sqlite3_step(st) == SQLITE_ROW; ++i)
            sum += sqlite3_column_bytes(st, 1);
        sqlite3_finalize(st);
        if (sum < 0)
            std::printf("?");
        return timer.nsecsElapsed() / 1e9;
    });
}

QString JoinQuery(const QString& table)
{
    return QStringLiteral("SELECT\r\n  %1.ID, %1.NAME as [Name], CITIES.LABEL as [City], %1.QTY\r\nFROM\r\n  (%1 \r\n"
                          "    LEFT OUTER JOIN CITIES ON ( %1.CITY = CITIES.ID ))")
        .arg(table);
}

void Ratio(const char* name, double value, double reference, double limit)
{
    // The limit is only printed beside the ratio, not checked.
    std::printf("ratio %s: %.2f (target < %.1f)\n", name, value / reference, limit);
}

} // namespace

int main(int argc, char** argv)
{
    PinLocalTimeZone();
    // Set before QApplication is built, since Qt picks its platform plugin then; the grids render
    // without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const TBenchOptions options(argc, argv);
    const int bigRows = options.Size(1000000, 20000), smallRows = 1000;
    QTemporaryDir folder;
    qputenv("ZIDO_REGISTRY_DIR", folder.filePath(QStringLiteral("registry")).toLocal8Bit());
    const QString file = folder.filePath(QStringLiteral("bench.mdb"));
    zdb::TConnection::CreateDatabase(file);
    zdb::TConnection db;
    db.SetDataSource(file);
    db.Open();
    Fill(db, QStringLiteral("BIG"), bigRows, true);
    Fill(db, QStringLiteral("SMALL"), smallRows, false);
    db.Execute(QStringLiteral("CREATE TABLE CITIES (ID INTEGER PRIMARY KEY, LABEL VARCHAR(20))"));
    for (int i = 0; i < 5; ++i)
        db.Execute(QStringLiteral("INSERT INTO CITIES (ID, LABEL) VALUES (%1, 'city %1')").arg(i));

    zdb::TTableDataSet big(db), small(db);
    big.SetTableName(QStringLiteral("BIG"));
    small.SetTableName(QStringLiteral("SMALL"));
    // The printed open ratio divides the million-row time by the thousand-row one, with a target
    // below 2.
    const double openBig = OpenTime(big), openSmall = OpenTime(small);
    std::printf("open table of %d rows: %.4f s, of %d rows: %.4f s\n", bigRows, openBig, smallRows, openSmall);

    zdb::TQueryDataSet joinBig(db), joinSmall(db);
    joinBig.SetSQL(JoinQuery(QStringLiteral("BIG")));
    joinSmall.SetSQL(JoinQuery(QStringLiteral("SMALL")));
    const double queryBig = OpenTime(joinBig), querySmall = OpenTime(joinSmall);
    std::printf("open join of %d rows: %.4f s, of %d rows: %.4f s\n", bigRows, queryBig, smallRows, querySmall);

    const double sort = Best([&] {
        return ToFirstPaint(big, [](TDBGridEx& grid) {
            QHeaderView* header = grid.horizontalHeader();
            const int section = 1; // NAME
            // Ten pixels into section 1, NAME after ID, at half the header's height, in viewport
            // coordinates.
            const QPoint at(header->sectionViewportPosition(section) + 10, header->height() / 2);
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
        });
    });
    const double sortRef = Step(db, "SELECT * FROM BIG ORDER BY NAME", 100);
    std::printf("sort by a title click: %.4f s, ORDER BY stepped 100 rows: %.4f s\n", sort, sortRef);

    zdb::TQueryDataSet all(db);
    all.SetSQL(QStringLiteral("SELECT * FROM BIG"));
    const double filter = Best([&] {
        return ToFirstPaint(all, [](TDBGridEx& grid) { grid.ApplyFilterItem(grid.ColumnIndexOf(QStringLiteral("NAME")), 5, QStringLiteral("needle")); });
    });
    // Reference: SQLite steps the whole table through the same contains condition, since the
    // matches are spread to its end.
    const double filterRef = Step(db, "SELECT * FROM BIG WHERE NAME LIKE '%needle%' ESCAPE '\\'", bigRows);
    std::printf("filter contains: %.4f s, the condition stepped to its end: %.4f s\n", filter, filterRef);

    Ratio("open", openBig, openSmall, 2);
    Ratio("open_query", queryBig, querySmall, 2);
    Ratio("sort", sort, sortRef, 2);
    Ratio("filter", filter, filterRef, 1.5);
    return 0;
}
