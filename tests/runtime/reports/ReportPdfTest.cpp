/*
 * Tests the report PDF writer end to end. Reports built with Item and TableReport are stored by
 * the fixture, printed, and read back as whitespace-free page text or as a one-pixel-a-point image
 * checked at known design positions. Items are drawn 39 points in from the left and top edges, so
 * design point (x, y) lands on pixel (39 + x, 39 + y); table rows add the 32-point header, then
 * row * 70. Unit tests also cover the value helpers (currency text, column lookup, rating index)
 * and picture handling (format by leading bytes, flattening, refusal).
 */
#include "Errors.h"
#include "RatingImages.h"
#include "ReportDefinition.h"
#include "ReportFixture.h"
#include "ReportPictures.h"
#include "ReportValues.h"
#include "UFieldTypes.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

// Design field types as the plain int a report item stores.
constexpr int Text = int(TDesignFieldType::Text);
constexpr int Currency = int(TDesignFieldType::Currency);
constexpr int Rate = int(TDesignFieldType::Rate);
constexpr int Shape = int(TDesignFieldType::Shape);
constexpr int Label = int(TDesignFieldType::Label);
constexpr int FixedImage = int(TDesignFieldType::FixedImage);

int Count(const QString& text, const QString& part)
{
    return int(text.count(part));
}

// The colour is stored as given. The colour test shows 255 printing red and 0xFF0000 printing
// blue, so the low byte is red.
TReportItem Filled(TReportItem item, int windowsColor)
{
    item.BgFill = true;
    item.Color = windowsColor;
    return item;
}

class ReportPdf : public ::testing::Test {
protected:
    QString Out(const QString& name = "report.pdf") const { return fApp.App.Dir.Path(name); }
    // Expects Written and reads the result back; every call writes the same default file,
    // replacing the one before.
    TPdfContents PrintRead(int report)
    {
        EXPECT_EQ(fApp.Print(report, Out()), TReportResult::Written);
        return ReadPdf(Out());
    }

    TReportFixture fApp;
};

TEST_F(ReportPdf, StandardReportsPrintOneRecordPerPageOnExactPages)
{
    fApp.AddRows(5);
    // A4 in points, 596 × 842, with the sides swapped for landscape.
    for (const auto& [type, size] : { std::pair { TReportType::StandardPortrait, QSizeF(596, 842) },
             std::pair { TReportType::StandardLandscape, QSizeF(842, 596) } }) {
        TReport report;
        report.Type = type;
        report.Items = { Item(Text, "ITEMS.NAME", QRect(10, 10, 200, 40), "Name") };
        // Each type's report gets its own caption, made from the type's number.
        const TPdfContents pdf = PrintRead(fApp.AddReport(report, QString("Report %1").arg(int(type))));
        EXPECT_EQ(pdf.Pages, 5);
        EXPECT_EQ(pdf.PageSize, size);
        EXPECT_EQ(pdf.Creator, "Zidoruvi");
        ASSERT_EQ(pdf.Texts.size(), 5);
        // With white space removed, caption "Name" and value "Item 1" read as "NameItem1".
        EXPECT_EQ(pdf.Texts[0], "NameItem1");
        EXPECT_EQ(pdf.Texts[4], "NameItem5");
    }
}

