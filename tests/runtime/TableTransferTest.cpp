// Export and import of form tables on real files, read back by outside readers.
#include "Cp1252.h"
#include "DatabaseCopy.h"
#include "ExportWork.h"
#include "Errors.h"
#include "FormDesign.h"
#include "FormFixture.h"
#include "ImportText.h"
#include "TableExport.h"
#include "TableImport.h"
#include "ULang.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

// gtest prints a value in a failed expectation through a PrintTo overload it can find for the
// type, so QString values show as quoted text rather than as a dump of the object's bytes.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// The fixture builds these three forms for every test. The tests below rely on NAME of CLIENTS
// rejecting duplicates (the duplicate errors and the CLIENTS_NAME index) and on PHOTO being left
// out of text and CSV exports; the other numbers are field kinds passed as they stand.
const QList<TFormDef> kForms {
    { "CLIENTS", { { "NAME", 1, true }, { "CITY", 1 }, { "PHOTO", 7 } } },
    { "ORDERS", { { "ITEM", 1 }, { "QTY", 2 }, { "PRICE", 3 }, { "DAY", 6 }, { "DONE", 9 }, { "NOTE", 15 } } },
    { "USERS", { { "LOGIN", 1 }, { "PASSWORD", 4 } } },
};

// A missing or unreadable file gives an empty array, so a file that should not exist compares
// equal to empty instead of aborting the test.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns the message of a std::exception thrown by the action, or an empty string when it returns
// normally, so EXPECT_EQ against a message checks both that it failed and the exact text; an empty
// result means success.
QString ErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::exception& e) {
        return ExceptionMessage(e);
    }
    return QString();
}

// Runs a Python script on a file; its standard output parsed as JSON.
QJsonDocument Python(const char* script, const QString& file)
{
    // The script gets the file as sys.argv[1] and must print one JSON document on standard output.
    QProcess python;
    python.start("python3", { "-c", QString::fromUtf8(script), file });
    // EXPECT rather than ASSERT, since this helper returns a value; on a timeout or a failed run
    // the output does not parse, the document is null, and the callers' size checks fail instead.
    EXPECT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(python.readAllStandardOutput());
}

// QJsonValue::toString gives an empty string for anything that is not a string, so the scripts
// must print every cell as a string for the comparison to mean anything.
QList<QStringList> Rows(const QJsonDocument& json)
{
    QList<QStringList> rows;
    for (const QJsonValue& row : json.array()) {
        QStringList cells;
        for (const QJsonValue& cell : row.toArray())
            cells << cell.toString();
        rows << cells;
    }
    return rows;
}

// Each test gets its own fixture, so the language file, the locale, the forms and the four sample
// rows are set up afresh and nothing carries over between tests.
class TableTransfer : public ::testing::Test {
protected:
    TableTransfer()
    {
        fApp.Dir.WriteFile("transfer.lng",
            "[frmExport]\nmsgTargetIsOpenFile=%1 is open\nmsgCannotWrite=cannot write %1\n"
            "msgMSACCESSAbortExport=copy failed\nmsgMSACCESSFileOutBusy=%1 busy\n"
            "[frmImport]\nmsgAtLine=Line %1:\nmsgAtField=Line %1, %2:\nmsgCannotRead=cannot read %1 %2\n"
            "msgInvalidValue=bad %1 for %2\nmsgRecordTooLong=line %1 over %2\nmsgNoColumnMapped=no column\n"
            "[frmForm]\nmsgRequired=%1 required\n"
            "[DbErrors]\nmsgDuplicate=duplicate in %1\nmsgDiskFull=disk full for %1\n");
        Language.SetFileName(fApp.Dir.Path("transfer.lng"));
        // The French locale makes exports write 12.5 as "12,5" and dates as dd/MM/yyyy, as the CSV
        // test expects; the destructor puts the C locale back so later tests in the same process
        // see the default.
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        fApp.OpenData();
        // The length is passed explicitly because the bytes hold a zero, at which the const char*
        // constructor would stop; the copy test expects all six bytes back.
        fApp.Data.Execute("INSERT INTO CLIENTS (NAME, CITY, PHOTO) VALUES ('Dupré', 'Zürich', :P)",
            { { "P", QByteArray("\x89PNG\0\1", 6) } });
        // A double quote, a semicolon, a tab and a CR LF in one row: everything CSV must quote and
        // a text line must flatten.
        fApp.Data.Execute("INSERT INTO CLIENTS (NAME, CITY) VALUES ('O\"Neil; Ltd', 'a\tb\r\nc')");
        // A euro sign and an accented letter that Windows-1252 holds, a line break, a semicolon
        // and quotes in NOTE, and DONE stored as -1, which the CSV export writes as "True".
        fApp.Data.Execute("INSERT INTO ORDERS (ITEM, QTY, PRICE, DAY, DONE, NOTE) VALUES "
                          "('Crème € 10', 3, 12.5, '2024-03-01 08:30:00', -1, 'first\nsecond; \"quoted\"')");
        // The item has two characters outside Windows-1252 (counted as unmapped and written as
        // "?"), the time is midnight, so the CSV export writes the date alone, and NOTE is null.
        fApp.Data.Execute("INSERT INTO ORDERS (ITEM, QTY, PRICE, DAY, DONE, NOTE) VALUES "
                          "('Łódź', -7, 0.0001, '1999-12-31 00:00:00', 0, NULL)");
    }
    // Restores the locale set in the constructor.
    ~TableTransfer() override { QLocale::setDefault(QLocale::c()); }

