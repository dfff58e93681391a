/*
 * Measures three ratios, and MeasureQueries runs the three in turn. The first compares prefix LIKE
 * queries on the same rows held by the engine and by a raw SQLite file. The second compares
 * translation time across two nesting depths of scalar sub-queries. The third runs a stream of
 * newly generated mixed SELECTs against both databases. The LIKE and mix measurements pass the
 * same texts through EngineRows and RawRows and end the process if the summed first columns
 * differ. Any SQLite failure seen by Check also ends the process with status 1.
 */
#include "BenchDbQueries.h"

#include "BenchTiming.h"
#include "Connection.h"
#include "JetTranslator.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>

namespace {

void Check(int rc, sqlite3* db)
{
    // SQLITE_ROW and SQLITE_DONE count as success, so Check can wrap sqlite3_step results as well
    // as calls that return SQLITE_OK; anything else prints the handle's last message and exits.
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

sqlite3* OpenRaw(const QString& file)
{
    sqlite3* db = nullptr;
    Check(sqlite3_open_v2(QFile::encodeName(file).constData(), &db,
              SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr),
        db);
    return db;
}

// Rows of a statement prepared anew, bound with `param` when it names one: the sum of their
// first column.
qint64 RawRows(sqlite3* db, const QByteArray& sql, const QByteArray& param = {})
{
    sqlite3_stmt* s = nullptr;
    // Preparing on every call puts parsing inside the timed work, as EngineRows also prepares each
    // statement anew.
    Check(sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &s, nullptr), db);
    if (!param.isEmpty())
        sqlite3_bind_text(s, 1, param.constData(), int(param.size()), SQLITE_TRANSIENT);
    qint64 sum = 0;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW)
        sum += sqlite3_column_int64(s, 0);
    // rc is the first result that is not a row; SQLITE_DONE passes, an error ends the process.
    Check(rc, db);
    sqlite3_finalize(s);
    return sum;
}

// A new database file of the engine, open.
void OpenNew(zdb::TConnection& engine, const QString& file)
{
    zdb::TConnection::CreateDatabase(file);
    engine.SetDataSource(file);
    engine.Open();
}

// Engine side of RawRows: prepares `sql`, binds each entry of `params` by name and sums column 0
// as a 64-bit integer, so the two totals compare directly.
qint64 EngineRows(zdb::TConnection& db, const QString& sql, const QVariantMap& params = {})
{
    zdb::TStatement s = db.Prepare(sql);
    s.BindAll(params);
    qint64 sum = 0;
    while (s.Next())
        sum += s.Int64(0);
    return sum;
}

QString RandomName(QRandomGenerator& random)
{
    QString name;
    for (int i = 0; i < 6; ++i) {
        // Subtracting 32 from a lower-case ASCII letter gives its capital, e.g. 'c' (99) becomes
        // 'C' (67), so names and prefixes mix cases at random.
        const char letter = char('a' + random.bounded(26));
        name += QChar(random.bounded(2) ? letter : char(letter - 32));
    }
    return name;
}