// A 700-point body with 70-point rows holds ten records per page. Header and footer show the
// first record of their page; the header caption of the body prints once per page.
TEST_F(ReportPdf, TableReportsFillTheirBodyAndShowEachPagesFirstRecordInHeaderAndFooter)
{
    const QList<TReportItem> items {
        Item(Text, "ITEMS.NAME", QRect(0, 0, 200, 30), "Name:"),
        Item(Label, QString(), QRect(300, 0, 100, 20), "Column title"),
        Item(Text, "ITEMS.CODE", QRect(0, 0, 200, 30), QString(), TReportSection::Header),
        Item(Text, "ITEMS.CODE", QRect(0, 0, 100, 30), QString(), TReportSection::Footer),
    };
    QList<TReportItem> withHeader = items;
    withHeader[1].AHeader = true;
    struct TCase {
        int Records;
        bool Fill;
        int Pages;
        int LastPageNames; // "Name:" captions on the last page
    };
    int n = 0;
    // Ten rows a page: 25 records take three pages. With fill, the last page shows ten "Name:"
    // captions (five records, five fillers); without fill it shows five. 20 records end exactly on
    // two full pages.
    for (const TCase& c :
        { TCase { 25, true, 3, 10 }, TCase { 25, false, 3, 5 }, TCase { 20, false, 2, 10 } }) {
        TReportFixture app;
        app.AddRows(c.Records);
        const int report = app.AddReport(TableReport(withHeader, 70, c.Fill));
        ASSERT_EQ(app.Print(report, Out(QString("t%1.pdf").arg(++n))), TReportResult::Written);
        const TPdfContents pdf = ReadPdf(Out(QString("t%1.pdf").arg(n)));
        ASSERT_EQ(pdf.Pages, c.Pages) << c.Records;
        EXPECT_EQ(Count(pdf.Texts.last(), "Name:"), c.LastPageNames) << c.Records << c.Fill;
        for (int page = 0; page < pdf.Pages; ++page) {
            const QString& text = pdf.Texts[page];
            EXPECT_EQ(Count(text, "Columntitle"), 1) << page;
            // Records count from 1, so 0-based page p starts with record p * 10 + 1; page 2 starts
            // with C21.
            const int first = page * 10 + 1;
            // Only header and footer show CODE, so the page's first code prints exactly twice and
            // the second record's code never prints.
            EXPECT_EQ(Count(text, QString("C%1.").arg(first)), 2) << text.toStdString();
            EXPECT_FALSE(text.contains(QString("C%1.").arg(first + 1)));
            // The page's last row holds record first + 9, or the final record on a short page:
            // page 2 of 25 ends with Item25.
            EXPECT_TRUE(text.contains(QString("Item%1").arg(std::min(first + 9, c.Records))));
        }
        EXPECT_TRUE(pdf.Texts.last().contains(QString("Item%1").arg(c.Records)));
        EXPECT_FALSE(pdf.Texts.last().contains(QString("Item%1").arg(c.Records + 1)));
    }
}

// Filler rows hold no record: no value and no value picture, with or without FILL_TABLE;
// shapes, fixed pictures and the captions of values of every type print in them only with it.
TEST_F(ReportPdf, FillerRowsPrintNoValuesAndShapesOnlyWithFillTable)
{
    fApp.AddRows(13); // page 2: rows 0 to 2 hold records, 3 to 9 are fillers
    // Every record gets five stars, so each record row shows lit stars.
    fApp.App.Data.Execute("UPDATE ITEMS SET STARS=5");
    TReportItem logo = Item(FixedImage, QString(), QRect(300, 5, 30, 30));
    logo.PictureType = ".png";
    logo.Picture = TestPng(30, 30);
    const QList<TReportItem> items { Filled(Item(Shape, QString(), QRect(400, 5, 50, 50)), 0x00FF00),
        Item(Rate, "ITEMS.STARS", QRect(200, 10, 100, 19)),
        Item(int(TDesignFieldType::Numeric), "ITEMS.QTY", QRect(0, 5, 100, 40), "Qty"), logo };
    for (const bool fill : { true, false }) {
        const TPdfContents pdf = PrintRead(fApp.AddReport(TableReport(items, 70, fill), fill ? "A" : "B"));
        ASSERT_EQ(pdf.Pages, 2);
        // With fill the caption prints in all ten rows; without it, only in the three record rows.
        EXPECT_EQ(Count(pdf.Texts[1], "Qty"), fill ? 10 : 3);
        // Removing the captions leaves only 11, 12 and 13, the three records: filler rows print no
        // value.
        EXPECT_EQ(QString(pdf.Texts[1]).remove("Qty"), "111213");
        const QImage page = pdf.Render(1);
        // Top of table row `row` on the image: 39 points of offset, the 32-point header, then 70
        // points a row.
        const auto rowY = [](int row) { return 39 + 32 + row * 70; };
        // The green shape's centre (400 + 25) in row 1, which holds record 12, is always green; in
        // row 5, a filler, it is green only with fill.
        EXPECT_EQ(page.pixel(39 + 425, rowY(1) + 30), qRgb(0, 255, 0));
        EXPECT_EQ(page.pixel(39 + 425, rowY(5) + 30), fill ? qRgb(0, 255, 0) : qRgb(255, 255, 255));
        // The logo spans 300 to 330, so pixel 315 in a filler row is white exactly when fill is
        // off.
        EXPECT_EQ(page.pixel(39 + 315, rowY(5) + 20) == qRgb(255, 255, 255), !fill);
        EXPECT_NE(page.pixel(39 + 210, rowY(1) + 20), qRgb(255, 255, 255)); // a star
        EXPECT_EQ(page.pixel(39 + 210, rowY(5) + 20), qRgb(255, 255, 255));
    }
}

