// Exports a table of a million rows to CSV and imports that file into an empty table of the
// same columns, against the sqlite3 shell's ".mode csv" output of the same columns of a plain
// copy of the table (the picture left out, as the export does) and its ".import" of the same
// file, once under the C locale and once under French. Then imports a record of 100 MB and one
// of 10 MB, and text files of one column (no tab) of 20 MB and of 2 MB. Then exports the table to
// a spreadsheet page as the export dialog does (a TExportWork driven by a TReportJob) and measures
// the longest pause of the event loop meanwhile (export_gap, in units of 100 ms). Prints the
// times and their ratios; csv_export and csv_import are the larger of the two locales' ratios.
//
// bench_export [--quick] [--rows N] [--keep DIR]: --quick takes 20,000 rows, records of 1 and
// 10 MB and files of one column of 0.2 and 2 MB; with --keep, DIR is left holding data.db
// (ITEMS, and ITEMS2 after importing items.csv with the automatic mapping), items.txt, items.csv,
// items.xls, items.sqlite (the copy of ITEMS alone), bad.csv (items.csv with line 3's QTY
// made "x") and bad.log, the message of importing bad.csv into ITEMS2 with emptying on; the
// files are those of the French run.
#include "Connection.h"
#include "DatabaseCopy.h"
#include "ExportWork.h"
#include "ImportText.h"
#include "LocalTime.h"
#include "RuntimeLanguage.h"
#include "TFieldValue.h"
#include "TableExport.h"
#include "TableImport.h"
#include "UJetConnection.h"
#include "BenchOptions.h"
#include "BenchTiming.h"
#include "Cp1252.h"
#include "Errors.h"
#include "ULang.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

namespace {

const char kColumns[] = "(ID COUNTER NOT NULL, NAME VARCHAR(50), QTY INTEGER, PRICE FLOAT, DAY DATETIME, DONE BIT, "
                        "NOTE MEMO, PHOTO LongBinary, PRIMARY KEY (ID))";

[[noreturn]] void Fail(const QString& message)
{
    std::fprintf(stderr, "bench_export: %s\n", qPrintable(message));
    std::exit(1);
}

void FillItems(zdb::TConnection& data, int rows)
{
    data.Execute(QStringLiteral("CREATE TABLE ITEMS ") + kColumns);
    data.Execute(QStringLiteral("CREATE TABLE ITEMS2 ") + kColumns);
    const QByteArray photo(100, '\x7f');
    zdb::TTransactionGuard transaction(data);
    zdb::TStatement insert = data.Prepare(
        "INSERT INTO ITEMS (NAME, QTY, PRICE, DAY, DONE, NOTE, PHOTO) VALUES (:N, :Q, :P, :D, :B, :M, :F)");
    const QDateTime start(QDate(2024, 1, 1), QTime(10, 0));
    for (int i = 1; i <= rows; ++i) {
        // accents, quotes, ";" and, on every third row, a line break
        insert.Bind("N", QStringLiteral("Émile \"%1\";%2n°%1 €").arg(i).arg(i % 3 == 0 ? "\n" : " "));
        insert.Bind("Q", i % 1000);
        insert.Bind("P", i * 1.25);
        insert.Bind("D", zdb::DateTimeToStorage(start.addSecs(i)));
        insert.Bind("B", i % 2 ? -1 : 0);
        insert.Bind("M", QStringLiteral("Note %1: crème brûlée").arg(i));
        insert.Bind("F", photo);
        insert.Execute();
    }
    transaction.Commit();
}

double Seconds(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e9;
}

double Shell(const QString& folder, const QString& database, const QByteArray& script)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    process.start("sqlite3", { database });
    process.write(script);
    process.closeWriteChannel();
    process.waitForFinished(-1);
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        Fail("sqlite3 failed");
    return seconds;
}

// items.csv with the QTY of the record on line 3 made "x".
void WriteBadCsv(const QString& from, const QString& to)
{
    TImportFileText source(from);
    TImportReader reader(source, TImportFormat::Csv);
    QString text;
    QStringList parts;
    while (reader.Next(parts)) {
        if (reader.Line() == 3)
            parts[2] = QStringLiteral("x");
        for (int i = 0; i < parts.size(); ++i)
            text += FormatExportValue(parts[i], TExportFormat::Csv, i == parts.size() - 1);
        text += QStringLiteral("\r\n");
    }
    QSaveFile file(to);
    if (!file.open(QIODevice::WriteOnly) || file.write(StringToCp1252(text)) < 0 || !file.commit())
        Fail("cannot write " + to);
}

// A text file of a header and one line of `bytes` letters.
void WriteLongRecord(const QString& fileName, qsizetype bytes)
{
    QByteArray text = "NOTE\r\n";
    text.reserve(bytes + 8);
    for (qsizetype i = 0; text.size() < bytes + 6; ++i)
        text += char('a' + i % 26);
    text += "\r\n";
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) < 0 || !file.commit())
        Fail("cannot write " + fileName);
}

