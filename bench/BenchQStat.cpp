// What a statistics button runs: the counting query of a text field through the engine (its
// case-blind collation) and a dataset into the slices, against raw SQLite's GROUP BY ...
// COLLATE NOCASE on a plain file with the same million rows of 40 values, a third of them
// accented or in other cases. Prints the times and their ratio.
#include "BenchOptions.h"
#include "BenchTiming.h"
#include "Connection.h"
#include "QStatData.h"
#include "TDataSet.h"
#include "UQStatSort.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>

namespace {

// The forty values are cycled by i % 40, so a million rows give each value 25,000. Some values
// differ from another only by case (PARIS, lyon) or by an accent (Orleans, Orléans).
const char* const Towns[40] = { "Paris", "Lyon", "Marseille", "Toulouse", "Nice", "Nantes", "Strasbourg", "Bordeaux",
    "Lille", "Rennes", "Reims", "Toulon", "Grenoble", "Dijon", "Angers", "Brest", "Tours", "Limoges", "Amiens",
    "Perpignan", "Metz", "Rouen", "Caen", "Nancy", "Orleans", "Avignon", "Calais", "PARIS", "lyon", "Genève",
    "Montréal", "Zürich", "Besançon", "Orléans", "Nîmes", "Saint-Étienne", "Châlons", "Béziers", "ÉVRY", "Sète" };

// Exits on any result code other than OK, DONE or ROW, so a failed step stops the run instead of
// timing a short query.
void Check(int rc, sqlite3* db)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

void FillEngine(const QString& file, int rows)
{
    zdb::TConnection::CreateDatabase(file);
    zdb::TConnection db;
    db.SetDataSource(file);
    db.Open();
    db.Execute("CREATE TABLE T (ID COUNTER, TOWN VARCHAR(255), PRIMARY KEY (ID))");
    db.BeginTrans();
    zdb::TStatement insert = db.Prepare("INSERT INTO T (TOWN) VALUES (:t)");
    for (int i = 0; i < rows; ++i) {
        insert.Bind("t", QString::fromUtf8(Towns[i % 40]));
        insert.Execute();
    }
    db.CommitTrans();
}

void FillRaw(sqlite3* db, int rows)
{
    Check(sqlite3_exec(db, "CREATE TABLE T (ID INTEGER PRIMARY KEY, TOWN TEXT); BEGIN", nullptr, nullptr, nullptr), db);
    sqlite3_stmt* insert = nullptr;
    Check(sqlite3_prepare_v2(db, "INSERT INTO T (TOWN) VALUES (?1)", -1, &insert, nullptr), db);
    for (int i = 0; i < rows; ++i) {
        // SQLITE_STATIC is enough here, as the strings are static literals that outlive the
        // statement.
        sqlite3_bind_text(insert, 1, Towns[i % 40], -1, SQLITE_STATIC);
        Check(sqlite3_step(insert), db);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    Check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const TBenchOptions options(argc, argv);
    const int rows = options.Size(1000000, 20000);
    QTemporaryDir dir;
    const QString engineFile = dir.filePath("engine.db"), rawFile = dir.filePath("raw.sqlite");
    FillEngine(engineFile, rows);
    sqlite3* raw = nullptr;
    Check(sqlite3_open(rawFile.toUtf8().constData(), &raw), raw);
    FillRaw(raw, rows);

    zdb::TConnection db;
    db.SetDataSource(engineFile);
    db.Open();
    zdb::TQueryDataSet query(db);
    query.SetReadOnly(true);
    qsizetype slices = 0;
    const double engine = Best([&] {
        slices = ReadSlices(query, { "T", "TOWN", int(TStatSortMode::CountDesc) }).size();
        // The query is closed after each timed run, so every run starts from a closed query.
        query.Close();
    });

    int groups = 0;
    const double reference = Best([&] {
        sqlite3_stmt* select = nullptr;
        // SQLite's NOCASE folds only ASCII letters. PARIS and lyon join Paris and Lyon, while
        // Orléans stays apart from Orleans, so this query returns 38 groups.
        Check(sqlite3_prepare_v2(raw, "SELECT TOWN, count(*) AS VCOUNT FROM T GROUP BY TOWN COLLATE NOCASE ORDER BY 2 DESC",
                  -1, &select, nullptr),
            raw);
        // Reset on each timed run, so the count printed is that of a single run.
        groups = 0;
        // Each row is converted and kept, so the reference does more than step through the rows:
        // it builds a value list as well.
        QList<QPair<QString, double>> values;
        while (sqlite3_step(select) == SQLITE_ROW) {
            values.append({ QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(select, 0))),
                double(sqlite3_column_int64(select, 1)) });
            ++groups;
        }
        sqlite3_finalize(select);
    });
    sqlite3_close(raw);

    std::printf("rows: %d, values: 40\n", rows);
    std::printf("engine, statistics query into slices: %.3f s (%lld slices)\n", engine, static_cast<long long>(slices));
    std::printf("sqlite3, GROUP BY ... COLLATE NOCASE: %.3f s (%d groups)\n", reference, groups);
    std::printf("ratio qstat: %.2f (target < 1.5)\n", engine / reference);
    return 0;
}