// The rating picture of a value: 3 shows three stars; 9, a null or a text shows none.
TEST_F(ReportPdf, RatingsPrintTheirPictureAndNoneOutOfRange)
{
    // Values 3 (in range), 9 (above the range), null and a text. A standard report gives each
    // record its own page.
    for (const QVariant& stars : { QVariant(3), QVariant(9), QVariant(), QVariant("x") })
        fApp.Insert({ { "NAME", "r" }, { "STARS", stars } });
    TReport report;
    report.Items = { Item(Rate, "ITEMS.STARS", QRect(0, 0, 100, 19)) };
    const TPdfContents pdf = PrintRead(fApp.AddReport(report));
    ASSERT_EQ(pdf.Pages, 4);
    // a star's centre: gold when lit, light grey when not
    const auto star = [&](int page, int i) { return pdf.Render(page).pixelColor(39 + 10 + 20 * i, 39 + 10); };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(star(0, i).blue() < 100, i < 3) << i;
    for (int page = 1; page < 4; ++page)
        EXPECT_EQ(star(page, 0).rgb(), qRgb(255, 255, 255)) << page;
}

TEST_F(ReportPdf, StoredColoursAreWindowsColourValues)
{
    fApp.AddRows(1);
    TReport report;
    report.Items = { Filled(Item(Shape, QString(), QRect(0, 0, 40, 40)), 255),
        Filled(Item(Shape, QString(), QRect(100, 0, 40, 40)), 0xFF0000) };
    const QImage page = PrintRead(fApp.AddReport(report)).Render(0);
    EXPECT_EQ(page.pixel(39 + 20, 39 + 20), qRgb(255, 0, 0));
    EXPECT_EQ(page.pixel(39 + 120, 39 + 20), qRgb(0, 0, 255));
}

// Each distinct fixed picture and rating picture is stored once, however often it prints.
TEST_F(ReportPdf, PicturesAreStoredOncePerReport)
{
    fApp.AddRows(12); // stars 0 to 5, each twice
    TReportItem logo = Item(FixedImage, QString(), QRect(0, 0, 30, 30));
    logo.PictureType = ".png";
    logo.Picture = TestPng(8, 8);
    TReportItem stamp = logo;
    stamp.Left = 50;
    TReport report;
    report.Items = { logo, stamp, Item(Rate, "ITEMS.STARS", QRect(0, 100, 100, 19)) };
    PrintRead(fApp.AddReport(report));
    QFile file(Out());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // One image object for the PNG that logo and stamp share, plus one for each distinct star
    // count 0 to 5.
    EXPECT_EQ(file.readAll().count("/Subtype /Image"), 1 + 6);
}

TEST_F(ReportPdf, CurrencyValuesPrintWithTwoDecimalsAndTheEuroSign)
{
    // A null amount is inserted too; its page must print no text at all.
    for (const QVariant& amount : { QVariant(12.5), QVariant() })
        fApp.Insert({ { "NAME", "c" }, { "AMOUNT", amount } });
    TReport report;
    report.Items = { Item(Currency, "ITEMS.AMOUNT", QRect(0, 0, 100, 30)) };
    const TPdfContents pdf = PrintRead(fApp.AddReport(report));
    ASSERT_EQ(pdf.Pages, 2);
    // "12.50 €" read back without its space.
    EXPECT_TRUE(pdf.Texts[0].contains(QString::fromUtf8("12.50€"))) << pdf.Texts[0].toStdString();
    EXPECT_TRUE(pdf.Texts[1].trimmed().isEmpty()) << pdf.Texts[1].toStdString();
}