// A text file of a header and short lines of one column (no tab) up to `bytes` bytes.
void WriteOneColumn(const QString& fileName, qsizetype bytes)
{
    QByteArray text = "NOTE\r\n";
    text.reserve(bytes + 64);
    for (int i = 1; text.size() < bytes; ++i)
        text += "line " + QByteArray::number(i) + " of a file of one column\r\n";
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) < 0 || !file.commit())
        Fail("cannot write " + fileName);
}

// The best time of importing a text file of the one column NOTE into NOTES, emptied first; the
// file is removed afterwards.
double ImportNotes(zdb::TConnection& data, const QString& file)
{
    TImportMapping mapping(ReadImportFileHeader(file, TImportFormat::Text));
    mapping.Auto({ "ID", "NOTE" });
    const double seconds
        = Best([&] { TTableImport(data).Import(file, TImportFormat::Text, "NOTES", mapping, true); });
    QFile::remove(file);
    return seconds;
}

qint64 ImportItems(zdb::TConnection& data, const QString& file, bool clear)
{
    TImportMapping mapping(ReadImportFileHeader(file, TImportFormat::Csv));
    QStringList fields;
    for (const zdb::TColumnInfo& column : data.GetColumns("ITEMS2"))
        fields << column.Name;
    mapping.Auto(fields);
    return TTableImport(data).Import(file, TImportFormat::Csv, "ITEMS2", mapping, clear);
}

