// Prints a table report (two texts, a currency, a shape, a fixed picture and a rating per row)
// of 10,000 rows through the report writer, and draws the same with a plain QPdfWriter loop fed
// by a raw SQLite step loop on the same file: times and sizes. Then the peak memory of a child
// process printing 100,000 rows against one printing 10,000, and the longest pause of the event
// loop while 100,000 rows print as the report window prints them.
#include "BenchOptions.h"
#include "BenchTiming.h"
#include "Connection.h"
#include "LocalTime.h"
#include "RatingImages.h"
#include "ReportJob.h"
#include "ReportPdf.h"
#include "ReportPictures.h"
#include "TDataSet.h"
#include "UFieldTypes.h"
#include "ViewParams.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>

namespace {

constexpr int RowHeight = 50; // 14 rows a page

// A 64×32 image of one colour, encoded as PNG bytes. Both the report's fixed picture and the plain
// loop's logo come from it.
QByteArray Logo()
{
    QImage image(64, 32, QImage::Format_RGB32);
    image.fill(QColor(0x1F, 0x4E, 0x9A));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Each item sits 4 points below the row top and is 40 points high, inside the 50-point row. Its
// caption is the field name.
TReportItem Item(TDesignFieldType type, const QString& field, int left, int width, bool label = true)
{
    TReportItem item;
    item.FieldType = int(type);
    item.Field = field;
    item.Caption = field;
    item.ShowLabel = label;
    item.FontSize = 10;
    item.Left = left;
    item.Top = 4;
    item.Width = width;
    item.Height = 40;
    return item;
}

TReportDefinition Definition()
{
    TReportDefinition definition;
    TReport& report = definition.Report;
    report.Type = TReportType::TablePortrait;
    report.HeaderHeight = 20;
    report.FooterHeight = 20;
    report.BodyHeight = RowHeight;
    // A shape 1 point high at 46 draws a rule under each row, the same rule the plain loop draws
    // with drawRect.
    TReportItem shape = Item(TDesignFieldType::Shape, QString(), 0, 518);
    shape.Height = 1;
    shape.Top = 46;
    TReportItem picture = Item(TDesignFieldType::FixedImage, QString(), 470, 40);
    picture.PictureType = ".png";
    picture.Picture = Logo();
    picture.PictureAttrs = PictureAttrsToInt(TPictureAttr::Stretch);
    report.Items
        = { Item(TDesignFieldType::Text, "T.NAME", 0, 150), Item(TDesignFieldType::Text, "T.CITY", 160, 100),
              Item(TDesignFieldType::Currency, "T.PRICE", 270, 80),
              Item(TDesignFieldType::Rate, "T.STARS", 360, 100), shape, picture };
    definition.ViewSQL
        = "SELECT\r\n  T.NAME as [Name], T.CITY as [City], T.PRICE as [Price], T.STARS as [Stars]\r\n"
          "FROM T\r\nORDER BY T.ID\r\n";
    return definition;
}

// Row i gets the price i × 1.25 and the rating i % 6, so ratings cycle from 0 to 5. Every row
// where i % 3 is 0 gets the accented town.
void Fill(zdb::TConnection& db, int rows)
{
    db.Execute("CREATE TABLE T (ID COUNTER PRIMARY KEY, NAME VARCHAR(50), CITY VARCHAR(50), PRICE Currency, "
               "STARS INTEGER)");
    db.BeginTrans();
    zdb::TStatement insert = db.Prepare("INSERT INTO T (NAME, CITY, PRICE, STARS) VALUES (:a, :b, :c, :d)");
    for (int i = 0; i < rows; ++i) {
        insert.Bind("a", QStringLiteral("Client n°%1").arg(i));
        insert.Bind("b", i % 3 ? QStringLiteral("Lyon") : QStringLiteral("Orléans"));
        insert.Bind("c", i * 1.25);
        insert.Bind("d", i % 6);
        insert.Execute();
    }
    db.CommitTrans();
}

// Passes the byte length that SQLite reports instead of scanning for a terminator.
QString Text(sqlite3_stmt* row, int column)
{
    return QString::fromUtf8(
        reinterpret_cast<const char*>(sqlite3_column_text(row, column)), sqlite3_column_bytes(row, column));
}

// The same pages drawn by hand: one font, one image per picture, the rows of a step loop.
void PlainLoop(sqlite3* db, const QString& fileName)
{
    QFile file(fileName);
    file.open(QIODevice::WriteOnly);
    QPdfWriter writer(&file);
    // At 72 dpi one unit is one point, so the 596×842 page and every offset below are in points,
    // with no margins.
    writer.setResolution(72);
    writer.setPageLayout(
        QPageLayout(QPageSize(QSizeF(596, 842), QPageSize::Point, QString(), QPageSize::ExactMatch),
            QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&writer);
    QFont font("Liberation Sans");
    font.setPixelSize(10);
    font.setStyleStrategy(QFont::PreferNoShaping);
    painter.setFont(font);
    const QImage logo = ReportPicture(Logo());
    QList<QImage> stars;
    for (const QImage& image : RatingImages())
        stars << FlattenedOnWhite(image);
    sqlite3_stmt* row = nullptr;
    sqlite3_prepare_v2(db, "SELECT NAME, CITY, PRICE, STARS FROM T ORDER BY ID", -1, &row, nullptr);
    // 842 − 78 − 40 leaves 724 points, with 39 at the top and the bottom and 20 each for the
    // header and footer. 724 / 50 gives 14 rows, and a pitch of 724 / 14 ≈ 51.7 spreads them over
    // the whole body.
    const int perPage = (842 - 78 - 40) / RowHeight;
    const double pitch = (842.0 - 78 - 40) / perPage;
    int n = 0;
    while (sqlite3_step(row) == SQLITE_ROW) {
        // After the increment n counts rows from 1, so a new page starts at the 15th, 29th and
        // later rows, but never before the first.
        const int r = n++ % perPage;
        if (r == 0 && n > 1)
            writer.newPage();
        painter.save();
        painter.translate(39, 39 + 20 + r * pitch);
        const double price = sqlite3_column_double(row, 2);
        const QString cells[] = { Text(row, 0), Text(row, 1),
            QString::number(std::llround(price * 100) / 100.0, 'f', 2) + QChar(0x20AC) };
        const int lefts[] = { 0, 160, 270 };
        const int widths[] = { 150, 100, 80 };
        for (int c = 0; c < 3; ++c) {
            // Each cell draws its label from 4 to 19 and its value from 19 to 44. The price, in
            // column 2, is right-aligned.
            painter.drawText(
                QRectF(lefts[c], 4, widths[c], 15), Qt::AlignLeft | Qt::TextSingleLine, "caption");
            painter.drawText(
                QRectF(lefts[c], 19, widths[c], 25), c == 2 ? Qt::AlignRight : Qt::AlignLeft, cells[c]);
        }
        // STARS % 6 picks one of the rating images flattened on white.
        painter.drawImage(QRectF(360, 4, 100, 19), stars[sqlite3_column_int(row, 3) % 6]);
        painter.drawRect(QRectF(0, 46, 518, 1));
        painter.drawImage(QRectF(470, 4, 40, 40), logo);
        painter.restore();
    }
    sqlite3_finalize(row);
    painter.end();
}

void OpenData(zdb::TConnection& db, const QString& fileName, int rows)
{
    // Creates and fills the file only when it is missing. An existing file is opened as it is,
    // which is why the child passes 0 rows.
    const bool create = !QFileInfo::exists(fileName);
    if (create)
        zdb::TConnection::CreateDatabase(fileName);
    db.SetDataSource(fileName);
    db.Open();
    if (create)
        Fill(db, rows);
}

std::unique_ptr<TReportPdfWriter> Writer(zdb::TConnection& db, const QString& fileName)
{
    const TReportDefinition definition = Definition();
    zdb::TQueryDataSet query(db);
    QList<TFieldInfo> infos;
    TParamValues none;
    // Prepares the view's SELECT with no parameter values and collects the field infos that the
    // writer is built with.
    PrepareViewQuery(query, definition.ViewSQL, &infos, none, {});
    return std::make_unique<TReportPdfWriter>(definition, query, infos, fileName);
}

// Prints the report at once, as report_pdf does.
TReportResult Print(zdb::TConnection& db, const QString& out)
{
    std::unique_ptr<TReportPdfWriter> writer = Writer(db, out);
    // PrintFor is called with the largest int, and repeated until Done, so the whole report prints
    // in one pass before Commit.
    while (!writer->Done())
        writer->PrintFor(std::numeric_limits<int>::max());
    return writer->Commit();
}

// The child process: prints the report of the data file.
int PrintChild(const QString& data, const QString& out)
{
    zdb::TConnection db;
    OpenData(db, data, 0);
    return Print(db, out) == TReportResult::Written ? 0 : 1;
}

// The peak resident memory of a child printing the report of `data`, in kB.
long PeakMemory(const QString& data, const QString& out)
{
    // Spawns this executable with --print, which main hands to PrintChild, and reads the child's
    // resource usage through wait4. On Linux, ru_maxrss is in kilobytes.
    const QByteArray self = QCoreApplication::applicationFilePath().toLocal8Bit(), file = data.toLocal8Bit(),
                     pdf = out.toLocal8Bit();
    char* argv[] = { const_cast<char*>(self.data()), const_cast<char*>("--print"),
        const_cast<char*>(file.data()), const_cast<char*>(pdf.data()), nullptr };
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv, environ) != 0)
        return -1;
    int status = 0;
    rusage usage {};
    // A failed child is reported, but its figure is still returned. The result is -1 only when the
    // spawn itself fails.
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::printf("the child printing %s failed\n", file.data());
    return usage.ru_maxrss;
}

// The longest time, in ms, that the event loop waits while the report prints as the report
// window prints it: made ready from a timer, then printed by a TReportJob.
double LongestPause(zdb::TConnection& db, const QString& out, double& total)
{
    QEventLoop loop;
    QElapsedTimer clock;
    qint64 last = 0, longest = 0;
    const auto tick = [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    };
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    ticks.setInterval(1);
    QObject::connect(&ticks, &QTimer::timeout, tick);
    std::unique_ptr<TReportJob> job;
    QTimer::singleShot(0, [&] {
        // The job is built inside the loop, so preparing the report counts in the measured gaps.
        // Its slice runner calls each slice at once.
        job = std::make_unique<TReportJob>(
            Writer(db, out), [](const std::function<void()>& slice) { slice(); });
        // Finished takes one last tick, so the final stretch of printing also counts, and then
        // ends the loop.
        QObject::connect(job.get(), &TReportJob::Finished, &loop, [&] {
            tick();
            loop.quit();
        });
        job->Start();
    });
    clock.start();
    ticks.start();
    loop.exec();
    // Total time from the loop's start to the finish, in seconds.
    total = clock.nsecsElapsed() / 1e9;
    return longest / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    PinLocalTimeZone();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The child mode is checked first, so the child only prints and exits.
    if (argc == 4 && qstrcmp(argv[1], "--print") == 0)
        return PrintChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    const TBenchOptions options(argc, argv);
    const int rows = options.Size(10000, 500), bigRows = 10 * rows;
    QTemporaryDir dir;
    zdb::TConnection db;
    OpenData(db, dir.filePath("data.db"), rows);
    const QString report = dir.filePath("report.pdf"), plain = dir.filePath("plain.pdf");
    // Both PDFs come from the same rows of data.db. Their sizes are read after the last timed run
    // of each.
    const double reportTime = Best([&] { Print(db, report); });
    const double plainTime = Best([&] { PlainLoop(db.Handle(), plain); });
    const double reportSize = QFileInfo(report).size(), plainSize = QFileInfo(plain).size();
    std::printf("report: %.3f s, %.0f bytes\n", reportTime, reportSize);
    std::printf("plain QPdfWriter loop: %.3f s, %.0f bytes\n", plainTime, plainSize);

    zdb::TConnection big;
    OpenData(big, dir.filePath("big.db"), bigRows);
    // Closed while the child processes read big.db, then reopened for the pause measure.
    big.Close();
    const long smallPeak = PeakMemory(dir.filePath("data.db"), dir.filePath("child.pdf"));
    const long bigPeak = PeakMemory(dir.filePath("big.db"), dir.filePath("child.pdf"));
    std::printf("peak memory of a child printing %d rows: %ld kB, %d rows: %ld kB\n", rows, smallPeak,
        bigRows, bigPeak);

    big.Open();
    double total = 0;
    const double pause = LongestPause(big, dir.filePath("sliced.pdf"), total);
    std::printf("%d rows printed between the events: %.3f s, longest pause of the event loop %.1f ms\n",
        bigRows, total, pause);

    std::printf("ratio report_time: %.2f (target < 2)\n", reportTime / plainTime);
    std::printf("ratio report_size: %.2f (target < 1.3)\n", reportSize / plainSize);
    // With ten times the rows, a target below 1.3 means peak memory may grow only a little with
    // the row count.
    std::printf("ratio report_memory: %.2f (target < 1.3)\n", double(bigPeak) / smallPeak);
    std::printf("ratio report_gui_gap: %.2f (target < 1)\n", pause / 100);
    return 0;
}
