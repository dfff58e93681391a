// Opens a table of a million rows and one of a thousand through a data set and reads the
// first 50 rows of each; then walks the big table through the data set and through a raw
// SQLite step loop on the same file. Prints the times and their ratios.
#include "Connection.h"
#include "LocalTime.h"
#include "TDataSet.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>

namespace {

constexpr int BigRows = 1000000;
constexpr int SmallRows = 1000;
constexpr int FirstRows = 50;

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
    double best = 1e9;
    for (int run = 0; run < 20; ++run) {
        QElapsedTimer timer;
        timer.start();
        zdb::TTableDataSet data(db);
        data.SetTableName(table);
        data.Open();
        for (int row = 0; row < FirstRows && !data.Eof(); ++row, data.Next())
            for (int f = 0; f < data.FieldCount(); ++f)
                sum += data.Fields(f).Value().toString().size();
        best = std::min(best, timer.nsecsElapsed() / 1e9);
    }
    return best;
}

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
            sum += value.typeId() == QMetaType::QString ? static_cast<const QString*>(value.constData())->size() : 1;
        }
    }
    return timer.nsecsElapsed() / 1e9;
}

double RawScan(zdb::TConnection& db, qint64& sum)
{
    QElapsedTimer timer;
    timer.start();
    sqlite3_stmt* scan = nullptr;
    if (sqlite3_prepare_v2(db.Handle(), "SELECT * FROM BIG", -1, &scan, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db.Handle()));
        std::exit(1);
    }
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

int main()
{
    PinLocalTimeZone();
    QTemporaryDir dir;
    const QString file = dir.filePath("bench.rivo");
    zdb::TConnection::CreateDatabase(file);
    zdb::TConnection db;
    db.SetDataSource(file);
    db.Open();
    Fill(db, "BIG", BigRows);
    Fill(db, "SMALL", SmallRows);

    qint64 sumBig = 0, sumSmall = 0;
    const double openBig = OpenAndRead(db, "BIG", sumBig);
    const double openSmall = OpenAndRead(db, "SMALL", sumSmall);
    if (sumBig != sumSmall) {
        std::fprintf(stderr, "the first rows differ\n");
        return 1;
    }
    // The best of three scans each, taking turns, so that the load of the machine weighs the same.
    double dataSetScan = 1e9, rawScan = 1e9;
    for (int run = 0; run < 3; ++run) {
        qint64 dataSetSum = 0, rawSum = 0;
        rawScan = std::min(rawScan, RawScan(db, rawSum));
        dataSetScan = std::min(dataSetScan, DataSetScan(db, dataSetSum));
        if (dataSetSum <= 0 || rawSum <= 0) {
            std::fprintf(stderr, "a scan read nothing\n");
            return 1;
        }
    }
    std::printf("open and read %d rows of %d: %.3f ms\n", FirstRows, BigRows, openBig * 1000);
    std::printf("open and read %d rows of %d: %.3f ms\n", FirstRows, SmallRows, openSmall * 1000);
    std::printf("data set scan %d rows: %.3f s\n", BigRows, dataSetScan);
    std::printf("sqlite scan %d rows: %.3f s\n", BigRows, rawScan);
    std::printf("ratio open: %.3f (target < 2)\n", openBig / openSmall);
    std::printf("ratio scan: %.3f (target < 1.5)\n", dataSetScan / rawScan);
    return 0;
}
