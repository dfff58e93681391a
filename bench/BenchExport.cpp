// Exports a table of a million rows to CSV and imports that file into an empty table of the
// same columns, against the sqlite3 shell's ".mode csv" output of a plain copy of the table
// and its ".import" of the same file. Prints the times and their ratios.
//
// bench_export [--rows N] [--keep DIR]: with --keep, DIR is left holding data.db (ITEMS, and
// ITEMS2 after importing items.csv with the automatic mapping), items.txt, items.csv,
// items.xls, items.sqlite (the copy of ITEMS alone), bad.csv (items.csv with line 3's QTY
// made "x") and bad.log, the message of importing bad.csv into ITEMS2 with emptying on.
#include "Connection.h"
#include "DatabaseCopy.h"
#include "ImportText.h"
#include "LocalTime.h"
#include "RuntimeLanguage.h"
#include "TFieldValue.h"
#include "TableExport.h"
#include "TableImport.h"
#include "UJetConnection.h"
#include "Cp1252.h"
#include "Errors.h"
#include "ULang.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>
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

qint64 ImportItems(zdb::TConnection& data, const QString& file, bool clear)
{
    TImportMapping mapping(ReadImportFileHeader(file, TImportFormat::Csv));
    QStringList fields;
    for (const zdb::TColumnInfo& column : data.GetColumns("ITEMS2"))
        fields << column.Name;
    mapping.Auto(fields);
    return TTableImport(data).Import(file, TImportFormat::Csv, "ITEMS2", mapping, clear);
}

} // namespace

int main(int argc, char** argv)
{
    PinLocalTimeZone();
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    int rows = 1000000;
    QString keep;
    const QStringList arguments = app.arguments();
    for (int i = 1; i + 1 < arguments.size(); i += 2) {
        if (arguments[i] == "--rows")
            rows = arguments[i + 1].toInt();
        else if (arguments[i] == "--keep")
            keep = arguments[i + 1];
        else
            Fail("usage: bench_export [--rows N] [--keep DIR]");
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

    TTableExport exporter(data, { path("data.db") });
    const double csvExport = Seconds([&] { exporter.Export({ "ITEMS" }, path("items.csv"), TExportFormat::Csv); });
    const double shellExport
        = Shell(folder, "plain.sqlite", ".headers on\n.mode csv\n.separator ;\n.once shell.csv\nSELECT * FROM ITEMS;\n");

    qint64 imported = 0;
    const double csvImport = Seconds([&] { imported = ImportItems(data, path("items.csv"), false); });
    if (imported != rows)
        Fail(QStringLiteral("%1 rows imported").arg(imported));
    const double shellImport = Shell(folder, "plain.sqlite",
        "CREATE TABLE ITEMS2 (ID INTEGER, NAME VARCHAR(50), QTY INTEGER, PRICE FLOAT, DAY DATETIME, DONE BIT, NOTE MEMO);\n"
        ".mode csv\n.separator ;\n.import --skip 1 items.csv ITEMS2\n");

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
    data.Close();
    QFile::remove(path("plain.sqlite"));
    QFile::remove(path("shell.csv"));

    std::printf("rows: %d\n", rows);
    std::printf("fill: %.3f s\n", fill);
    std::printf("csv export: %.3f s\n", csvExport);
    std::printf("sqlite3 .mode csv: %.3f s\n", shellExport);
    std::printf("csv import: %.3f s\n", csvImport);
    std::printf("sqlite3 .import: %.3f s\n", shellImport);
    std::printf("ratio csv_export: %.2f (target < 1.5)\n", csvExport / shellExport);
    std::printf("ratio csv_import: %.2f (target < 1.5)\n", csvImport / shellImport);
    return 0;
}