// NAME LIKE 'ab%' and NAME LIKE :p on an indexed text column, against SQLite's LIKE on a NOCASE
// index of the same rows.
double LikePrefix(const TBenchOptions& options)
{
    const int rows = options.Size(1000000, 20000), queries = options.Size(200, 20);
    // dir is declared before engine, so engine is destroyed before the folder is removed.
    QTemporaryDir dir;
    zdb::TConnection engine;
    OpenNew(engine, dir.filePath("like.rivo"));
    engine.Execute("CREATE TABLE T (ID COUNTER, NAME VARCHAR(50), PRIMARY KEY (ID))");
    sqlite3* raw = OpenRaw(dir.filePath("like.sqlite"));
    Check(sqlite3_exec(raw, "CREATE TABLE T (ID INTEGER PRIMARY KEY, NAME TEXT COLLATE NOCASE)", nullptr,
              nullptr, nullptr),
        raw);
    // A fixed seed gives the same names and prefixes on every run.
    QRandomGenerator random(7);
    engine.BeginTrans();
    Check(sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr), raw);
    zdb::TStatement insert = engine.Prepare("INSERT INTO T (NAME) VALUES (:n)");
    sqlite3_stmt* rawInsert = nullptr;
    Check(sqlite3_prepare_v2(raw, "INSERT INTO T (NAME) VALUES (?1)", -1, &rawInsert, nullptr), raw);
    // Each name goes into both tables in the same order; the sums compared below add the ID of
    // every matched row, so they agree only if both sides number the rows alike.
    for (int i = 0; i < rows; ++i) {
        const QString name = RandomName(random);
        insert.Bind("n", name);
        insert.Execute();
        const QByteArray utf8 = name.toUtf8();
        sqlite3_bind_text(rawInsert, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        Check(sqlite3_step(rawInsert), raw);
        // Reset lets the one prepared insert be stepped again; the next loop replaces its binding.
        sqlite3_reset(rawInsert);
    }
    sqlite3_finalize(rawInsert);
    engine.CommitTrans();
    Check(sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr), raw);
    // The indexes are built after the commit, so the inserts don't maintain them row by row.
    engine.Execute("CREATE INDEX IX_NAME ON T (NAME)");
    Check(sqlite3_exec(raw, "CREATE INDEX IX_NAME ON T (NAME)", nullptr, nullptr, nullptr), raw);

    QStringList prefixes;
    for (int i = 0; i < queries; ++i)
        prefixes << RandomName(random).left(2);
    qint64 engineSum = 0, rawSum = 0;
    // Every prefix is queried twice, as a literal and as a bound parameter, so 200 prefixes make
    // the 400 statements printed below.
    const double engineSeconds = Best([&] {
        engineSum = 0;
        for (const QString& prefix : prefixes) {
            engineSum += EngineRows(engine, "SELECT ID, NAME FROM T WHERE NAME LIKE '" + prefix + "%'");
            engineSum
                += EngineRows(engine, "SELECT ID, NAME FROM T WHERE NAME LIKE :p", { { "p", prefix + '%' } });
        }
    });
    const double rawSeconds = Best([&] {
        rawSum = 0;
        for (const QString& prefix : prefixes) {
            rawSum += RawRows(raw, "SELECT ID, NAME FROM T WHERE NAME LIKE '" + prefix.toUtf8() + "%'");
            rawSum += RawRows(raw, "SELECT ID, NAME FROM T WHERE NAME LIKE ?1", prefix.toUtf8() + '%');
        }
    });
    sqlite3_close(raw);
    if (engineSum != rawSum) {
        std::fprintf(stderr, "the two LIKE queries disagree\n");
        std::exit(1);
    }
    std::printf(
        "engine like_prefix %d rows, %d queries: %.4f s\n", rows, int(2 * prefixes.size()), engineSeconds);
    std::printf(
        "sqlite like_prefix %d rows, %d queries: %.4f s\n", rows, int(2 * prefixes.size()), rawSeconds);
    // Above 1 the engine is slower: 0.6 s against 0.3 s gives 2.
    return engineSeconds / rawSeconds;
}

// Translating scalar sub-queries nested 1,000 deep against 100 deep, by depth.
double TranslateDepth()
{
    const auto nested = [](int depth) {
        // nested(2) yields SELECT (SELECT N + (SELECT N + 1 FROM T) FROM T): depth openings, the
        // constant 1, then depth closings.
        return "SELECT " + QString("(SELECT N + ").repeated(depth) + '1'
            + QString(" FROM T)").repeated(depth);
    };
    const QString deep = nested(1000), shallow = nested(100);
    const double deepSeconds = Best([&] {
        for (int i = 0; i < 20; ++i)
            zdb::Translate(deep);
    });
    const double shallowSeconds = Best([&] {
        for (int i = 0; i < 200; ++i)
            zdb::Translate(shallow);
    });
    std::printf("translate 1000 nested sub-queries: %.6f s\n", deepSeconds / 20);
    std::printf("translate 100 nested sub-queries: %.6f s\n", shallowSeconds / 200);
    // Time per deep translation over ten times the time per shallow one, since depth grows
    // tenfold: 0.4 s / 20 = 0.02 against 10 × (0.4 s / 200) = 0.02 gives 1, while time growing
    // with the square of depth would give about 10.
    return (deepSeconds / 20) / (10 * shallowSeconds / 200);
}

