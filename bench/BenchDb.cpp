// Inserts a million rows in one transaction and scans them, through the engine and through
// raw SQLite on a plain file; turns a script-heavy page of 200 KB and of 2 MB into text; looks
// rows up one at a time by key; times the translator's queries (BenchDbQueries.cpp). Prints the
// times and their ratios.
#include "BenchDbQueries.h"
#include "BenchOptions.h"
#include "Connection.h"
#include "UHTMLExtract.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>

namespace {

// Inserts and lookups share this formula, so the sums agree and a name can be found from its row
// number.
QString NameOf(int i) { return QStringLiteral("name %1").arg(i); }

// Creating the file and the table happens before the timer starts, so only the inserts and the
// commit are timed. elapsed() is in milliseconds, so the figure has a resolution of 1 ms.
double EngineInsert(const QString& file, int rows)
{
    zdb::TConnection::CreateDatabase(file);
    zdb::TConnection db;
    db.SetDataSource(file);
    db.Open();
    db.Execute("CREATE TABLE T (ID COUNTER, NAME VARCHAR(50), N INTEGER, PRIMARY KEY (ID))");
    QElapsedTimer timer;
    timer.start();
    db.BeginTrans();
    zdb::TStatement insert = db.Prepare("INSERT INTO T (NAME, N) VALUES (:name, :n)");
    // The parameter names are built once, so every Bind gets the same QString.
    const QString name = "name", n = "n";
    for (int i = 0; i < rows; ++i) {
        insert.Bind(name, NameOf(i));
        insert.Bind(n, i);
        insert.Execute();
    }
    db.CommitTrans();
    return timer.elapsed() / 1000.0;
}

// Opens the existing file. The timer starts after the open but includes the prepare, just as in
// RawScan.
double EngineScan(const QString& file, qint64& sum)
{
    zdb::TConnection db;
    db.SetDataSource(file);
    db.Open();
    QElapsedTimer timer;
    timer.start();
    zdb::TStatement scan = db.Prepare("SELECT ID, NAME, N FROM T");
    while (scan.Next()) {
        sum += scan.Int64(0) + scan.Int64(2);
        sum += scan.Text(1).size();
    }
    return timer.elapsed() / 1000.0;
}

// Also takes SQLITE_DONE and SQLITE_ROW as success, so it can wrap sqlite3_step. Any other code
// prints the handle's message and exits.
void Check(int rc, sqlite3* db)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

// Mirrors EngineInsert on a plain SQLite file: the same columns in SQLite terms, one transaction,
// and one statement reset between rows.
double RawInsert(const QByteArray& file, int rows)
{
    sqlite3* db = nullptr;
    Check(sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr), db);
    Check(sqlite3_exec(db, "CREATE TABLE T (ID INTEGER PRIMARY KEY AUTOINCREMENT, NAME TEXT, N INTEGER)", nullptr, nullptr, nullptr), db);
    QElapsedTimer timer;
    timer.start();
    Check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
    sqlite3_stmt* insert = nullptr;
    Check(sqlite3_prepare_v2(db, "INSERT INTO T (NAME, N) VALUES (:name, :n)", -1, &insert, nullptr), db);
    // The parameter indexes are looked up once by name, so the loop binds by number.
    const int name = sqlite3_bind_parameter_index(insert, ":name"), n = sqlite3_bind_parameter_index(insert, ":n");
    for (int i = 0; i < rows; ++i) {
        const QByteArray text = NameOf(i).toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the text, because `text` is destroyed at the end of
        // each pass.
        sqlite3_bind_text(insert, name, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert, n, i);
        Check(sqlite3_step(insert), db);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    Check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    // The time is taken before the close, so closing the file stays outside the figure.
    const double seconds = timer.elapsed() / 1000.0;
    sqlite3_close(db);
    return seconds;
}

double RawScan(const QByteArray& file, qint64& sum)
{
    sqlite3* db = nullptr;
    Check(sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr), db);
    QElapsedTimer timer;
    timer.start();
    sqlite3_stmt* scan = nullptr;
    Check(sqlite3_prepare_v2(db, "SELECT ID, NAME, N FROM T", -1, &scan, nullptr), db);
    while (sqlite3_step(scan) == SQLITE_ROW) {
        sum += sqlite3_column_int64(scan, 0) + sqlite3_column_int64(scan, 2);
        // Each row adds ID + N + the length of the decoded NAME. Row i = 9 has ID 10
        // (AUTOINCREMENT starts at 1), N 9 and "name 9" of 6 characters, so it adds 25.
        sum += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(scan, 1)), sqlite3_column_bytes(scan, 1)).size();
    }
    sqlite3_finalize(scan);
    const double seconds = timer.elapsed() / 1000.0;
    sqlite3_close(db);
    return seconds;
}