    // With no name this is the test directory itself, used for directory listings and as a working
    // directory.
    QString Path(const QString& name = QString()) const { return fApp.Dir.Path(name); }
    QStringList Export(const QStringList& tables, const QString& name, TExportFormat format)
    {
        // The data and design files are passed as targets to refuse; the refusal test shows a path
        // to either, even through a link, fails with "is open".
        TTableExport exporter(fApp.Data, { fApp.Data.DataSource(), fApp.Design.DataSource() });
        return exporter.Export(tables, Path(name), format);
    }
    // Every column but the key, as text ("<null>" for a null), row by row.
    QList<QStringList> Table(const QString& table, zdb::TConnection& connection)
    {
        QList<QStringList> rows;
        // Ordering by ID lets two snapshots be compared row by row, whatever order the rows were
        // written in.
        zdb::TStatement select = connection.Prepare("SELECT * FROM [" + table + "] ORDER BY ID");
        while (select.Next()) {
            QStringList row;
            // Starts at column 1 because ID is the first column of each table, and the copied keys
            // are not compared.
            for (int i = 1; i < select.ColumnCount(); ++i) {
                const QVariant value = select.StoredValue(i);
                // A null becomes "<null>", so a null that comes back as an empty string makes the
                // comparison fail.
                row << (value.isNull() ? QStringLiteral("<null>") : value.toString());
            }
            rows << row;
        }
        return rows;
    }
    QList<QStringList> Table(const QString& table) { return Table(table, fApp.Data); }

    // Initialised before the constructor body runs, so the forms exist when the body writes files
    // and inserts rows.
    TFormFixture fApp { kForms };
};

} // namespace

// In text each of CR, LF and tab becomes one space, so "a\r\nb\tc" gives "a  b c", quotes are
// kept, and a field that is not last gets a tab. In CSV every value, even "12" or an empty one, is
// quoted, inner quotes are doubled, line breaks stay inside the quotes, and a field that is not
// last gets ";".
TEST(FormatExportValue, BreaksTabsAndQuotesBySeparator)
{
    const struct {
        QString Value;
        TExportFormat Format;
        bool Last;
        QString Written;
    } cases[] = {
        { "a\r\nb\tc", TExportFormat::Text, false, "a  b c\t" },
        { "say \"hi\"", TExportFormat::Text, true, "say \"hi\"" },
        { "say \"hi\"; now", TExportFormat::Csv, false, "\"say \"\"hi\"\"; now\";" },
        { "12", TExportFormat::Csv, true, "\"12\"" },
        { "two\nlines", TExportFormat::Csv, true, "\"two\nlines\"" },
        { "", TExportFormat::Csv, false, "\"\";" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatExportValue(c.Value, c.Format, c.Last), c.Written) << c.Value.toStdString();
    // With one table the target is used as given; with more, "_" and the table name go before the
    // extension.
    EXPECT_EQ(ExportTarget("/d/out.csv", "CLIENTS", 1), "/d/out.csv");
    EXPECT_EQ(ExportTarget("/d/out.csv", "CLIENTS", 2), "/d/out_CLIENTS.csv");
    // The dot in the directory name is not taken as an extension, so the table name goes at the
    // end.
    EXPECT_EQ(ExportTarget("/d.x/out", "ORDERS", 2), "/d.x/out_ORDERS");
}

// The returned list holds the files actually written, one per table. PHOTO is absent from every
// header and row, lines end in CR LF, and the bytes are Windows-1252.
TEST_F(TableTransfer, TextAndCsvLeaveThePictureOutOneFilePerTable)
{
    EXPECT_EQ(Export({ "CLIENTS", "ORDERS" }, "out.csv", TExportFormat::Csv),
        QStringList({ Path("out_CLIENTS.csv"), Path("out_ORDERS.csv") }));
    EXPECT_EQ(ReadAll(Path("out_CLIENTS.csv")),
        StringToCp1252("\"ID\";\"NAME\";\"CITY\"\r\n\"1\";\"Dupré\";\"Zürich\"\r\n"
                       "\"2\";\"O\"\"Neil; Ltd\";\"a\tb\r\nc\"\r\n"));
    EXPECT_EQ(Export({ "CLIENTS" }, "out.txt", TExportFormat::Text), QStringList { Path("out.txt") });
    EXPECT_EQ(ReadAll(Path("out.txt")),
        StringToCp1252("ID\tNAME\tCITY\r\n1\tDupré\tZürich\r\n2\tO\"Neil; Ltd\ta b  c\r\n"));
    fApp.Data.Execute("DELETE FROM USERS");
    Export({ "USERS" }, "empty.txt", TExportFormat::Text);
    // A table with no rows still gets its header, which is plain ASCII and so is compared as it
    // is.
    EXPECT_EQ(ReadAll(Path("empty.txt")), "ID\tLOGIN\tPASSWORD\r\n");
}

TEST_F(TableTransfer, PythonsCsvReaderReadsTheExport)
{
    // No files to refuse here; only Unmapped, the count of characters the code page cannot hold,
    // is checked.
    TTableExport exporter(fApp.Data, {});
    exporter.Export({ "ORDERS" }, Path("orders.csv"), TExportFormat::Csv);
    EXPECT_EQ(exporter.Unmapped(), 2); // the barred L and the accented z
    const QList<QStringList> rows = Rows(Python(R"py(
import csv, json, sys
with open(sys.argv[1], newline='', encoding='cp1252') as f:
    print(json.dumps(list(csv.reader(f, delimiter=';'))))
)py", Path("orders.csv")));
    // A header and two records: the quoted line break in NOTE keeps the first order in a single
    // CSV record.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0], QStringList({ "ID", "ITEM", "QTY", "PRICE", "DAY", "DONE", "NOTE" }));
    EXPECT_EQ(rows[1], QStringList({ "1", "Crème € 10", "3", "12,5", "01/03/2024 08:30:00", "True",
                           "first\nsecond; \"quoted\"" }));
    // The null NOTE comes out as an empty field, and the midnight date is written without a time.
    EXPECT_EQ(rows[2], QStringList({ "2", "?ód?", "-7", "0,0001", "31/12/1999", "False", "" }));
}

TEST_F(TableTransfer, EveryKindComesBackEqualThroughCsvAndText)
{
    fApp.Data.Execute("UPDATE ORDERS SET ITEM='Lodz' WHERE ID=2"); // in the code page
    // Taken after the update, so both formats are compared against rows the code page can hold in
    // full.
    const QList<QStringList> before = Table("ORDERS");
    // The import empties the table first, so the second format starts from the same rows as the
    // first.
    for (const auto& [format, name] : { std::pair { TExportFormat::Csv, "o.csv" }, { TExportFormat::Text, "o.txt" } }) {
        Export({ "ORDERS" }, name, format);
        const TImportFormat read = format == TExportFormat::Csv ? TImportFormat::Csv : TImportFormat::Text;
        // The header read from the exported file becomes the mapping's columns, and Auto matches
        // them to the field names.
        TImportMapping mapping(ReadImportFileHeader(Path(name), read));
        mapping.Auto({ "ID", "ITEM", "QTY", "PRICE", "DAY", "DONE", "NOTE" });
        // The last argument set to true empties the table before the rows go in, so two rows
        // remain, not four.
        EXPECT_EQ(TTableImport(fApp.Data).Import(Path(name), read, "ORDERS", mapping, true), 2);
        QList<QStringList> expected = before;
        if (format == TExportFormat::Text)
            expected[0][5] = "first second; \"quoted\""; // a text line has no room for a break
        // Checks that the value being compared really is null, so the comparison below proves a
        // null is not turned into an empty string on the way through the file.
        EXPECT_EQ(expected[1][5], "<null>");
        EXPECT_EQ(Table("ORDERS"), expected) << name; // a null comes back as a null
    }
}

// The script checks the file is a multipart MIME message, decodes its HTML part with the charset
// it declares, collects the text of each td per tr with trailing CR and LF stripped, and reads the
// sheet name from x:Name.
TEST_F(TableTransfer, ThePageIsAMultipartArchiveWhoseTableHoldsTheValues)
{
    Export({ "ORDERS" }, "Sales.xls", TExportFormat::Excel);
    const QJsonDocument json = Python(R"py(
import email, html.parser, json, re, sys
message = email.message_from_binary_file(open(sys.argv[1], 'rb'))
assert message.is_multipart()
page = next(p for p in message.walk() if p.get_content_type() == 'text/html')
text = page.get_payload(decode=True).decode(page.get_content_charset())
class Cells(html.parser.HTMLParser):
    rows = []
    def handle_starttag(self, tag, attrs):
        if tag == 'tr': self.rows.append([])
        if tag == 'td': self.rows[-1].append('')
    def handle_data(self, data):
        if self.rows and self.rows[-1]: self.rows[-1][-1] += data
cells = Cells(convert_charrefs=True)
cells.feed(text)
rows = [[cell.rstrip('\r\n') for cell in row] for row in cells.rows]
name = re.search(r'<x:Name>(.*?)</x:Name>', text).group(1)
print(json.dumps({'name': name, 'rows': rows}))
)py", Path("Sales.xls"));
    // The sheet is named after the file, without its extension.
    EXPECT_EQ(json["name"].toString(), "Sales");
    const QList<QStringList> rows = Rows(QJsonDocument(json["rows"].toArray()));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0], QStringList({ "ID", "ITEM", "QTY", "PRICE", "DAY", "DONE", "NOTE" }));
    EXPECT_EQ(rows[1][1], "Crème € 10");
    // The line break in NOTE survives inside the cell.
    EXPECT_EQ(rows[1][6], "first\nsecond; \"quoted\"");
    EXPECT_EQ(rows[2][1], "Łódź"); // a numeric reference, not a question mark
}

