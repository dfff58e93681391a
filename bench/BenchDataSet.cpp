// Opens a table of a million rows and one of a thousand through a data set and reads the
// first 50 rows of each; then walks the big table through the data set and through a raw
// SQLite step loop on the same file that makes the same typed values (numbers, texts, booleans,
// a local date and time of each stored date). Prints the times and their ratios.
#include "BenchOptions.h"
#include "Connection.h"
#include "LocalTime.h"
#include "TDataSet.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>
#include <cstdio>
#include <sqlite3.h>

namespace {

// Both tables are read for the same 50 rows. Fill derives every value from the row index, so these
// rows hold the same values in BIG and SMALL, and main relies on that when it compares their sums.
constexpr int FirstRows = 50;

// Fills the table from the row index alone, with one prepared statement inside one transaction.
// Row 3, for instance, gets NAME "client 3", CITY Paris (3 % 3 = 0), AGE 3, QTY 3, RATE 0.75,
// PRICE 4.5, BORN 1970-01-01 08:30:03 and ACTIVE false.
void Fill(zdb::TConnection& db, const QString& table, int rows)
{
    db.Execute(QStringLiteral("CREATE TABLE %1 (ID COUNTER PRIMARY KEY, NAME VARCHAR(50), CITY VARCHAR(50), "
                              "AGE INTEGER, QTY INTEGER, RATE FLOAT, PRICE Currency, BORN DATETIME, ACTIVE BIT, "
                              "NOTES MEMO)")
                   .arg(table));
    db.BeginTrans();
    zdb::TStatement insert = db.Prepare(QStringLiteral("INSERT INTO %1 (NAME, CITY, AGE, QTY, RATE, PRICE, BORN, "
                                                       "ACTIVE, NOTES) VALUES (:a, :b, :c, :d, :e, :f, :g, :h, :i)")
                                            .arg(table));
    // addSecs(i) spaces the dates one second apart: row 100,000 is 27 h 46 min 40 s later, at
    // 1970-01-02 12:16:40.
    const QDateTime born(QDate(1970, 1, 1), QTime(8, 30));
    for (int i = 0; i < rows; ++i) {
        insert.Bind("a", QStringLiteral("client %1").arg(i));
        insert.Bind("b", i % 3 ? QStringLiteral("Lyon") : QStringLiteral("Paris"));
        insert.Bind("c", i % 90);
        insert.Bind("d", i);
        insert.Bind("e", i * 0.25);
        insert.Bind("f", i * 1.5);
        insert.Bind("g", born.addSecs(i));
        insert.Bind("h", i % 2 == 0);
        insert.Bind("i", QStringLiteral("a few words about client %1").arg(i));
        insert.Execute();
    }
    db.CommitTrans();
}

// Seconds to open the table and read its first rows, the best of several runs.
double OpenAndRead(zdb::TConnection& db, const QString& table, qint64& sum)
{
    // Keeps the fastest of twenty runs. Each run builds a new data set, so every sample pays for
    // opening. The sum adds the text length of every field value, which gives the reads a use and
    // lets main compare the two tables.
    double best = 1e9;
    for (int run = 0; run < 20; ++run) {
        QElapsedTimer timer;
        timer.start();
        zdb::TTableDataSet data(db);
        data.SetTableName(table);
        data.Open();
        // Stops at 50 rows or at Eof, whichever comes first.
        for (int row = 0; row < FirstRows && !data.Eof(); ++row, data.Next())
            for (int f = 0; f < data.FieldCount(); ++f)
                sum += data.Fields(f).Value().toString().size();
        best = std::min(best, timer.nsecsElapsed() / 1e9);
    }
    return best;
}

// Walks every row once, timed from before the open. For each field it adds the text length when
// the value is a QString and 1 otherwise. RawScan applies the same rule, so their sums must be
// equal.
double DataSetScan(zdb::TConnection& db, qint64& sum)
{
    QElapsedTimer timer;
    timer.start();
    zdb::TTableDataSet data(db);
    data.SetTableName("BIG");
    data.Open();
    const int fields = data.FieldCount();
    for (data.First(); !data.Eof(); data.Next()) {
        for (int f = 0; f < fields; ++f) {
            const QVariant value = data.Fields(f).Value();
            // The length is read through constData, without converting the value.
            sum += value.typeId() == QMetaType::QString ? static_cast<const QString*>(value.constData())->size() : 1;
        }
    }
    return timer.nsecsElapsed() / 1e9;
}

// What the raw loop makes of a column, from its declared type, as the data set does.
enum class TRawKind { Integer, Double, Boolean, DateTime, Text };

// Compares the declared type without regard to case. Any other name, or a null declared type such
// as an expression column gives, is read as text.
TRawKind RawKindOf(const char* declared)
{
    const QByteArray type = QByteArray(declared ? declared : "").toUpper();
    if (type == "COUNTER" || type == "INTEGER")
        return TRawKind::Integer;
    if (type == "DOUBLE" || type == "CURRENCY")
        return TRawKind::Double;
    if (type == "BIT")
        return TRawKind::Boolean;
    if (type == "DATETIME")
        return TRawKind::DateTime;
    return TRawKind::Text;
}

// Reads count ASCII digits from position from as a decimal number, without checking them. In
// "1970-01-01", positions 5 and 6 give 1.
int Digits(const unsigned char* text, int from, int count)
{
    int value = 0;
    for (int i = from; i < from + count; ++i)
        value = value * 10 + (text[i] - '0');
    return value;
}

// A local date and time from the stored "yyyy-MM-dd hh:mm:ss".
QDateTime StoredDateTime(const unsigned char* text, int bytes)
{
    // Fewer than 19 bytes cannot hold the full pattern, so an invalid QDateTime is returned.
    // Longer text is read at fixed positions, so anything after the seconds is ignored.
    if (bytes < 19)
        return {};
    // A QDateTime built from a date and a time with no zone is local time.
    return QDateTime(QDate(Digits(text, 0, 4), Digits(text, 5, 2), Digits(text, 8, 2)),
        QTime(Digits(text, 11, 2), Digits(text, 14, 2), Digits(text, 17, 2)));
}

QVariant RawValue(sqlite3_stmt* scan, int c, TRawKind kind)
{
    // Null is checked first, so every kind gives an invalid QVariant for a null cell rather than
    // 0, false or an empty text.
    if (sqlite3_column_type(scan, c) == SQLITE_NULL)
        return QVariant();
    switch (kind) {
    case TRawKind::Integer:
        return QVariant(qlonglong(sqlite3_column_int64(scan, c)));
    case TRawKind::Double:
        return QVariant(sqlite3_column_double(scan, c));
    case TRawKind::Boolean:
        return QVariant(sqlite3_column_int64(scan, c) != 0);
    case TRawKind::DateTime:
        return QVariant(StoredDateTime(sqlite3_column_text(scan, c), sqlite3_column_bytes(scan, c)));
    case TRawKind::Text:
        break;
    }
    // Text falls out of the switch. The byte count, asked for after column_text, gives the exact
    // UTF-8 length to decode.
    return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(scan, c)),
        sqlite3_column_bytes(scan, c)));
}

