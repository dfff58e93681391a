// Times a view window on a view in the builder's layout (two joined tables, ORDER BY the key, a
// criterion whose script-set value holds a quote) over a million and a thousand orders: the
// first rows painted, big against small, and the status line's count against SELECT COUNT(*) of
// the prepared text stepped with SQLite on the engine's connection. Then the same view ordered by
// a column that is no key: its first rows painted, big against small (SQLite's own first row of it
// beside), and the longest pause of the event loop while the big one counts. Exits 1 when the
// counts differ.
#include "BenchOptions.h"
#include "Connection.h"
#include "LocalTime.h"
#include "StandaloneViewHost.h"
#include "TDBGridEx.h"
#include "UIView.h"
#include "UView.h"
#include "ViewSample.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sqlite3.h>

namespace {

constexpr int Runs = 5;

const char* const kView = "SELECT\r\n  [ORDER].ID as [ID], CLIENT.NAME as [Client], [ORDER].AMOUNT as [Amount], "
                          "[ORDER].PAID as [Paid]\r\nFROM\r\n  ([ORDER]\r\n    LEFT OUTER JOIN CLIENT ON ( "
                          "[ORDER].CLIENT = CLIENT.ID ))\r\nWHERE\r\n  ( CLIENT.NAME <> :who )\r\nORDER BY\r\n  "
                          "[ORDER].ID ASC";
const char* const kSorted
    = "SELECT\r\n  [ORDER].ID as [ID], CLIENT.NAME as [Client], [ORDER].AMOUNT as [Amount], "
      "[ORDER].PAID as [Paid]\r\nFROM\r\n  ([ORDER]\r\n    LEFT OUTER JOIN CLIENT ON ( "
      "[ORDER].CLIENT = CLIENT.ID ))\r\nWHERE\r\n  ( CLIENT.NAME <> :who )\r\nORDER BY\r\n  "
      "[ORDER].AMOUNT DESC";
const char* const kWho = "x' OR 'a'='a";

bool WaitFor(QApplication& app, const std::function<bool()>& condition)
{
    QElapsedTimer waited;
    waited.start();
    while (!condition() && waited.elapsed() < 60000)
        app.processEvents(QEventLoop::AllEvents, 1);
    return condition();
}

struct TSample {
    explicit TSample(int orders)
    {
        WriteViewSample(Folder.path(), QString::fromLatin1(kView), orders);
        Design.SetDataSource(Folder.filePath("app.res"));
        Design.Open();
        Data.SetDataSource(Folder.filePath("app.db"));
        Data.Open();
    }
    void SetView(const char* sql)
    {
        Design.Execute(QStringLiteral("UPDATE T_VIEW SET QUERY_SQL = :SQL WHERE PK_VIEW = 1"),
            { { "SQL", QString::fromLatin1(sql) } });
    }
    QTemporaryDir Folder;
    zdb::TConnection Design, Data;
};

struct TTimes {
    double Open = 1e9, Count = 1e9;
    double CountGap = 0; // the longest pause of the event loop while counting, of the last run
    int Rows = -1;
    QString Prepared;
};

// The best of the runs: a view window from its creation to its first rows painted, then to the
// count on the status line.
TTimes TimeWindow(QApplication& app, TSample& sample)
{
    TTimes best;
    for (int run = 0; run < Runs; ++run) {
        TStandaloneViewHost host(sample.Design, sample.Data);
        host.Parameters.ParamValues.Set("who", kWho);
        QMdiArea area;
        area.resize(900, 600);
        area.show();
        QElapsedTimer timer;
        timer.start();
        auto window = new TfrmView(host, 1);
        area.addSubWindow(window);
        window->show();
        window->resize(860, 560);
        TfrmIView& view = *window->View();
        if (!WaitFor(app, [&] { return view.qryExecView.Active() || !host.Errors.isEmpty(); }) || !host.Errors.isEmpty())
            throw std::runtime_error(host.Errors.join('\n').toStdString());
        view.dbgItems->grab();
        best.Open = std::min(best.Open, timer.nsecsElapsed() / 1e9);
        timer.restart();
        QElapsedTimer tick;
        tick.start();
        best.CountGap = 0;
        QTimer ticks; // an event of the loop whenever it is free
        QObject::connect(
            &ticks, &QTimer::timeout, [&] { best.CountGap = std::max(best.CountGap, tick.restart() / 1e3); });
        ticks.start(0);
        WaitFor(app, [&] { return view.RecordCount() >= 0; });
        best.Count = std::min(best.Count, timer.nsecsElapsed() / 1e9);
        best.Rows = view.RecordCount();
        best.Prepared = view.qryExecView.SQL();
    }
    return best;
}

// A statement stepped to its first row with SQLite: the time and the first column.
std::pair<double, int> TimeFirstRow(TSample& sample, const QString& text)
{
    const QByteArray sql = text.toUtf8();
    double best = 1e9;
    int rows = -1;
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(sample.Data.Handle(), sql.constData(), -1, &stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(sample.Data.Handle()));
        sqlite3_bind_text(stmt, sqlite3_bind_parameter_index(stmt, ":who"), kWho, -1, SQLITE_STATIC);
        if (sqlite3_step(stmt) == SQLITE_ROW)
            rows = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
        best = std::min(best, timer.nsecsElapsed() / 1e9);
    }
    return { best, rows };
}

} // namespace