TEST(ReportValues, CurrencyTexts)
{
    const QString euro = QString::fromUtf8("€");
    // Amounts round to two decimals with no thousands separator; -0.004 rounds to "0.00" without a
    // minus. A numeric string converts, but a text that is not a plain number ("1,234.5", "n/a")
    // prints as it is, and null prints nothing.
    const std::pair<QVariant, const char*> cases[] = { { 12.5, "12.50 €" }, { 12.345, "12.35 €" },
        { -3, "-3.00 €" }, { qint64(7), "7.00 €" }, { -0.004, "0.00 €" }, { 1234567.891, "1234567.89 €" },
        { QVariant(), "" }, { "12.5", "12.50 €" }, { "1,234.5", "1,234.5" }, { "n/a", "n/a" } };
    for (const auto& [stored, printed] : cases)
        EXPECT_EQ(CurrencyText(stored, euro), QString::fromUtf8(printed)) << stored.toString().toStdString();
    // The default locale decides the decimal separator, giving "1234,50 CHF" under French. It is
    // reset to C so later tests are not affected.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    EXPECT_EQ(CurrencyText(1234.5, "CHF"), QString::fromUtf8("1234,50 CHF"));
    QLocale::setDefault(QLocale::c());
}

// Totals name the plain field; the view column applies a function to it.
TEST(ReportValues, FieldIndexFindsTheColumnOfAFieldOrOfAFunctionOfIt)
{
    const QStringList columns { "DISTINCT T.ID", "T.NAME", "SUM (T.AMOUNT)", "COUNT(T.QTY)", "T.AMOUNT2" };
    // A field matches a whole column or a function's argument, including "SUM (" with a space and
    // a DISTINCT prefix. "T.AMOUNT" finds index 2 and not "T.AMOUNT2"; a bare "NAME", an empty
    // name or an absent field give -1.
    const std::pair<const char*, int> cases[] = { { "T.NAME", 1 }, { "T.AMOUNT", 2 }, { "T.QTY", 3 },
        { "T.ID", 0 }, { "T.AMOUNT2", 4 }, { "T.AMOUNT3", -1 }, { "", -1 }, { "NAME", -1 } };
    for (const auto& [field, index] : cases)
        EXPECT_EQ(FieldIndex(columns, field), index) << field;
}

TEST(ReportValues, RatingIndexOfValues)
{
    // With 6 pictures, 0 to 5 are indexes; 6, -1, null and a text have none.
    EXPECT_EQ(RatingIndex(3, 6), 3);
    EXPECT_EQ(RatingIndex(0, 6), 0);
    for (const QVariant& value : { QVariant(6), QVariant(-1), QVariant(), QVariant("two") })
        EXPECT_FALSE(RatingIndex(value, 6).has_value()) << value.toString().toStdString();
}

// A zero-filled buffer of `size` bytes with `start` written from index `at`.
QByteArray Bytes(std::initializer_list<int> start, int size = 44, int at = 0)
{
    QByteArray bytes(size, '\0');
    int i = at;
    for (const int b : start)
        bytes[i++] = char(b);
    return bytes;
}