// The big table's rows, as a raw statement.
sqlite3_stmt* PrepareScan(zdb::TConnection& db)
{
    sqlite3_stmt* scan = nullptr;
    // A failed prepare ends the bench with SQLite's message, so callers always get a statement.
    if (sqlite3_prepare_v2(db.Handle(), "SELECT * FROM BIG", -1, &scan, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db.Handle()));
        std::exit(1);
    }
    return scan;
}

// Timing starts before the prepare, just as DataSetScan starts before Open, so both include
// setting up the query. The kinds are worked out once per statement, not once per row.
double RawScan(zdb::TConnection& db, qint64& sum)
{
    QElapsedTimer timer;
    timer.start();
    sqlite3_stmt* scan = PrepareScan(db);
    const int columns = sqlite3_column_count(scan);
    std::vector<TRawKind> kinds;
    for (int c = 0; c < columns; ++c)
        kinds.push_back(RawKindOf(sqlite3_column_decltype(scan, c)));
    while (sqlite3_step(scan) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            const QVariant value = RawValue(scan, c, kinds[c]);
            sum += value.typeId() == QMetaType::QString ? static_cast<const QString*>(value.constData())->size() : 1;
        }
    }
    sqlite3_finalize(scan);
    return timer.nsecsElapsed() / 1e9;
}