// A page of about `bytes` bytes, most of it script elements.
QByteArray ScriptPage(qsizetype bytes)
{
    QByteArray page = "<html><body>";
    // Appends the fixed chunk until the page holds at least `bytes` bytes, so the page overshoots
    // by less than one chunk plus the closing tags. Each chunk has a paragraph with entities and a
    // non-ASCII byte, and a script whose string contains a tag.
    while (page.size() < bytes)
        page += "<p>Caf&eacute; &amp; th\xE9</p><script type=\"text/javascript\">var x = \"<b>\";</script>";
    return page + "</body></html>";
}

double HtmlToTextSeconds(const QByteArray& page)
{
    QElapsedTimer timer;
    timer.start();
    const QByteArray text = HTMLToText(page);
    // Only the conversion is timed. An empty result is reported, and its time is still returned.
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (text.isEmpty())
        std::fprintf(stderr, "no text\n");
    return seconds;
}

// Keyed lookups one at a time, as a form or a rule reads one record: through the engine (prepare,
// bind, step, read, release) and through SQLite on the handle of another connection to the same
// file (the same header shim, collation and indexes) with its statement kept prepared. Microseconds
// per lookup, the best of three runs taking turns.
struct TLookupTimes {
    // Every field starts at 1e9, so the first std::min takes the measured value.
    double EngineId = 1e9, RawId = 1e9, EngineName = 1e9, RawName = 1e9;
};

// For every key it prepares, binds and steps a statement, which is released at the end of the
// pass. A key with no row adds nothing. Returns microseconds per lookup: 200 ms over 100,000 keys
// gives 2 us.
double EngineLookups(zdb::TConnection& db, const QString& sql, const QList<QVariant>& keys, qint64& sum)
{
    QElapsedTimer timer;
    timer.start();
    const QString param = "p";
    for (const QVariant& key : keys) {
        zdb::TStatement lookup = db.Prepare(sql);
        lookup.Bind(param, key);
        if (lookup.Next())
            sum += lookup.Value(0).toLongLong() + lookup.Value(1).toString().size()
                + lookup.Value(2).toLongLong();
    }
    return timer.nsecsElapsed() / 1e3 / keys.size();
}

// Prepared once and reset after each key, so only bind, step and read are paid per lookup. The
// key's QVariant type chooses the binding: ID keys bind as integers and NAME keys as UTF-8 text.
double RawLookups(sqlite3* db, const char* sql, const QList<QVariant>& keys, qint64& sum)
{
    QElapsedTimer timer;
    timer.start();
    sqlite3_stmt* lookup = nullptr;
    Check(sqlite3_prepare_v2(db, sql, -1, &lookup, nullptr), db);
    for (const QVariant& key : keys) {
        if (key.typeId() == QMetaType::QString) {
            const QByteArray text = key.toString().toUtf8();
            sqlite3_bind_text(lookup, 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_int64(lookup, 1, key.toLongLong());
        }
        if (sqlite3_step(lookup) == SQLITE_ROW) {
            const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(lookup, 1));
            sum += sqlite3_column_int64(lookup, 0)
                + QString::fromUtf8(name, sqlite3_column_bytes(lookup, 1)).size()
                + sqlite3_column_int64(lookup, 2);
        }
        sqlite3_reset(lookup);
    }
    sqlite3_finalize(lookup);
    return timer.nsecsElapsed() / 1e3 / keys.size();
}

TLookupTimes PointLookups(const TBenchOptions& options)
{
    const int rows = options.Size(100000, 2000), lookups = options.Size(100000, 2000);
    QTemporaryDir dir;
    const QString file = dir.filePath("lookup.rivo");
    zdb::TConnection::CreateDatabase(file);
    zdb::TConnection db, other;
    db.SetDataSource(file);
    db.Open();
    db.Execute("CREATE TABLE T (ID COUNTER, NAME VARCHAR(50), N INTEGER, PRIMARY KEY (ID))");
    // The unique index lets NAME lookups go by key as well as ID lookups.
    db.Execute("CREATE UNIQUE INDEX IX_NAME ON T (NAME)");
    db.BeginTrans();
    zdb::TStatement insert = db.Prepare("INSERT INTO T (NAME, N) VALUES (:name, :n)");
    for (int i = 0; i < rows; ++i) {
        insert.Bind("name", NameOf(i));
        insert.Bind("n", i);
        insert.Execute();
    }
    db.CommitTrans();
    other.SetDataSource(file);
    other.Open();
    QList<QVariant> ids, names;
    for (int i = 0; i < lookups; ++i) {
        // With rows = 100,000, i = 1 gives row 7919, looked up as ID 7920 and as NAME "name 7919";
        // i = 13 gives 102,947 mod 100,000 = 2,947.
        const int row = int(qint64(i) * 7919 % rows);
        ids << row + 1;
        names << NameOf(row);
    }
    TLookupTimes t;
    // Each run goes engine by ID, raw by ID, raw by NAME, engine by NAME. engineSum and rawSum
    // each collect both kinds of key, and they must match, so both sides found the same rows
    // overall.
    for (int run = 0; run < 3; ++run) {
        qint64 engineSum = 0, rawSum = 0;
        t.EngineId = std::min(
            t.EngineId, EngineLookups(db, "SELECT ID, NAME, N FROM T WHERE ID = :p", ids, engineSum));
        t.RawId = std::min(
            t.RawId, RawLookups(other.Handle(), "SELECT ID, NAME, N FROM T WHERE ID = ?1", ids, rawSum));
        t.RawName = std::min(t.RawName,
            RawLookups(other.Handle(), "SELECT ID, NAME, N FROM T WHERE NAME = ?1", names, rawSum));
        t.EngineName = std::min(
            t.EngineName, EngineLookups(db, "SELECT ID, NAME, N FROM T WHERE NAME = :p", names, engineSum));
        if (engineSum != rawSum) {
            std::fprintf(stderr, "the lookups disagree\n");
            std::exit(1);
        }
    }
    return t;
}