TEST_F(TableTransfer, CalcReadsThePageThroughItsWebQueryFilter)
{
    // Skips rather than fails when LibreOffice is not installed.
    const QString soffice = QStandardPaths::findExecutable("soffice");
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    Export({ "ORDERS" }, "calc.xls", TExportFormat::Excel);
    QProcess calc;
    calc.setWorkingDirectory(Path());
    // the CSV in UTF-8 (76), not in the code page of the machine's locale
    calc.start(soffice, { "-env:UserInstallation=file://" + Path("profile"), "--headless",
                            "--infilter=calc_HTML_WebQuery", "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76",
                            "--outdir", Path("csv"),
                            Path("calc.xls") });
    // A headless start of LibreOffice can be slow, hence two minutes.
    ASSERT_TRUE(calc.waitForFinished(120000));
    // LibreOffice names its output after the input file, inside the directory given by --outdir.
    const QString text = QString::fromUtf8(ReadAll(Path("csv/calc.csv")));
    // UTF-8 out (76); Windows-1252 in, and a character it lacks through its numeric reference
    EXPECT_TRUE(text.contains("\nID,ITEM,QTY,PRICE,DAY,DONE,NOTE\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("Crème € 10")) << text.toStdString();
    EXPECT_TRUE(text.contains("Łódź")) << text.toStdString();
}

TEST_F(TableTransfer, TheDataAndDesignFilesAreRefusedThroughALinkToo)
{
    // Kept to show the refused exports never touched the data file.
    const QByteArray data = ReadAll(fApp.Data.DataSource());
    // Each link points at a file that must be refused, so the check has to follow the link, not
    // just compare path strings.
    QFile::link(fApp.Data.DataSource(), Path("link.csv"));
    QFile::link(fApp.Design.DataSource(), Path("design.sqlite"));
    const struct {
        QString Target;
        TExportFormat Format;
    } cases[] = { { fApp.Data.DataSource(), TExportFormat::Csv }, { Path("link.csv"), TExportFormat::Csv },
        { Path("link.csv"), TExportFormat::Excel }, { Path("design.sqlite"), TExportFormat::Database } };
    for (const auto& c : cases) {
        TTableExport exporter(fApp.Data, { fApp.Data.DataSource(), fApp.Design.DataSource() });
        // A new exporter each time, so one refusal cannot affect the next; the message names the
        // target as given, the link and not what it points to.
        EXPECT_EQ(ErrorOf([&] { exporter.Export({ "CLIENTS" }, c.Target, c.Format); }), c.Target + " is open");
    }
    // The data file is byte for byte the same, still connected and still holds its two clients.
    EXPECT_EQ(ReadAll(fApp.Data.DataSource()), data);
    EXPECT_TRUE(fApp.Data.Connected());
    EXPECT_EQ(Table("CLIENTS").size(), 2);
}

TEST_F(TableTransfer, AFailedTableKeepsTheOldFileAndLeavesNoTemporaryOne)
{
    // NOPE names no table, so its export fails after CLIENTS has been written.
    fApp.Dir.WriteFile("out_NOPE.csv", "old");
    fApp.Dir.WriteFile("copy.sqlite", "old copy");
    EXPECT_FALSE(ErrorOf([&] { Export({ "CLIENTS", "NOPE" }, "out.csv", TExportFormat::Csv); }).isEmpty());
    // The copy fails as a whole with the message from msgMSACCESSAbortExport.
    EXPECT_EQ(ErrorOf([&] { Export({ "CLIENTS", "NOPE" }, "copy.sqlite", TExportFormat::Database); }), "copy failed");
    EXPECT_EQ(ReadAll(Path("out_NOPE.csv")), "old");
    EXPECT_EQ(ReadAll(Path("copy.sqlite")), "old copy");
    EXPECT_FALSE(ReadAll(Path("out_CLIENTS.csv")).isEmpty()); // the tables before stay
    QDir dir(Path());
    // No file whose name contains ".sqlite." is left in the directory, hidden ones included; on
    // failure the listing is printed.
    EXPECT_EQ(dir.entryList(QDir::Files | QDir::Hidden).filter(".sqlite.").size(), 0) << dir.entryList(QDir::Files | QDir::Hidden).join(' ').toStdString();
    EXPECT_TRUE(fApp.Data.Connected());
}

TEST_F(TableTransfer, TheCopyIsAPlainDatabaseOfTheCheckedTablesOnly)
{
    // Only the checked tables go into the copy; USERS is left out.
    Export({ "CLIENTS", "ORDERS" }, "copy.sqlite", TExportFormat::Database);
    EXPECT_TRUE(fApp.Data.Connected());
    // The script also inserts 'dupré' into CLIENTS after gathering its results; if that statement
    // raised, the script would exit non-zero and the exit-code check would fail.
    const QJsonDocument json = Python(R"py(
import json, sqlite3, sys
db = sqlite3.connect(sys.argv[1])
out = {
  'check': db.execute('PRAGMA integrity_check').fetchone()[0],
  'tables': [r[0] for r in db.execute("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' ORDER BY name")],
  'schema': ' '.join(r[0] for r in db.execute("SELECT sql FROM sqlite_master WHERE sql IS NOT NULL")),
  'indexes': [r[0] for r in db.execute("SELECT name FROM sqlite_master WHERE type='index' AND sql IS NOT NULL")],
  'orders': [[str(v) for v in r] for r in db.execute('SELECT ID, ITEM, QTY, PRICE, DAY, DONE, NOTE FROM ORDERS ORDER BY ID')],
  'photo': db.execute('SELECT hex(PHOTO) FROM CLIENTS WHERE ID=1').fetchone()[0],
  'next': db.execute("SELECT seq FROM sqlite_sequence WHERE name='CLIENTS'").fetchone()[0],
}
db.execute("INSERT INTO CLIENTS (NAME) VALUES ('dupré')")
print(json.dumps(out))
)py", Path("copy.sqlite"));
    EXPECT_EQ(json["check"].toString(), "ok");
    EXPECT_EQ(json["tables"].toArray(), QJsonArray({ "CLIENTS", "ORDERS" }));
    // SQLite refuses a statement that needs an unknown collation, so a schema with COLLATE could
    // fail in a plain reader such as Python's sqlite3 module.
    EXPECT_FALSE(json["schema"].toString().contains("COLLATE", Qt::CaseInsensitive)) << json["schema"].toString().toStdString();
    EXPECT_EQ(json["indexes"].toArray(), QJsonArray({ "CLIENTS_NAME" }));
    // The copy keeps stored values, not their display: 12.5 with a dot, the ISO date and -1 rather
    // than "True".
    EXPECT_EQ(json["orders"].toArray()[0].toArray(),
        QJsonArray({ "1", "Crème € 10", "3", "12.5", "2024-03-01 08:30:00", "-1", "first\nsecond; \"quoted\"" }));
    // The picture that text and CSV leave out is copied in full.
    EXPECT_EQ(json["photo"].toString(), "89504E470001");
    // sqlite_sequence is copied, so new rows continue the numbering after 2.
    EXPECT_EQ(json["next"].toInt(), 2);
}

// Each file tells its phases in order: counting its records, writing them up to 100 percent,
// making the file whole; the copy tells them once for all its tables.
TEST_F(TableTransfer, EachFileTellsItsPhasesInOrder)
{
    // Two rows per table give steps of 50 percent in a file per table; the copy counts both
    // tables' four rows together, so it moves in steps of 25.
    const QStringList oneTable { "counting", "records 0", "records 50", "records 100", "saving" };
    const struct {
        TExportFormat Format;
        const char* File;
        QStringList Phases;
    } cases[] = {
        { TExportFormat::Csv, "p.csv", QStringList { "table 0/2" } + oneTable + QStringList { "table 1/2" } + oneTable },
        { TExportFormat::Excel, "p.xls", QStringList { "table 0/2" } + oneTable + QStringList { "table 1/2" } + oneTable },
        { TExportFormat::Database, "p.sqlite",
            { "table 0/1", "counting", "records 0", "records 25", "records 50", "records 75", "records 100", "saving" } },
    };
    for (const auto& c : cases) {
        TTableExport exporter(fApp.Data, {});
        QStringList seen;
        // Called before each table with the number done so far and the total.
        exporter.OnTable = [&](int done, int count) { seen << QStringLiteral("table %1/%2").arg(done).arg(count); };
        exporter.Events.OnProgress = [&](TExportPhase phase, int percent) {
            seen << (phase == TExportPhase::Counting ? QStringLiteral("counting")
                        : phase == TExportPhase::Saving  ? QStringLiteral("saving")
                                                         : QStringLiteral("records %1").arg(percent));
        };
        exporter.Export({ "CLIENTS", "ORDERS" }, Path(c.File), c.Format);
        EXPECT_EQ(seen, c.Phases) << c.File;
    }
}

// An export whose worker ends before the window's first slice asks for its news still tells its
// last phase as it finishes, so the dialog's label does not stay on the first one.
TEST_F(TableTransfer, AnExportThatEndsBeforeItsFirstSliceTellsItsLastPhase)
{
    // The work runs on its own; polling Done until the worker ends makes sure it finishes before
    // anything asks for progress.
    TExportWork work(fApp.Data, {}, { "CLIENTS" }, Path("w.csv"), TExportFormat::Csv);
    QList<TExportPhase> told;
    work.OnProgress = [&](const TExportWork::TProgress& progress) { told << progress.Phase; };
    while (!work.Done())
        QThread::msleep(1);
    // Finish must still deliver the last phase, Saving, and Worked must reach Total.
    work.Finish();
    ASSERT_FALSE(told.isEmpty());
    EXPECT_EQ(told.last(), TExportPhase::Saving);
    EXPECT_EQ(work.Worked(), work.Total());
}

// A stop while the records are written, or while the file is made whole, drops the file: the
// one that was there stays and no other is left.
TEST_F(TableTransfer, AStopLeavesTheOldFileAndNoOther)
{
    const struct {
        TExportFormat Format;
        const char* File;
        TExportPhase StopIn;
    } cases[] = {
        { TExportFormat::Text, "s.txt", TExportPhase::Records }, { TExportFormat::Text, "s.txt", TExportPhase::Saving },
        { TExportFormat::Excel, "s.xls", TExportPhase::Records }, { TExportFormat::Excel, "s.xls", TExportPhase::Saving },
        { TExportFormat::Database, "s.sqlite", TExportPhase::Records },
        { TExportFormat::Database, "s.sqlite", TExportPhase::Saving },
    };
    for (const auto& c : cases) {
        // Written before the listing, so the old file is part of what must remain.
        fApp.Dir.WriteFile(c.File, "old");
        const QStringList before = QDir(Path()).entryList(QDir::Files | QDir::Hidden);
        TTableExport exporter(fApp.Data, {});
        bool stop = false;
        // Once set, stop stays set; in Records it waits for 50 percent, so some records are
        // already written when the stop is seen.
        exporter.Events.OnProgress = [&](TExportPhase phase, int percent) {
            stop = stop || (phase == c.StopIn && (phase != TExportPhase::Records || percent >= 50));
        };
        // The exporter polls this and throws EExportStopped when it returns true.
        exporter.Events.Stopped = [&] { return stop; };
        EXPECT_THROW(exporter.Export({ "ORDERS" }, Path(c.File), c.Format), EExportStopped) << c.File;
        EXPECT_TRUE(stop);
        EXPECT_EQ(ReadAll(Path(c.File)), "old") << c.File;
        // The same file names as before the export: nothing is added and nothing is removed.
        EXPECT_EQ(QDir(Path()).entryList(QDir::Files | QDir::Hidden), before) << c.File;
    }
}

// A copy's target that another program holds is refused before anything is written, with the
// file and its journal as they were; once the program lets go, the copy replaces it.
TEST_F(TableTransfer, ACopyTargetThatAnotherProgramHoldsIsRefused)
{
    // Each holder is a Python process holding held.sqlite in a different way while the export
    // tries to replace it.
    const struct {
        const char* Holder;
        const char* Holds; // what the holder runs with the file open
        bool Crashes;      // it ends at once, its journal left
    } cases[] = {
        { "a write transaction", "db.execute('BEGIN IMMEDIATE'); db.execute('INSERT INTO T VALUES (2)')", false },
        { "an exclusive lock", "db.execute('BEGIN EXCLUSIVE')", false },
        { "a read transaction", "db.execute('BEGIN'); db.execute('SELECT * FROM T').fetchall()", false },
        { "a WAL", "db.execute('PRAGMA journal_mode=WAL'); db.execute('INSERT INTO T VALUES (2)')", false },
        // more than its cache holds: pages go to the file, after the journal that undoes them
        { "a journal a crash left", "db.execute('PRAGMA cache_size=2'); db.execute('BEGIN IMMEDIATE'); "
                                    "db.executemany('INSERT INTO T VALUES (?)', [(b'x' * 1000,)] * 200)", true },
    };
    for (const auto& c : cases) {
        const QString target = Path("held.sqlite");
        // Removes held.sqlite and any journal, WAL or shared-memory file left by the previous
        // case.
        for (const QString& file : QDir(Path()).entryList({ "held.sqlite*" }, QDir::Files))
            QFile::remove(Path(file));
        QProcess holder;
        // isolation_level=None keeps the sqlite3 module from opening transactions of its own, so
        // each holder's statements run exactly as written. The holder prints "open" once it holds
        // the file, then either exits at once through os._exit, skipping all cleanup, or waits for
        // a line on stdin, commits and closes.
        holder.start("python3", { "-c", QStringLiteral(R"py(
import os, sqlite3, sys
db = sqlite3.connect(sys.argv[1], isolation_level=None)
db.execute('CREATE TABLE T (x)')
db.execute('INSERT INTO T VALUES (1)')
%1
print('open', flush=True)
if %2: os._exit(0)
sys.stdin.readline()
db.execute('COMMIT') if db.in_transaction else None
db.close()
)py").arg(QLatin1String(c.Holds), c.Crashes ? "True" : "False"), target });
        // The export must not start before the holder holds the file.
        ASSERT_TRUE(holder.waitForReadyRead(10000)) << c.Holder;
        ASSERT_EQ(holder.readLine().trimmed(), "open") << c.Holder << holder.readAllStandardError().toStdString();
        if (c.Crashes) {
            ASSERT_TRUE(holder.waitForFinished(10000));
            // A non-empty journal is what the crashed holder must leave behind for this case to
            // test anything.
            ASSERT_GT(QFileInfo(target + "-journal").size(), 0);
        }
        const QStringList before = QDir(Path()).entryList(QDir::Files | QDir::Hidden);
        // Every held.sqlite file, its journal included, is saved byte for byte, so the test can
        // show the export neither rolled back nor deleted any of them.
        QMap<QString, QByteArray> held;
        for (const QString& file : QDir(Path()).entryList({ "held.sqlite*" }, QDir::Files))
            held[file] = ReadAll(Path(file));
        // Refused with msgMSACCESSFileOutBusy, naming the target.
        EXPECT_EQ(ErrorOf([&] { Export({ "CLIENTS" }, "held.sqlite", TExportFormat::Database); }), target + " busy")
            << c.Holder;
        EXPECT_EQ(QDir(Path()).entryList(QDir::Files | QDir::Hidden), before) << c.Holder;
        for (auto file = held.cbegin(); file != held.cend(); ++file)
            EXPECT_EQ(ReadAll(Path(file.key())), file.value()) << c.Holder << " " << file.key().toStdString();
        // A crashed holder cannot be released, and its journal stays, so there is no second
        // attempt.
        if (c.Crashes)
            continue;
        // The newline lets the holder commit and close; after that the same export succeeds, as
        // the empty message shows.
        holder.write("\n");
        ASSERT_TRUE(holder.waitForFinished(10000));
        EXPECT_EQ(ErrorOf([&] { Export({ "CLIENTS" }, "held.sqlite", TExportFormat::Database); }), QString()) << c.Holder;
    }
}

TEST(ImportText, EncodingsAndStandardQuoting)
{
    // Both characters are in Windows-1252 and take several bytes in UTF-8, so each byte form tests
    // a different decoding.
    const QString text = QString::fromUtf8("é€");
    const struct {
        QByteArray Bytes;
        QString Text;
    } encodings[] = {
        { "\xEF\xBB\xBF" + text.toUtf8(), text },
        { text.toUtf8(), text },
        { QByteArray("\xFF\xFE\xE9\x00\xAC\x20", 6), text },
        { QByteArray("\xFE\xFF\x00\xE9\x20\xAC", 6), text },
        { "\xE9\x80", text }, // not UTF-8: Windows-1252
        { "\xC3\xA9\xE2\x82", QString::fromUtf8("\u00c3\u00a9\u00e2\u201a") }, // cut at the end: not UTF-8
        { "plain", "plain" },
    };
    for (const auto& e : encodings)
        EXPECT_EQ(DecodeImportText(e.Bytes), e.Text) << e.Bytes.toHex().toStdString();

    TImportReader csv("\"A\";\"B\"\"x\";C\r\n\"1;2\";\"line\r\nbreak\";\r\n\r\n;x;\n\"q\"tail;\"\"\rlast", TImportFormat::Csv);
    const QList<std::pair<int, QStringList>> records {
        { 1, { "A", "B\"x", "C" } },
        { 2, { "1;2", "line\r\nbreak" } },
        { 4, {} },
        { 5, { "", "x" } },
        { 6, { "qtail", "" } },
        { 7, { "last" } },
    };
    QStringList parts;
    for (const auto& [line, expected] : records) {
        ASSERT_TRUE(csv.Next(parts));
        // Line gives the line where the record starts, not where it ends.
        EXPECT_EQ(csv.Line(), line);
        EXPECT_EQ(parts, expected) << line;
    }
    EXPECT_FALSE(csv.Next(parts));

    // An empty field between two tabs is kept, while the trailing tab adds no field.
    TImportReader text2("a\t\tb\t\n\"q\"\tc", TImportFormat::Text);
    ASSERT_TRUE(text2.Next(parts));
    EXPECT_EQ(parts, QStringList({ "a", "", "b" }));
    ASSERT_TRUE(text2.Next(parts));
    EXPECT_EQ(parts, QStringList({ "\"q\"", "c" })); // text keeps its quotes
    TImportReader alone("A;B", TImportFormat::Csv);
    EXPECT_TRUE(ReadImportHeader(alone).isEmpty()); // a header alone
    // With a record after it, the header is returned even though the record is not read.
    TImportReader one("A\n1", TImportFormat::Csv);
    EXPECT_EQ(ReadImportHeader(one), QStringList { "A" });
}

TEST(ImportText, AFileIsReadInPiecesThatCutNeitherRecordsNorCharacters)
{
    TTestDir dir;
    // Pieces of 1 MiB, 1048576 bytes.
    const qsizetype piece = 1 << 20;
    // a record and a UTF-8 character across the end of the first piece
    QByteArray utf8 = "A;B\r\n\"" + QByteArray(piece - 7, 'x') + "\xC3\xA9\"\"\r\nz\";\"q\"\r\n";
    // "A;B\r\n" and the opening quote take 6 bytes and the x's take piece - 7, so the two-byte é
    // starts at byte piece - 1 and ends at byte piece, one byte on each side of the first piece's
    // end.
    dir.WriteFile("utf8.csv", utf8);
    // Windows-1252 found only far into the file
    dir.WriteFile("ansi.csv", "A;B\r\n" + QByteArray(3 * piece, 'y') + ";\xE9\r\n");
    const struct {
        const char* File;
        QList<QStringList> Records;
        QList<int> Lines;
    } cases[] = {
        { "utf8.csv", { { "A", "B" }, { QString(piece - 7, 'x') + QString::fromUtf8("\u00e9\"\r\nz"), "q" } }, { 1, 2 } },
        { "ansi.csv", { { "A", "B" }, { QString(3 * piece, 'y'), QString::fromUtf8("\u00e9") } }, { 1, 2 } },
    };
    for (const auto& c : cases) {
        // The reader pulls the file one piece at a time; Position must reach Size once every
        // record is read.
        TImportFileText file(dir.Path(c.File));
        TImportReader reader(file, TImportFormat::Csv);
        QStringList parts;
        for (int i = 0; i < c.Records.size(); ++i) {
            ASSERT_TRUE(reader.Next(parts)) << c.File;
            EXPECT_EQ(reader.Line(), c.Lines[i]);
            EXPECT_TRUE(parts == c.Records[i]) << c.File << " " << i;
        }
        EXPECT_FALSE(reader.Next(parts));
        EXPECT_EQ(reader.Position(), reader.Size());
        // The header is read again from the same file, regardless of where the encoding is
        // decided.
        EXPECT_EQ(ReadImportFileHeader(dir.Path(c.File), TImportFormat::Csv), QStringList({ "A", "B" }));
    }
}

// A record over several pieces of the file, its quotes, line breaks and CR LF cut at their ends,
// reads whole with its lines counted; a record longer than the limit is refused, naming the
// line where it begins, before the rest of the file is read.
TEST_F(TableTransfer, ALongRecordReadsWholeAndOneTooLongIsRefusedNamingItsLine)
{
    const qsizetype piece = 1 << 20;
    QByteArray cut = QByteArray(piece - 6, 'a') + "\"\""; // a doubled quote across the first end
    cut += QByteArray(piece - 2, 'b') + "\r\n";             // a line break across the second
    const QByteArray bytes = "A;B\r\n\"" + cut + "c\";x\r\n" + QByteArray(piece - 1, 'd') + "\r\nlast";
    fApp.Dir.WriteFile("long.csv", bytes);
    {
        TImportFileText file(Path("long.csv"));
        TImportReader reader(file, TImportFormat::Csv);
        QStringList parts;
        ASSERT_TRUE(reader.Next(parts));
        ASSERT_TRUE(reader.Next(parts));
        EXPECT_EQ(reader.Line(), 2);
        ASSERT_EQ(parts.size(), 2);
        EXPECT_TRUE(parts[0] == QString(piece - 6, 'a') + '"' + QString(piece - 2, 'b') + "\r\nc");
        EXPECT_EQ(parts[1], "x");
        ASSERT_TRUE(reader.Next(parts));
        EXPECT_EQ(reader.Line(), 4);
        EXPECT_EQ(parts[0].size(), piece - 1);
        ASSERT_TRUE(reader.Next(parts));
        EXPECT_EQ(parts, QStringList { "last" });
        EXPECT_FALSE(reader.Next(parts));
    }
    for (const TImportFormat format : { TImportFormat::Csv, TImportFormat::Text }) {
        TImportFileText file(Path("long.csv"));
        // The third argument sets the record limit to one piece. Record 2 is over two pieces long
        // in either format: in text the quotes are not special, yet its first line alone is 1 +
        // (piece - 6) + 2 + (piece - 2) bytes.
        TImportReader reader(file, format, piece);
        QStringList parts;
        ASSERT_TRUE(reader.Next(parts));
        try {
            reader.Next(parts);
            ADD_FAILURE() << "no refusal";
        } catch (const EZidoError& error) {
            // The limit in the message is formatted by the current locale, French here, so it is
            // formatted the same way for the comparison.
            EXPECT_EQ(error.Message(), QStringLiteral("line 2 over %1").arg(QLocale().toString(piece)));
            // The refusal comes before the file is read to its end.
            EXPECT_LT(file.Position(), file.Size());
        }
    }
}

TEST(ImportMapping, AutoLinearClearManualAndDuplicateNames)
{
    const QStringList fields { "ID", "NAME", "CITY" };
    // Five header names, some differing only in case and one given twice.
    TImportMapping mapping({ "id", "name", "Other", "City", "NAME" });
    mapping.Auto(fields);
    // Matches ignore case, a header may map to the same field as another, "Other" maps to nothing,
    // and "id" stays unmapped because the key is not mappable.
    EXPECT_EQ(mapping.Targets(), QStringList({ "", "NAME", "", "CITY", "NAME" }));
    mapping.Linear(fields);
    // Linear gives fields to columns in order, ID included, and leaves the extra columns empty.
    EXPECT_EQ(mapping.Targets(), QStringList({ "ID", "NAME", "CITY", "", "" }));
    mapping.SetTarget(4, "CITY");
    // Index 9 is past the five columns and changes nothing.
    mapping.SetTarget(9, "NAME");
    EXPECT_EQ(mapping.Targets(), QStringList({ "ID", "NAME", "CITY", "", "CITY" }));
    mapping.Clear();
    EXPECT_EQ(mapping.Targets(), QStringList(5));
    // The key field ID is the one left out.
    EXPECT_EQ(MappableFields(fields), QStringList({ "NAME", "CITY" }));
}

TEST_F(TableTransfer, TwoColumnsOfOneNameMapByTheirPositions)
{
    fApp.Dir.WriteFile("in.csv", "NAME;NAME\nfirst;second\n");
    TImportMapping mapping({ "NAME", "NAME" });
    // Targets are set by position, so two columns with the same name can go to different fields.
    mapping.SetTarget(0, "CITY");
    mapping.SetTarget(1, "NAME");
    EXPECT_EQ(TTableImport(fApp.Data).Import(Path("in.csv"), TImportFormat::Csv, "CLIENTS", mapping, true), 1);
    // Table lists NAME, CITY, PHOTO: the second column went to NAME and the first to CITY, while
    // PHOTO had no column and stays null.
    EXPECT_EQ(Table("CLIENTS"), QList<QStringList>({ { "second", "first", "<null>" } }));
}

TEST_F(TableTransfer, AFailureRollsTheEmptyingBackAndNamesLineFieldAndCause)
{
    const QList<QStringList> before = Table("ORDERS");
    fApp.Dir.WriteFile("bad.csv", "ITEM;QTY\n\"a\";\"1\"\n\"b\";\"x\"\n");
    TImportMapping mapping({ "ITEM", "QTY" });
    mapping.Auto({ "ID", "ITEM", "QTY" });
    const QString error
        = ErrorOf([&] { TTableImport(fApp.Data).Import(Path("bad.csv"), TImportFormat::Csv, "ORDERS", mapping, true); });
    EXPECT_EQ(error, "Line 3, QTY: bad x for QTY");
    EXPECT_EQ(Table("ORDERS"), before);
    EXPECT_FALSE(fApp.Data.InTransaction());

    fApp.Dir.WriteFile("dup.txt", "NAME\nnew\ndupré\n");
    TImportMapping names({ "NAME" });
    names.Auto({ "NAME" });
    EXPECT_TRUE(ErrorOf([&] { TTableImport(fApp.Data).Import(Path("dup.txt"), TImportFormat::Text, "CLIENTS", names, false); })
                    .startsWith("Line 3: duplicate in "));
    EXPECT_EQ(Table("CLIENTS").size(), 2);
    // GONE names no field of CLIENTS, so the import must fail.
    names.SetTarget(0, "GONE");
    EXPECT_FALSE(ErrorOf([&] { TTableImport(fApp.Data).Import(Path("dup.txt"), TImportFormat::Text, "CLIENTS", names, false); })
                     .isEmpty());
    // The cause follows the path, so a missing file reads "No such file or directory".
    EXPECT_EQ(ErrorOf([&] { TTableImport(fApp.Data).Import(Path("none.txt"), TImportFormat::Text, "CLIENTS", names, false); }),
        "cannot read " + Path("none.txt") + " No such file or directory");
}

// An import that fills the disk says so, naming the data file, and leaves the table as it was.
TEST_F(TableTransfer, AFullDiskIsToldNamingTheDataFile)
{
    const QList<QStringList> before = Table("CLIENTS");
    QByteArray lines = "NAME;CITY\n";
    // 2999 rows of about 45 bytes each, far more than the three spare pages allow.
    for (int line = 2; line <= 3000; ++line)
        lines += "n" + QByteArray::number(line) + ';' + QByteArray(40, 'c') + '\n';
    fApp.Dir.WriteFile("big.csv", lines);
    TImportMapping mapping({ "NAME", "CITY" });
    mapping.Auto({ "ID", "NAME", "CITY", "PHOTO" });
    // The data file can grow by only three pages beyond its current size, so the import runs out
    // of room partway through.
    fApp.Data.PrepareNative("PRAGMA max_page_count = " + QString::number(fApp.Data.Scalar("PRAGMA page_count").toInt() + 3))
        .Execute();
    const QString error
        = ErrorOf([&] { TTableImport(fApp.Data).Import(Path("big.csv"), TImportFormat::Csv, "CLIENTS", mapping, true); });
    // The data file's path is written with native separators.
    EXPECT_TRUE(error.endsWith("disk full for " + QDir::toNativeSeparators(fApp.Data.DataSource()))) << error.toStdString();
    EXPECT_EQ(Table("CLIENTS"), before);
}

// Rows go in by runs of many: a refused row names its own line, also when a later line of its
// run holds a bad value.
TEST_F(TableTransfer, ARefusedRowAmongManyNamesItsLine)
{
    const QList<QStringList> before = Table("CLIENTS");
    TImportMapping mapping({ "NAME" });
    mapping.Auto({ "ID", "NAME", "CITY", "PHOTO" });
    for (const bool badLater : { false, true }) {
        QByteArray lines = "NAME\n";
        for (int line = 2; line <= 300; ++line) {
            if (line == 150)
                lines += "n10\n"; // as line 10
            else if (line == 170 && badLater)
                lines += QByteArray(300, 'x') + '\n'; // too long
            else
                lines += "n" + QByteArray::number(line) + '\n';
        }
        fApp.Dir.WriteFile("many.txt", lines);
        const QString error = ErrorOf(
            [&] { TTableImport(fApp.Data).Import(Path("many.txt"), TImportFormat::Text, "CLIENTS", mapping, true); });
        EXPECT_TRUE(error.startsWith("Line 150: duplicate in ")) << error.toStdString();
        EXPECT_EQ(Table("CLIENTS"), before);
    }
}

TEST_F(TableTransfer, AQuotedNameOfATableIsImportedAndAnEmptyLineAddsAnEmptyRecord)
{
    fApp.Dir.WriteFile("empty.txt", "LOGIN\tPASSWORD\nx\ty\n\nz\n");
    TImportMapping mapping({ "LOGIN", "PASSWORD" });
    mapping.Auto({ "ID", "LOGIN", "PASSWORD" });
    // Three records: the empty line is one of them.
    EXPECT_EQ(TTableImport(fApp.Data).Import(Path("empty.txt"), TImportFormat::Text, "USERS", mapping, true), 3);
    // Every field of the empty line is null, and the missing PASSWORD on "z" is null too.
    EXPECT_EQ(Table("USERS"), QList<QStringList>({ { "x", "y" }, { "<null>", "<null>" }, { "z", "<null>" } }));
}

// With no column to import, or at a record that leaves a required field of the form empty
// (its column empty, or no column for it), nothing is written and the message names the line.
TEST_F(TableTransfer, NoColumnOrAnEmptyRequiredFieldWritesNothingAndNamesTheLine)
{
    fApp.SetField("CLIENTS", "NAME", { { "REQUIRED", -1 }, { "CAPTION", "Name" } });
    fApp.SetField("CLIENTS", "CITY", { { "REQUIRED", -1 }, { "CAPTION", "City" } });
    // REQUIRED is set on the picture field as well, yet no case below reports it.
    fApp.SetField("CLIENTS", "PHOTO", { { "REQUIRED", -1 } }); // a picture has no such setting
    const QList<QStringList> before = Table("CLIENTS");
    fApp.Dir.WriteFile("in.txt", "NAME\tCITY\nBob\tNice\n\tPau\n");
    TTableImport import(fApp.Data);
    import.Required = RequiredColumns(ReadFormDesign(fApp.Design, fApp.FormId("CLIENTS")));
    TImportMapping mapping({ "NAME", "CITY" });
    const struct {
        QStringList Targets;
        QString Error;
    } cases[] = {
        { { "", "" }, "no column" },
        { { "NAME", "CITY" }, "Line 3: Name required" },
        { { "", "CITY" }, "Line 2: Name required" },
        { { "NAME", "" }, "Line 2: City required" },
    };
    for (const auto& c : cases) {
        for (int i = 0; i < 2; ++i)
            mapping.SetTarget(i, c.Targets[i]);
        EXPECT_EQ(ErrorOf([&] { import.Import(Path("in.txt"), TImportFormat::Text, "CLIENTS", mapping, true); }), c.Error);
        EXPECT_EQ(Table("CLIENTS"), before);
    }
    fApp.Dir.WriteFile("in.txt", "NAME\tCITY\nBob\tNice\n");
    // With a valid file and both columns mapped the import succeeds, even though PHOTO, which is
    // marked required, has no column.
    mapping.Auto({ "ID", "NAME", "CITY", "PHOTO" });
    EXPECT_EQ(import.Import(Path("in.txt"), TImportFormat::Text, "CLIENTS", mapping, true), 1);
}