int main(int argc, char** argv)
{
    PinLocalTimeZone();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const TBenchOptions options(argc, argv);
    const int bigRows = options.Size(1000000, 20000), smallRows = 1000;
    try {
        TSample big(bigRows), small(smallRows);
        const TTimes bigWindow = TimeWindow(app, big), smallWindow = TimeWindow(app, small);
        const auto [countTime, countRows] = TimeFirstRow(
            big, QStringLiteral("SELECT COUNT(*) FROM (") + bigWindow.Prepared.trimmed() + ')');
        big.SetView(kSorted);
        small.SetView(kSorted);
        const TTimes bigSorted = TimeWindow(app, big), smallSorted = TimeWindow(app, small);
        const double sortedFirstRow = TimeFirstRow(big, bigSorted.Prepared).first;
        std::printf("view window, first rows painted, %d orders: %.4f s\n", bigRows, bigWindow.Open);
        std::printf("view window, first rows painted, %d orders: %.4f s\n", smallRows, smallWindow.Open);
        std::printf("status line count, %d orders: %.4f s (%d rows)\n", bigRows, bigWindow.Count, bigWindow.Rows);
        std::printf("sqlite3 COUNT(*) of the prepared text, %d orders: %.4f s (%d rows)\n", bigRows, countTime, countRows);
        std::printf("view window ordered by amount, first rows painted, %d orders: %.4f s\n", bigRows,
            bigSorted.Open);
        std::printf("view window ordered by amount, first rows painted, %d orders: %.4f s\n", smallRows,
            smallSorted.Open);
        std::printf("sqlite3 first row of the prepared text ordered by amount, %d orders: %.4f s\n", bigRows,
            sortedFirstRow);
        std::printf("longest pause of the event loop while counting, %d orders ordered by amount: %.4f s\n",
            bigRows, bigSorted.CountGap);
        std::printf("ratio view_open: %.2f (target < 2)\n", bigWindow.Open / smallWindow.Open);
        std::printf("ratio view_count: %.2f (target < 1.5)\n", bigWindow.Count / countTime);
        std::printf("ratio view_open_sorted: %.2f (target < 2)\n", bigSorted.Open / smallSorted.Open);
        std::printf("ratio view_count_gap: %.2f (target < 1)\n", bigSorted.CountGap / 0.1);
        if (bigWindow.Rows != countRows || bigSorted.Rows != countRows) {
            std::fprintf(stderr, "the windows count %d and %d rows, SQLite %d\n", bigWindow.Rows,
                bigSorted.Rows, countRows);
            return 1;
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