// The walk without making values: numbers read, texts made.
double StepScan(zdb::TConnection& db, qint64& sum)
{
    // Serves as a baseline. Numbers go into a local total, texts are decoded so that their size
    // counts, and nulls and other cells count 1. Dates count as text here, so this sum differs
    // from RawScan's, and main only checks that it is positive.
    QElapsedTimer timer;
    timer.start();
    sqlite3_stmt* scan = PrepareScan(db);
    const int columns = sqlite3_column_count(scan);
    qint64 numbers = 0;
    while (sqlite3_step(scan) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(scan, c)) {
            case SQLITE_INTEGER:
                numbers += sqlite3_column_int64(scan, c);
                ++sum;
                break;
            case SQLITE_FLOAT:
                numbers += qint64(sqlite3_column_double(scan, c));
                ++sum;
                break;
            case SQLITE_TEXT:
                sum += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(scan, c)),
                    sqlite3_column_bytes(scan, c))
                           .size();
                break;
            default:
                ++sum;
            }
        }
    }
    sqlite3_finalize(scan);
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (numbers == 42)
        std::printf("\n"); // keeps the reads
    return seconds;
}

} // namespace

int main(int argc, char** argv)
{
    const TBenchOptions options(argc, argv);
    const int bigRows = options.Size(1000000, 20000), smallRows = 1000;
    PinLocalTimeZone();
    QTemporaryDir dir;
    const QString file = dir.filePath("bench.rivo");
    zdb::TConnection::CreateDatabase(file);
    zdb::TConnection db;
    db.SetDataSource(file);
    db.Open();
    Fill(db, "BIG", bigRows);
    Fill(db, "SMALL", smallRows);

    // The sums must match, because the first 50 rows of both tables come from the same indexes.
    qint64 sumBig = 0, sumSmall = 0;
    const double openBig = OpenAndRead(db, "BIG", sumBig);
    const double openSmall = OpenAndRead(db, "SMALL", sumSmall);
    if (sumBig != sumSmall) {
        std::fprintf(stderr, "the first rows differ\n");
        return 1;
    }
    // The best of three scans each, taking turns, so that the load of the machine weighs the same.
    double dataSetScan = 1e9, rawScan = 1e9, stepScan = 1e9;
    // Each run resets its sums and scans in the order raw, step, data set. The data set and the
    // typed loop apply the same length-or-1 rule, so their sums must be equal in every run.
    for (int run = 0; run < 3; ++run) {
        qint64 dataSetSum = 0, rawSum = 0, stepSum = 0;
        rawScan = std::min(rawScan, RawScan(db, rawSum));
        stepScan = std::min(stepScan, StepScan(db, stepSum));
        dataSetScan = std::min(dataSetScan, DataSetScan(db, dataSetSum));
        if (dataSetSum <= 0 || stepSum <= 0 || dataSetSum != rawSum) {
            std::fprintf(stderr, "the data set and the typed loop made different values\n");
            return 1;
        }
    }
    std::printf("open and read %d rows of %d: %.3f ms\n", FirstRows, bigRows, openBig * 1000);
    std::printf("open and read %d rows of %d: %.3f ms\n", FirstRows, smallRows, openSmall * 1000);
    std::printf("data set scan %d rows: %.3f s\n", bigRows, dataSetScan);
    std::printf("sqlite scan %d rows, typed values: %.3f s\n", bigRows, rawScan);
    std::printf("sqlite scan %d rows, values not made: %.3f s\n", bigRows, stepScan);
    // A ratio under 2 means opening a table and reading 50 rows hardly grows with the size of the
    // table. The "info" line carries no target.
    std::printf("ratio open: %.3f (target < 2)\n", openBig / openSmall);
    std::printf("info scan_step: %.3f\n", dataSetScan / stepScan);
    std::printf("ratio scan: %.3f (target < 1.3)\n", dataSetScan / rawScan);
    return 0;
}