TEST(ReportPictures, GraphicExtOfBufferByFirstBytes)
{
    QByteArray emf = Bytes({ 1, 0, 0, 0 });
    // Starts with 1, 0, 0, 0 and holds " EMF" at offset 40; detected as ".wmf", like the other
    // metafile.
    emf.replace(40, 4, " EMF");
    const std::pair<QByteArray, const char*> cases[] = {
        { Bytes({ 'B', 'M' }, 43), "" },
        { Bytes({ 'B', 'M' }), ".bmp" },
        { Bytes({ 0xFF, 0xD8, 0xFF }), ".jpeg" },
        { Bytes({ 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' }), ".png" },
        { Bytes({ 'G', 'I', 'F', '8', '9', 'a' }), ".gif" },
        { Bytes({ 'I', 'I', 42, 0 }), ".tif" },
        { Bytes({ 'M', 'M', 0, 42 }), ".tif" },
        { Bytes({ 0xD7, 0xCD, 0xC6, 0x9A }), ".wmf" },
        { emf, ".wmf" },
        { Bytes({ 0, 0, 1, 0 }), ".ico" },
        { Bytes({ 'x', 'y', 2, 0 }), "" },
    };
    for (const auto& [bytes, ext] : cases)
        EXPECT_EQ(GraphicExtOfBuffer(bytes), QString(ext)) << ext;
}

TEST(ReportPictures, PicturesAreFlattenedOnWhiteAndMetafilesLeftOut)
{
    // A GIF followed by zero bytes still decodes, and the result carries no alpha channel.
    const QImage gif = ReportPicture(TestGif() + QByteArray(44, '\0'));
    ASSERT_FALSE(gif.isNull());
    EXPECT_FALSE(gif.hasAlphaChannel());
    QImage tiff(4, 4, QImage::Format_ARGB32);
    tiff.fill(Qt::transparent);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(tiff.save(&buffer, "TIFF"));
    // A fully transparent TIFF comes out white once flattened.
    EXPECT_EQ(ReportPicture(bytes).pixel(1, 1), qRgb(255, 255, 255));
    // A metafile and unknown bytes give a null image. A PNG signature with no image data after it
    // throws instead.
    EXPECT_TRUE(ReportPicture(Bytes({ 0xD7, 0xCD, 0xC6, 0x9A })).isNull());
    EXPECT_TRUE(ReportPicture(Bytes({ 'x', 'y' })).isNull());
    EXPECT_THROW(ReportPicture(Bytes({ 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' })), EZidoError);
}

TEST_F(ReportPdf, AnEmptyResultWritesNoFileAndKeepsAnExistingOne)
{
    TReport report;
    report.Items = { Item(Text, "ITEMS.NAME", QRect(0, 0, 100, 30)) };
    const int id = fApp.AddReport(report);
    // No rows make an empty result: no file is created, and an existing one is left unchanged.
    EXPECT_EQ(fApp.Print(id, Out()), TReportResult::Empty);
    EXPECT_FALSE(QFile::exists(Out()));
    fApp.App.Dir.WriteFile("report.pdf", "older");
    EXPECT_EQ(fApp.Print(id, Out()), TReportResult::Empty);
    QFile file(Out());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "older");
}

// A slice prints at least a page: printed a page a slice, the report reads as printed at once.
// A writer dropped before its commit leaves no file, not even a temporary one, and keeps an
// older one.
TEST_F(ReportPdf, AReportPrintedInSlicesReadsAsAtOnceAndADroppedOneLeavesNoFile)
{
    fApp.AddRows(25);
    const int id
        = fApp.AddReport(TableReport({ Item(Text, "ITEMS.NAME", QRect(0, 0, 200, 30), "Name:") }, 70, false));
    const QStringList whole = PrintRead(id).Texts;
    ASSERT_EQ(whole.size(), 3);

    std::unique_ptr<TReportPdfWriter> writer = fApp.Writer(id, Out("sliced.pdf"));
    EXPECT_EQ(writer->RowCount(), 25);
    // PrintFor(0) still prints one whole page per call: 10, 20, then 25 rows.
    for (const int printed : { 10, 20, 25 }) {
        ASSERT_FALSE(writer->Done());
        writer->PrintFor(0);
        EXPECT_EQ(writer->RowsPrinted(), printed);
    }
    EXPECT_TRUE(writer->Done());
    // The target file appears only when Commit is called.
    EXPECT_FALSE(QFile::exists(Out("sliced.pdf")));
    EXPECT_EQ(writer->Commit(), TReportResult::Written);
    EXPECT_EQ(ReadPdf(Out("sliced.pdf")).Texts, whole);

    fApp.App.Dir.WriteFile("report.pdf", "older");
    // Hidden files are listed too, so a leftover temporary file would make the listings differ.
    const QStringList files = QDir(fApp.App.Dir.Path()).entryList(QDir::Files | QDir::Hidden);
    writer = fApp.Writer(id, Out());
    writer->PrintFor(0);
    // Dropping the writer without Commit must remove its temporary file and keep the older
    // report.pdf.
    writer.reset();
    EXPECT_EQ(QDir(fApp.App.Dir.Path()).entryList(QDir::Files | QDir::Hidden), files);
    QFile file(Out());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "older");
}

// A row height left open takes the default of 150: five rows a page.
TEST_F(ReportPdf, AHeightOfZeroTakesTheDefaultAndAnUnknownTypeIsRefused)
{
    fApp.AddRows(12);
    const int id = fApp.AddReport(TableReport({ Item(Text, "ITEMS.NAME", QRect(0, 0, 100, 30)) }, 70, false));
    // With header and footer also at zero, the body is 842 - 78 = 764 points, which holds five
    // 150-point rows, so 12 rows take three pages.
    fApp.App.Design.Execute("UPDATE T_REPORT SET AHEIGHT=0, AHEIGHT_HEAD=0, AHEIGHT_FOOT=0");
    EXPECT_EQ(PrintRead(id).Pages, 3);
    // A type number the writer does not know throws and writes no file.
    fApp.App.Design.Execute("UPDATE T_REPORT SET REPORT_TYPE=7");
    EXPECT_THROW(fApp.Print(id, Out("typed.pdf")), EZidoError);
    EXPECT_FALSE(QFile::exists(Out("typed.pdf")));
}

// A picture that is known but does not decode stops the report; nothing is written, and an
// older file stays.
TEST_F(ReportPdf, AFailedReportLeavesNoFileAndAnUnwritableFolderIsAnError)
{
    fApp.AddRows(2);
    TReport report;
    report.Items = { Item(int(TDesignFieldType::Image), "ITEMS.PHOTO", QRect(0, 0, 50, 50)) };
    const int id = fApp.AddReport(report);
    // Only row 2 gets a JPEG signature followed by zeros: it is detected as a picture but does not
    // decode, which stops the report.
    fApp.App.Data.Execute(
        "UPDATE ITEMS SET PHOTO=:P WHERE ID=2", { { "P", Bytes({ 0xFF, 0xD8, 0xFF }, 64) } });
    fApp.App.Dir.WriteFile("report.pdf", "older");
    EXPECT_THROW(fApp.Print(id, Out()), EZidoError);
    QFile file(Out());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "older");
    fApp.App.Data.Execute("UPDATE ITEMS SET PHOTO=NULL");
    // An output folder that does not exist is an error. With the bad photo cleared, the same
    // report prints.
    EXPECT_THROW(fApp.Print(id, Out("missing/report.pdf")), EZidoError);
    EXPECT_EQ(fApp.Print(id, Out()), TReportResult::Written);
}

// What another reader extracts: words without ligatures, accents and the euro sign.
TEST_F(ReportPdf, PopplerExtractsTheTextsAsWritten)
{
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    // The test fails, and is not skipped, when pdftotext is not on the path.
    ASSERT_FALSE(pdftotext.isEmpty()) << "poppler-utils is missing";
    // The name has letter pairs that fonts often join (ffi, fi) and an accented letter; extraction
    // must give the plain letters back.
    fApp.Insert({ { "NAME", QString::fromUtf8("first office élan") }, { "AMOUNT", 12.5 } });
    TReport report;
    report.Items = { Item(Text, "ITEMS.NAME", QRect(0, 0, 300, 30), "Name"),
        Item(Currency, "ITEMS.AMOUNT", QRect(0, 50, 100, 30)) };
    PrintRead(fApp.AddReport(report));
    QProcess process;
    process.start(pdftotext, { "-enc", "UTF-8", Out(), "-" });
    ASSERT_TRUE(process.waitForFinished(30000));
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QString::fromUtf8("first office élan"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8("12.50 €"))) << text.toStdString();
}

} // namespace