// The longest pause of the event loop, in ms, while `table` goes to the spreadsheet page `file`
// as the export dialog sends it; `seconds` receives the export's time.
double ExportPause(zdb::TConnection& data, const QString& table, const QString& file, double& seconds)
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
    QString error;
    bool done = false;
    std::unique_ptr<TReportJob> job;
    QTimer::singleShot(0, [&] {
        job = std::make_unique<TReportJob>(
            std::make_unique<TExportWork>(data, QStringList(), QStringList { table }, file, TExportFormat::Excel),
            [&error](const std::function<void()>& slice) {
                try {
                    slice();
                } catch (const std::exception& e) {
                    error = ExceptionMessage(e);
                    throw;
                }
            });
        QObject::connect(job.get(), &TReportJob::Finished, &loop, [&](bool written) {
            tick();
            done = written;
            loop.quit();
        });
        job->Start();
    });
    clock.start();
    ticks.start();
    loop.exec();
    seconds = clock.nsecsElapsed() / 1e9;
    if (!done)
        Fail("the spreadsheet export failed: " + error);
    return longest / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    PinLocalTimeZone();
    QCoreApplication app(argc, argv);
    const TBenchOptions options(argc, argv);
    int rows = options.Size(1000000, 20000);
    QString keep;
    const QStringList arguments = app.arguments();
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == "--quick")
            continue;
        if (arguments[i] == "--rows" && i + 1 < arguments.size())
            rows = arguments[++i].toInt();
        else if (arguments[i] == "--keep" && i + 1 < arguments.size())
            keep = arguments[++i];
        else
            Fail("usage: bench_export [--quick] [--rows N] [--keep DIR]");
    }
    if (rows <= 2)
        Fail("--rows needs more than 2 rows");
    QTemporaryDir temporary;
    const QString folder = keep.isEmpty() ? temporary.path() : QDir(keep).absolutePath();
    QDir().mkpath(folder);
    const auto path = [&folder](const char* name) { return folder + u'/' + QString::fromLatin1(name); };
    for (const char* name : { "data.db", "items.txt", "items.csv", "items.xls", "items.sqlite", "bad.csv", "bad.log",
             "plain.sqlite", "shell.csv" })
        QFile::remove(path(name));

    // the runtime's texts, as a build writes them
    TLanguage designer;
    designer.SetFileName(QCoreApplication::applicationDirPath() + "/../stage/Langs/English.lng");
    {
        QFile runtime(path("runtime.lng"));
        if (!runtime.open(QIODevice::WriteOnly) || runtime.write(RuntimeLanguageFile(designer)) < 0)
            Fail("cannot write the language file");
    }
    Language.SetFileName(path("runtime.lng"));
    QFile::remove(path("runtime.lng"));

    zdb::TConnection::CreateDatabase(path("data.db"));
    zdb::TConnection data;
    InstallJetFileHandlers(data, {});
    data.SetDataSource(path("data.db"));
    data.Open();
    const double fill = Seconds([&] { FillItems(data, rows); });
    WriteDatabaseCopy(data, { "ITEMS" }, path("plain.sqlite"));
    std::printf("rows: %d\n", rows);
    std::printf("fill: %.3f s\n", fill);

    TTableExport exporter(data, { path("data.db") });
    const QByteArray shellExport = ".headers on\n.mode csv\n.separator ;\n.once shell.csv\n"
                                   "SELECT ID, NAME, QTY, PRICE, DAY, DONE, NOTE FROM ITEMS;\n";
    const QByteArray shellImport = "CREATE TABLE ITEMS2 (ID INTEGER, NAME VARCHAR(50), QTY INTEGER, PRICE FLOAT, "
                                   "DAY DATETIME, DONE BIT, NOTE MEMO);\n.mode csv\n.separator ;\n"
                                   ".import --skip 1 items.csv ITEMS2\n";
    double worstExport = 0, worstImport = 0;
    for (const auto& [name, locale] : { std::pair("c", QLocale::c()), std::pair("fr", QLocale(QLocale::French, QLocale::France)) }) {
        QLocale::setDefault(locale);
        double ours = 1e9, shell = 1e9, oursIn = 1e9, shellIn = 1e9;
        for (int run = 0; run < 3; ++run) { // the best of three, taking turns
            ours = std::min(ours, Seconds([&] { exporter.Export({ "ITEMS" }, path("items.csv"), TExportFormat::Csv); }));
            shell = std::min(shell, Shell(folder, "plain.sqlite", shellExport));
            data.Execute("DELETE FROM ITEMS2");
            qint64 imported = 0;
            oursIn = std::min(oursIn, Seconds([&] { imported = ImportItems(data, path("items.csv"), false); }));
            if (imported != rows)
                Fail(QStringLiteral("%1 rows imported").arg(imported));
            Shell(folder, "plain.sqlite", "DROP TABLE IF EXISTS ITEMS2;\n");
            shellIn = std::min(shellIn, Shell(folder, "plain.sqlite", shellImport));
        }
        std::printf("csv export (%s): %.3f s\n", name, ours);
        std::printf("sqlite3 .mode csv (%s): %.3f s\n", name, shell);
        std::printf("csv import (%s): %.3f s\n", name, oursIn);
        std::printf("sqlite3 .import (%s): %.3f s\n", name, shellIn);
        std::printf("ratio csv_export_%s: %.2f (target < 1.5)\n", name, ours / shell);
        std::printf("ratio csv_import_%s: %.2f (target < 1.5)\n", name, oursIn / shellIn);
        worstExport = std::max(worstExport, ours / shell);
        worstImport = std::max(worstImport, oursIn / shellIn);
    }

    if (!keep.isEmpty()) {
        exporter.Export({ "ITEMS" }, path("items.txt"), TExportFormat::Text);
        exporter.Export({ "ITEMS" }, path("items.xls"), TExportFormat::Excel);
        WriteDatabaseCopy(data, { "ITEMS" }, path("items.sqlite"));
        WriteBadCsv(path("items.csv"), path("bad.csv"));
        QString message;
        try {
            ImportItems(data, path("bad.csv"), true);
        } catch (const std::exception& e) {
            message = ExceptionMessage(e);
        }
        QSaveFile log(path("bad.log"));
        if (!log.open(QIODevice::WriteOnly) || log.write(message.toUtf8() + '\n') < 0 || !log.commit())
            Fail("cannot write bad.log");
    }

    // one record of 10 MB and one of 100 MB
    data.Execute("CREATE TABLE NOTES (ID COUNTER NOT NULL, NOTE MEMO, PRIMARY KEY (ID))");
    double longSeconds[2] = { 0, 0 };
    const int sizes[2] = { options.Size(10, 1), options.Size(100, 10) };
    for (int i = 0; i < 2; ++i) {
        WriteLongRecord(path("long.txt"), sizes[i] * 1000 * 1000);
        longSeconds[i] = ImportNotes(data, path("long.txt"));
    }
    // a text file of one column: 2 MB and 20 MB
    double oneColumnSeconds[2] = { 0, 0 };
    const int oneColumnSizes[2] = { options.Size(2000, 200), options.Size(20000, 2000) }; // kB
    for (int i = 0; i < 2; ++i) {
        WriteOneColumn(path("one.txt"), oneColumnSizes[i] * 1000);
        oneColumnSeconds[i] = ImportNotes(data, path("one.txt"));
    }
    // the spreadsheet page as the dialog writes it, the event loop ticking all along
    double pageSeconds = 0;
    const double pause = ExportPause(data, "ITEMS", path("gap.xls"), pageSeconds);
    QFile::remove(path("gap.xls"));
    data.Close();
    QFile::remove(path("plain.sqlite"));
    QFile::remove(path("shell.csv"));

    std::printf("record of %d MB: %.3f s\n", sizes[0], longSeconds[0]);
    std::printf("record of %d MB: %.3f s\n", sizes[1], longSeconds[1]);
    std::printf("text of one column, %d kB: %.3f s\n", oneColumnSizes[0], oneColumnSeconds[0]);
    std::printf("text of one column, %d kB: %.3f s\n", oneColumnSizes[1], oneColumnSeconds[1]);
    std::printf("spreadsheet export of %d rows between the events: %.3f s, longest pause of the event loop %.1f ms\n",
        rows, pageSeconds, pause);
    std::printf("ratio csv_export: %.2f (target < 1.5)\n", worstExport);
    std::printf("ratio csv_import: %.2f (target < 1.5)\n", worstImport);
    std::printf("ratio long_record: %.2f (target < 1.5)\n", longSeconds[1] / (10 * longSeconds[0]));
    std::printf("ratio text_one_column: %.2f (target < 1.5)\n", oneColumnSeconds[1] / (10 * oneColumnSeconds[0]));
    std::printf("ratio export_gap: %.2f (target < 1)\n", pause / 100);
    return 0;
}
