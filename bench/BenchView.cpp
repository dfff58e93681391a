// Times a view window on a view in the builder's layout (two joined tables, ORDER BY the key, a
// criterion whose script-set value holds a quote) over a million and a thousand orders: the
// first rows painted, big against small, and the status line's count against SELECT COUNT(*) of
// the prepared text stepped with SQLite on the engine's connection. Then the same view ordered by
// a column that is no key: its first rows painted against SQLite's own first row of the statement
// the engine runs for it (big against small beside), and the longest pause of the event loop
// while the big one counts. Last, the big view sorted by a click on a column title: the longest
// pause of the event loop until the rows show in their new order. Exits 1 when the counts differ
// or the sort shows another first row.
#include "BenchOptions.h"
#include "Connection.h"
#include "JetTranslator.h"
#include "LocalTime.h"
#include "StandaloneViewHost.h"
#include "TDBGridEx.h"
#include "TDataSetTableModel.h"
#include "UIView.h"
#include "UView.h"
#include "ViewSample.h"

#include <QApplication>
#include <QHeaderView>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QTest>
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

// The statement the engine runs for a Jet text, stepped to its first row with SQLite: the time
// and the first column.
std::pair<double, int> TimeFirstRow(TSample& sample, const QString& text)
{
    const auto translation = zdb::Translate(text);
    const QByteArray& sql = translation->Sql;
    double best = 1e9;
    int rows = -1;
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(sample.Data.Handle(), sql.constData(), -1, &stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(sample.Data.Handle()));
        for (int p = 0; p < translation->Params.size(); ++p)
            if (translation->Params[p].compare(QLatin1String("who"), Qt::CaseInsensitive) == 0)
                sqlite3_bind_text(stmt, p + 1, kWho, -1, SQLITE_STATIC);
        if (sqlite3_step(stmt) == SQLITE_ROW)
            rows = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
        best = std::min(best, timer.nsecsElapsed() / 1e9);
    }
    return { best, rows };
}

struct TSortTimes {
    double Gap = 0;      // the longest pause of the event loop, from the click to the rows shown
    double Sorted = 0;   // the click to the rows shown
    double FirstAmount = 0; // of the first row shown
};

// The big view's window sorted by a click on the title of Amount (ascending), the event loop
// ticking all along.
TSortTimes TimeTitleSort(QApplication& app, TSample& sample)
{
    TStandaloneViewHost host(sample.Design, sample.Data);
    host.Parameters.ParamValues.Set("who", kWho);
    QMdiArea area;
    area.resize(900, 600);
    area.show();
    auto window = new TfrmView(host, 1);
    area.addSubWindow(window);
    window->show();
    window->resize(860, 560);
    TfrmIView& view = *window->View();
    if (!WaitFor(app, [&] { return view.RecordCount() >= 0 || !host.Errors.isEmpty(); }) || !host.Errors.isEmpty())
        throw std::runtime_error(host.Errors.join('\n').toStdString());
    TDBGridEx& grid = *view.dbgItems;
    const int amount = view.qryExecView.FieldByName("AMOUNT").Index();
    QHeaderView* header = grid.horizontalHeader();
    const QPoint title(header->sectionViewportPosition(amount) + 10, header->height() / 2);
    TSortTimes times;
    QElapsedTimer tick, clock;
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [&] { times.Gap = std::max(times.Gap, tick.restart() / 1e3); });
    bool clicked = false;
    QTimer::singleShot(0, [&] {
        clock.start();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, title);
        clicked = true;
    });
    tick.start();
    ticks.start(0);
    WaitFor(app, [&] { return clicked && !view.qryExecView.Sorting(); });
    grid.viewport()->repaint();
    times.Sorted = clock.nsecsElapsed() / 1e9;
    ticks.stop();
    if (!host.Errors.isEmpty())
        throw std::runtime_error(host.Errors.join('\n').toStdString());
    times.FirstAmount = grid.Model().index(0, amount).data(zdb::TDataSetTableModel::ValueRole).toDouble();
    return times;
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
        big.SetView(kView);
        const TSortTimes titleSort = TimeTitleSort(app, big);
        const double lowest = big.Data.Scalar(QStringLiteral("SELECT MIN(AMOUNT) FROM [ORDER]")).toDouble();
        std::printf("view window, first rows painted, %d orders: %.4f s\n", bigRows, bigWindow.Open);
        std::printf("view window, first rows painted, %d orders: %.4f s\n", smallRows, smallWindow.Open);
        std::printf("status line count, %d orders: %.4f s (%d rows)\n", bigRows, bigWindow.Count, bigWindow.Rows);
        std::printf("sqlite3 COUNT(*) of the prepared text, %d orders: %.4f s (%d rows)\n", bigRows, countTime, countRows);
        std::printf("view window ordered by amount, first rows painted, %d orders: %.4f s\n", bigRows,
            bigSorted.Open);
        std::printf("view window ordered by amount, first rows painted, %d orders: %.4f s\n", smallRows,
            smallSorted.Open);
        std::printf("sqlite3 first row of the engine's statement ordered by amount, %d orders: %.4f s\n", bigRows,
            sortedFirstRow);
        std::printf("longest pause of the event loop while counting, %d orders ordered by amount: %.4f s\n",
            bigRows, bigSorted.CountGap);
        std::printf("sort by a click on the title of Amount, %d orders: %.4f s to the rows shown\n", bigRows,
            titleSort.Sorted);
        std::printf("longest pause of the event loop while sorting by the title, %d orders: %.4f s\n", bigRows,
            titleSort.Gap);
        std::printf("info view_open_sorted_old: %.2f (big against small)\n", bigSorted.Open / smallSorted.Open);
        std::printf("ratio view_open: %.2f (target < 2)\n", bigWindow.Open / smallWindow.Open);
        std::printf("ratio view_count: %.2f (target < 1.5)\n", bigWindow.Count / countTime);
        std::printf("ratio view_open_sorted: %.2f (target < 1.3)\n", bigSorted.Open / sortedFirstRow);
        std::printf("ratio view_count_gap: %.2f (target < 1)\n", bigSorted.CountGap / 0.1);
        std::printf("ratio view_sort_gap: %.2f (target < 1)\n", titleSort.Gap / 0.1);
        if (titleSort.FirstAmount != lowest) {
            std::fprintf(stderr, "the sorted view starts at %g, the lowest amount is %g\n", titleSort.FirstAmount,
                lowest);
            return 1;
        }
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
