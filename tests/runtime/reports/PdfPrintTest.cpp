/*
 * Tests the step that sends an already written report PDF to a print service. PdfPages cuts page
 * spans out of a PDF's bytes, and PrintServiceOptions turns a TPrintRequest into the option names
 * the service takes. TPdfPrint checks the printer when it is built, then works in slices until
 * Done, and Finish completes the job. Pages are told apart by the whitespace-free text ReadPdf
 * extracts, because the fixture prints each row on its own page.
 */
#include "PdfPrint.h"
#include "Errors.h"
#include "ReportFixture.h"
#include "UFieldTypes.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Gives an empty array when the file cannot be opened, so a missing file never compares equal to a
// written one.
QByteArray Read(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The pages asked for, in their order or the last first, read as they were printed; pages past
// the end are left out, and a file that is no PDF is refused. Every page in order goes as the
// file is.
TEST(PdfPrint, PagesAreTakenFromTheWrittenPdfAsTheyAre)
{
    TReportFixture app;
    app.AddRows(9);
    TReport report;
    report.Items = { Item(int(TDesignFieldType::Text), "ITEMS.NAME", QRect(0, 0, 200, 30)) };
    const QString all = app.App.Dir.Path("all.pdf");
    ASSERT_EQ(app.Print(app.AddReport(report), all), TReportResult::Written);
    // Each page holds one record ("Item1" to "Item9"), so its text alone identifies the page.
    const QStringList pages = ReadPdf(all).Texts;
    ASSERT_EQ(pages.size(), 9);

    struct Case {
        QList<TPageSpan> Spans;
        bool LastFirst;
        QList<int> Pages;
    };
    // Spans are 1-based and inclusive: {8, 20} is cut to pages 8 and 9. LastFirst reverses the
    // whole selection, so {2, 4} yields 4, 3, 2. An empty span list with LastFirst yields all nine
    // pages in reverse.
    const Case cases[] = {
        { { { 2, 3 } }, false, { 2, 3 } },
        { { { 9, 9 }, { 1, 1 } }, false, { 9, 1 } },
        { { { 8, 20 } }, false, { 8, 9 } },
        { { { 2, 4 } }, true, { 4, 3, 2 } },
        { {}, true, { 9, 8, 7, 6, 5, 4, 3, 2, 1 } },
    };
    for (const Case& c : cases) {
        app.App.Dir.WriteFile("some.pdf", PdfPages(Read(all), c.Spans, c.LastFirst));
        QStringList expected;
        // Case pages count from 1 and the list index from 0, so page 2 is pages[1].
        for (const int page : c.Pages)
            expected << pages[page - 1];
        EXPECT_EQ(ReadPdf(app.App.Dir.Path("some.pdf")).Texts, expected) << c.Pages.size();
    }
    EXPECT_THROW(PdfPages("no PDF", { { 1, 1 } }), std::exception);

    // A request with a file name and no printer: each WorkFor(0) runs one slice, and the file
    // appears only after Finish, equal byte for byte to the source PDF.
    TPrintRequest request;
    request.FileName = app.App.Dir.Path("copy.pdf");
    TPdfPrint print(all, request);
    while (!print.Done())
        print.WorkFor(0);
    EXPECT_FALSE(QFile::exists(request.FileName));
    print.Finish();
    EXPECT_EQ(Read(request.FileName), Read(all));
}

// The print service gets the dialog's choices under its own option names.
TEST(PdfPrint, TheDialogsChoicesGoToThePrintService)
{
    using TSides = TPrintRequest::TSides;
    // Each case pairs request fields with the exact option map expected. In these cases media and
    // sides always appear, while copies and Collate appear only when Copies is above one.
    // Landscape becomes an option with an empty value, and the dialog's name/value list is
    // appended as pairs.
    struct Case {
        int Copies;
        bool Collate;
        TSides Sides;
        bool Landscape;
        QStringList Dialog;
        TPrintOptions Options;
    };
    const Case cases[] = {
        { 1, false, TSides::OneSided, false, {}, { { "media", "A4" }, { "sides", "one-sided" } } },
        { 3, true, TSides::LongEdge, true, {},
            { { "media", "A4" }, { "copies", "3" }, { "Collate", "True" }, { "sides", "two-sided-long-edge" },
                { "landscape", "" } } },
        { 2, false, TSides::ShortEdge, false, { "number-up", "2", "page-set", "odd" },
            { { "media", "A4" }, { "copies", "2" }, { "Collate", "False" },
                { "sides", "two-sided-short-edge" }, { "number-up", "2" }, { "page-set", "odd" } } },
    };
    for (const Case& c : cases) {
        TPrintRequest request;
        request.PrinterName = "office";
        request.Media = "A4";
        request.Copies = c.Copies;
        request.Collate = c.Collate;
        request.Sides = c.Sides;
        request.Landscape = c.Landscape;
        request.DialogOptions = c.Dialog;
        EXPECT_EQ(PrintServiceOptions(request), c.Options) << c.Copies;
    }
}

// A printer the print service cannot take the job for is refused with the runtime's message.
TEST(PdfPrint, APrinterThatCannotBeUsedIsRefused)
{
    TReportFixture app;
    app.AddRows(1);
    TReport report;
    report.Items = { Item(int(TDesignFieldType::Text), "ITEMS.NAME", QRect(0, 0, 200, 30)) };
    const QString pdf = app.App.Dir.Path("one.pdf");
    ASSERT_EQ(app.Print(app.AddReport(report), pdf), TReportResult::Written);
    TPrintRequest request;
    // A name the print service does not know; the constructor itself must throw, so reaching the
    // next line is a failure.
    request.PrinterName = "zido-no-such-printer";
    try {
        TPdfPrint print(pdf, request);
        FAIL() << "no refusal";
    } catch (const EZidoError& error) {
        EXPECT_EQ(error.Message(), "The printer cannot be used.");
    }
}

} // namespace
