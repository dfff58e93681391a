/*
 * Runs the staged report_pdf program as a separate process against the fixture's databases and
 * against the staged sample. It checks exit codes, that empty or failed runs leave no output file,
 * and that values given on the command line are bound as query parameters. It also checks that
 * each sample report prints, with totals formatted by the locale of the process. The databases are
 * closed before the program is run on them.
 */
#include "ReportFixture.h"
#include "ReportValues.h"
#include "UFieldTypes.h"
#include "UJetConnection.h"

#include <QColor>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace {

// report_pdf DESIGN DATA CAPTION OUT.pdf [NAME=VALUE...]: 0 written, 2 empty, 1 an error,
// never a partial file.
TEST(ReportTool, ExitCodesAndFiles)
{
    TReportFixture app;
    app.AddRows(3);
    // A code containing a quote, used below to show the value is bound and not pasted into the
    // SQL.
    app.Insert({ { "NAME", "Quoted" }, { "CODE", "O'Brien" } });
    TReport report;
    report.Items = { Item(int(TDesignFieldType::Text), "ITEMS.NAME", QRect(0, 0, 200, 30), "Name") };
    app.AddReport(report, "Cards");
    // This report's view filters on :CODE, so a run needs a CODE value.
    app.AddReport(
        report, "Some", "SELECT\r\n  ITEMS.NAME as [Name]\r\nFROM ITEMS\r\nWHERE ITEMS.CODE=:CODE\r\n");
    app.App.Design.Close();
    app.App.Data.Close();
    // Passes the design file app.res and the data file app.db before the arguments; returns the
    // exit code and stderr.
    const auto run = [&](const QStringList& arguments) {
        QProcess process;
        process.start(StagePath("report_pdf"),
            QStringList { app.App.Dir.Path("app.res"), app.App.Dir.Path("app.db") } + arguments);
        EXPECT_TRUE(process.waitForFinished(60000));
        return std::pair { process.exitCode(), QString::fromUtf8(process.readAllStandardError()) };
    };
    const QString out = app.App.Dir.Path("out.pdf");
    EXPECT_EQ(run({ "Cards", out }).first, 0);
    // Three rows plus the quoted one, one record a page.
    EXPECT_EQ(ReadPdf(out).Pages, 4);
    QFile::remove(out);
    // The lower-case name "code" still fills :CODE, and exactly one record matches C2.
    EXPECT_EQ(run({ "Some", out, "code=C2." }).first, 0);
    EXPECT_EQ(ReadPdf(out).Pages, 1);
    QFile::remove(out);
    // a value is bound: its quote matches a quote and changes nothing in the SQL
    EXPECT_EQ(run({ "Some", out, "CODE=O'Brien" }).first, 0);
    EXPECT_TRUE(ReadPdf(out).Texts.value(0).contains("Quoted"));
    QFile::remove(out);
    // The injection text matches no code, so the result is empty (exit 2); omitting the value also
    // gives an empty result.
    EXPECT_EQ(run({ "Some", out, "CODE=x' OR '1'='1" }).first, 2);
    EXPECT_EQ(run({ "Some", out }).first, 2);
    EXPECT_FALSE(QFile::exists(out));
    const auto [code, message] = run({ "No such report", out });
    EXPECT_EQ(code, 1);
    EXPECT_FALSE(message.isEmpty());
    EXPECT_FALSE(QFile::exists(out));
    // An output folder that does not exist gives exit 1.
    EXPECT_EQ(run({ "Cards", app.App.Dir.Path("missing/out.pdf") }).first, 1);
}

} // namespace

namespace {

// Every report of the staged sample prints from its data file; the totals are the engine's,
// as amounts of the interface language of the system locale: French under the C locale.
TEST(ReportTool, TheSampleReportsPrintFromTheSampleData)
{
    TTestDir dir;
    // The sample files are copied into a temporary folder, so the staged files stay unchanged.
    for (const char* file : { "Sample.rivo", "Sample.db" })
        ASSERT_TRUE(QFile::copy(StagePath(QString("Samples/English/") + file), dir.Path(file)));
    zdb::TConnection design, data;
    for (auto [connection, file] :
        { std::pair { &design, "Sample.rivo" }, std::pair { &data, "Sample.db" } }) {
        InstallJetFileHandlers(*connection, {});
        connection->SetDataSource(dir.Path(file));
        connection->Open();
    }
    QStringList captions;
    for (zdb::TStatement reports = design.Prepare("SELECT CAPTION FROM T_REPORT"); reports.Next();)
        captions << reports.Value(0).toString();
    ASSERT_EQ(captions.size(), 5);
    // The expected total is computed from the data itself and formatted with two decimals, for
    // comparison with the report's text.
    const QString biscuits
        = QString::number(data.Scalar("SELECT SUM(PRICE) FROM PRODUCTS WHERE LABEL='Biscuits'").toDouble(), 'f', 2);
    design.Close();
    data.Close();
    const auto print = [&](const QString& caption, const QString& locale) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // LC_ALL sets the program's locale: under C the total prints with a comma and the euro
        // sign, under en_US.UTF-8 with a point and a dollar.
        environment.insert("LC_ALL", locale);
        process.setProcessEnvironment(environment);
        process.start(StagePath("report_pdf"),
            { dir.Path("Sample.rivo"), dir.Path("Sample.db"), caption, dir.Path("out.pdf") });
        EXPECT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 0) << caption.toStdString();
        return ReadPdf(dir.Path("out.pdf"));
    };
    for (const QString& caption : captions) {
        const TPdfContents pdf = print(caption, "C");
        EXPECT_GE(pdf.Pages, 1);
        if (caption == "Stock totals") {
            // the texts read back have no white space
            EXPECT_TRUE(pdf.Texts[0].contains("BiscuitsProducts1Totalprice" + QString(biscuits).replace('.', ',')
                + QString::fromUtf8("€")))
                << pdf.Texts[0].toStdString();
            EXPECT_TRUE(print(caption, "en_US.UTF-8").Texts[0].contains("Totalprice" + biscuits + "$"));
        }
        if (caption == "Contact cards") {
            // every value of the card, and the orange stamp of the footer
            EXPECT_TRUE(pdf.Texts[0].contains("FirstnameJeanPhone0142102030E-mailjean@mail.fr"))
                << pdf.Texts[0].toStdString();
            // A point inside the footer stamp; orange here means strong red, middling green and
            // little blue.
            const QColor stamp = pdf.Render(0).pixelColor(517, 783);
            EXPECT_TRUE(stamp.red() > 200 && stamp.green() > 100 && stamp.blue() < 80)
                << stamp.name().toStdString();
        }
    }
}

} // namespace