void PrintPointLookups(const TBenchOptions& options)
{
    const TLookupTimes t = PointLookups(options);
    std::printf("engine point lookup ID = :id: %.2f us\n", t.EngineId);
    std::printf("sqlite point lookup ID = ?: %.2f us\n", t.RawId);
    std::printf("engine point lookup NAME = :p: %.2f us\n", t.EngineName);
    std::printf("sqlite point lookup NAME = ?: %.2f us\n", t.RawName);
    // The reported ratio is the worse of the two kinds of key.
    std::printf("ratio point_lookup: %.3f (target < 1.3)\n",
        std::max(t.EngineId / t.RawId, t.EngineName / t.RawName));
}

} // namespace

int main(int argc, char** argv)
{
    const TBenchOptions options(argc, argv);
    const int rows = options.Size(1000000, 20000);
    // Each figure is the best of three runs, engine and SQLite taking turns, so that the
    // load of the machine weighs the same on both.
    constexpr int Runs = 3;
    double engineInsert = 1e9, rawInsert = 1e9, engineScan = 1e9, rawScan = 1e9;
    for (int run = 0; run < Runs; ++run) {
        // Each run gets a fresh temporary folder, so every insert starts on an empty file and the
        // folder is removed at the end of the pass.
        QTemporaryDir dir;
        const QString engineFile = dir.filePath("bench.rivo");
        const QByteArray rawFile = QFile::encodeName(dir.filePath("bench.sqlite"));
        qint64 engineSum = 0, rawSum = 0;
        engineInsert = std::min(engineInsert, EngineInsert(engineFile, rows));
        rawInsert = std::min(rawInsert, RawInsert(rawFile, rows));
        rawScan = std::min(rawScan, RawScan(rawFile, rawSum));
        engineScan = std::min(engineScan, EngineScan(engineFile, engineSum));
        // Both files hold rows made from the same i with the same names, so the scan sums must
        // agree.
        if (engineSum != rawSum) {
            std::fprintf(stderr, "the two scans disagree\n");
            return 1;
        }
    }
    // 200 * 1000 and 2000 * 1000 bytes, and the other pair 20 and 200 thousand, so in both cases
    // the big page is ten times the small one.
    const QByteArray smallPage = ScriptPage(options.Size(200, 20) * 1000),
                     bigPage = ScriptPage(options.Size(2000, 200) * 1000);
    double htmlSmall = 1e9, htmlBig = 1e9;
    for (int run = 0; run < Runs; ++run) {
        htmlSmall = std::min(htmlSmall, HtmlToTextSeconds(smallPage));
        htmlBig = std::min(htmlBig, HtmlToTextSeconds(bigPage));
    }
    const TQueryRatios queries = MeasureQueries(options);
    std::printf("engine insert %d rows: %.3f s\n", rows, engineInsert);
    std::printf("sqlite insert %d rows: %.3f s\n", rows, rawInsert);
    std::printf("engine scan %d rows: %.3f s\n", rows, engineScan);
    std::printf("sqlite scan %d rows: %.3f s\n", rows, rawScan);
    std::printf("html_text 200 KB: %.4f s\n", htmlSmall);
    std::printf("html_text 2 MB: %.4f s\n", htmlBig);
    std::printf("ratio insert: %.3f (target < 1.15)\n", engineInsert / rawInsert);
    std::printf("ratio scan: %.3f (target < 1.15)\n", engineScan / rawScan);
    // Dividing by ten times the small time gives 1.0 when the cost grows in proportion to the
    // page: 4 ms for 200 KB and 40 ms for 2 MB give 1.0.
    std::printf("ratio html_text: %.3f (target < 1.5)\n", htmlBig / (10 * htmlSmall));
    // Builds its own database and prints its own lines among the ratios.
    PrintPointLookups(options);
    std::printf("ratio like_prefix: %.3f (target < 3)\n", queries.LikePrefix);
    std::printf("ratio translate_depth: %.3f (target < 1.5)\n", queries.TranslateDepth);
    std::printf("ratio query_mix: %.3f (target < 1.3)\n", queries.QueryMix);
    return 0;
}