// A statement of the kinds public test suites run on small tables: arithmetic, CASE, IN,
// BETWEEN, sub-queries and aggregates, its constants drawn so that each text is new.
QString MixedSelect(QRandomGenerator& random)
{
    // n() draws 0–199 and column() one of a to e, the columns of t1; each call draws anew, so the
    // constants in one statement usually differ.
    const auto n = [&] { return QString::number(random.bounded(200)); };
    const auto column = [&] { return QString(QChar(u'a' + random.bounded(5))); };
    // Six shapes with equal chance; the default case is the sixth.
    switch (random.bounded(6)) {
    case 0:
        return "SELECT a + b * 2 - " + n() + ", c - d, e + " + n() + " FROM t1 WHERE " + column() + " > "
            + n() + " ORDER BY 1, 2, 3";
    case 1:
        return "SELECT CASE WHEN c > " + n() + " THEN a * 2 WHEN d < " + n()
            + " THEN b + 1 ELSE e - c END, a + b FROM t1 ORDER BY 1, 2";
    case 2:
        return "SELECT a, b - " + n() + " FROM t1 WHERE " + column() + " IN (" + n() + ", " + n() + ", " + n()
            + ") OR e BETWEEN " + n() + " AND " + n() + " ORDER BY 1, 2";
    case 3:
        return "SELECT count(*), sum(" + column() + " + " + n() + "), max(b - c) FROM t1 WHERE d BETWEEN "
            + n() + " AND " + n();
    case 4:
        return "SELECT a + " + n()
            + ", (SELECT count(*) FROM t1 AS x WHERE x.b < t1.b) FROM t1 WHERE c > (SELECT avg(c) FROM t1) - "
            + n() + " ORDER BY 1, 2";
    default:
        return "SELECT " + column() + " * " + n() + " + " + column() + ", abs(b - " + n()
            + ") FROM t1 WHERE a + b > " + n() + " AND c - d < " + n() + " ORDER BY 1, 2";
    }
}

double QueryMix(const TBenchOptions& options)
{
    const int count = options.Size(3000, 300);
    QTemporaryDir dir;
    zdb::TConnection engine;
    OpenNew(engine, dir.filePath("mix.rivo"));
    sqlite3* raw = OpenRaw(dir.filePath("mix.sqlite"));
    const QString create = "CREATE TABLE t1 (a INTEGER, b INTEGER, c INTEGER, d INTEGER, e INTEGER)";
    engine.Execute(create);
    Check(sqlite3_exec(raw, create.toUtf8().constData(), nullptr, nullptr, nullptr), raw);
    QRandomGenerator random(11);
    // Thirty rows of five values in 0–249, inserted as literal text into both databases.
    for (int i = 0; i < 30; ++i) {
        QStringList values;
        for (int c = 0; c < 5; ++c)
            values << QString::number(random.bounded(250));
        const QString insert = "INSERT INTO t1 VALUES (" + values.join(", ") + ")";
        engine.Execute(insert);
        Check(sqlite3_exec(raw, insert.toUtf8().constData(), nullptr, nullptr, nullptr), raw);
    }
    // each run its own texts, so that no translation is kept from a run before
    QList<QStringList> runs;
    // All texts are generated before any timing, so building strings stays out of the
    // measurements.
    for (int run = 0; run < 3; ++run) {
        QStringList texts;
        for (int i = 0; i < count; ++i)
            texts << MixedSelect(random);
        runs << texts;
    }
    // 1e9 seconds starts each minimum above any real time.
    double engineSeconds = 1e9, rawSeconds = 1e9;
    for (const QStringList& texts : runs) {
        // The sums restart with each list, so the check below compares that run's results only.
        qint64 engineSum = 0, rawSum = 0;
        engineSeconds = std::min(engineSeconds,
            Best(
                [&] {
                    for (const QString& sql : texts)
                        engineSum += EngineRows(engine, sql);
                },
                1));
        rawSeconds = std::min(rawSeconds,
            Best(
                [&] {
                    for (const QString& sql : texts)
                        rawSum += RawRows(raw, sql.toUtf8());
                },
                1));
        if (engineSum != rawSum) {
            std::fprintf(stderr, "the two query mixes disagree\n");
            std::exit(1);
        }
    }
    sqlite3_close(raw);
    std::printf("engine query_mix %d statements: %.4f s\n", count, engineSeconds);
    std::printf("sqlite query_mix %d statements: %.4f s\n", count, rawSeconds);
    return engineSeconds / rawSeconds;
}

} // namespace

// Each ratio above 1 means the engine side took longer than its reference, SQLite or, for
// TranslateDepth, ten times the shallow time.
TQueryRatios MeasureQueries(const TBenchOptions& options)
{
    TQueryRatios ratios;
    ratios.LikePrefix = LikePrefix(options);
    ratios.TranslateDepth = TranslateDepth();
    ratios.QueryMix = QueryMix(options);
    return ratios;
}
