/*
 * Checks the TXLS workbook writer and the grid's export built on it. One workbook, using most cell
 * properties, is compared byte for byte with a stored file. Other tests check the escaping and
 * column-letter helpers and the CSS classes written for each distinct cell style. They also check
 * that failed saves leave an existing file as it was, and how ExportToXLS lays out a query's
 * visible fields.
 */
#include "DataSetFixture.h"

#include "Errors.h"
#include "TDataSet.h"
#include "TestSupport.h"
#include "UGridExport.h"
#include "UGridSample.h"
#include "ULang.h"
#include "UXLS.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace zxls;

namespace {

// An unreadable file gives an empty result, so a missing output or stored file fails an
// expectation instead of throwing.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The two pictures share a file name but come from different folders and hold different bytes.
TEST(XLS, AWorkbookIsWrittenByteForByte)
{
    TTestDir dir;
    dir.WriteFile("a/p.png", "first");
    dir.WriteFile("b/p.png", "second picture");
    TXLS workbook;
    TSheet& sheet = workbook.GetSheet(0);
    sheet.Name = QStringLiteral("Ventes é");
    sheet.Options.FreezeFirstRow = true;
    sheet.Options.AutoFilter = true;
    sheet.GetColumn(0).Width = 120;
    sheet.GetRow(1).Height = 30;
    TCell& title = sheet.GetCell(0, 0);
    title.SetValue(QStringLiteral("a b"));
    title.Borders = TBorder::Left | TBorder::Bottom;
    title.BorderWidth = 3;
    title.BorderStyle = 2;
    title.FontStyle = TFontStyle::Bold | TFontStyle::Underline;
    title.BackgroundColor = 0xC0C0C0;
    sheet.GetCell(1, 0).SetValue(QStringLiteral("<b>&"));
    sheet.GetCell(1, 0).HorizontalAlignment = 3;
    TCell& number = sheet.GetCell(1, 1);
    number.SetValue(QStringLiteral("12,5"));
    number.NumberFormat = 1;
    number.FontName = QStringLiteral("Arial");
    number.FontSize = 12;
    number.WordWrap = false;
    number.FontColor = 0x0000FF;
    number.VerticalAlignment = 2;
    sheet.GetCell(0, 1).PictureFile = dir.Path("a/p.png");
    sheet.GetCell(0, 2).PictureFile = dir.Path("b/p.png");
    sheet.GetCell(1, 2).SetHtmlValue("<i>x</i>");
    // Saving to "out" writes "out.xls", so the extension is added.
    workbook.SaveToFile(dir.Path("out"));
    const QByteArray written = ReadAll(dir.Path("out.xls"));
    const QByteArray golden = ReadAll(SourcePath("tests/lib/grid/data/Workbook.xls"));
    ASSERT_FALSE(golden.isEmpty());
    // Any change to the written format shows up here and needs the stored file changed with it.
    EXPECT_EQ(written, golden) << written.toStdString();
}

TEST(XLS, HelpersAndStyleRules)
{
    // Everything but letters and digits becomes a decimal reference. The euro sign gives 128, not
    // its Unicode value, and the character beyond 16 bits gives its whole code point.
    EXPECT_EQ(XLSEscape(QStringLiteral("a b-é9")), "a&#32;b&#45;&#233;9");
    EXPECT_EQ(XLSEscape(QString::fromUtf8("\u20ac\u0141\U0001F600")), "&#128;&#321;&#128512;");
    EXPECT_EQ(ColorToHTML(0x0A0BFF), "#0A0BFF");
    // Columns are numbered from 1 in letters: 27 gives AA, 702 (26×26+26) gives ZZ, and 703 gives
    // AAA.
    const std::pair<int, const char*> letters[] = {{1, "A"}, {26, "Z"}, {27, "AA"}, {28, "AB"}, {702, "ZZ"}, {703, "AAA"}};
    for (const auto& [n, letter] : letters)
        EXPECT_EQ(ColumnLetter(n), letter);

    TTestDir dir;
    TXLS workbook;
    TSheet& sheet = workbook.GetSheet(0);
    // Widths 2 and 3 both become 1pt, so their cells share class x1; classes are numbered as new
    // styles appear along the row.
    const std::pair<int, const char*> widths[] = {{1, ".5pt"}, {2, "1pt"}, {3, "1pt"}, {4, "2pt"}};
    for (int i = 0; i < 4; ++i) {
        sheet.GetCell(i, 0).Borders = TBorder::Top;
        sheet.GetCell(i, 0).BorderWidth = widths[i].first;
    }
    // Touching a cell creates it, so even a cell with no style set gets a class, here x3.
    sheet.GetCell(0, 1);
    sheet.GetCell(1, 1).HorizontalAlignment = 2;
    workbook.SaveToFile(dir.Path("s.xls"));
    const QByteArray text = ReadAll(dir.Path("s.xls"));
    EXPECT_TRUE(text.contains(".x0 {border-top:.5pt solid windowtext;border-color: #A0A0A0;}"));
    EXPECT_TRUE(text.contains(".x1 {border-top:1pt solid windowtext;border-color: #A0A0A0;}"));
    EXPECT_TRUE(text.contains(".x2 {border-top:2pt solid windowtext;border-color: #A0A0A0;}"));
    EXPECT_TRUE(text.contains(".x3 {border-color: #A0A0A0;}\r\n.x4 {border-color: #A0A0A0;text-align:center;}"));
    // "3D" is the quoted-printable form of '=' in the written file.
    EXPECT_TRUE(text.contains("<tr>\r\n<td class=3Dx0>\r\n<td class=3Dx1>\r\n<td class=3Dx1>\r\n<td class=3Dx2>\r\n</tr>"));
    EXPECT_TRUE(text.contains("<x:DoNotDisplayGridlines/>"));
    // The freeze option is off by default, so no FreezePanes is written.
    EXPECT_FALSE(text.contains("FreezePanes"));
}

TEST(XLS, FailuresWriteNothing)
{
    Language.SetFileName(StagePath("Langs/English.lng"));
    TTestDir dir;
    dir.WriteFile("kept.xls", "old");
    TXLS two;
    // Asking for sheet 1 creates it under its default name, which gives two sheets.
    EXPECT_EQ(two.GetSheet(1).Name, "Feuille2");
    EXPECT_EQ(two.SheetCount(), 2);
    // The two-sheet workbook, the missing picture and the missing folder each throw EZidoError.
    // Afterwards kept.xls still holds "old".
    EXPECT_THROW(two.SaveToFile(dir.Path("kept.xls")), EZidoError);
    TXLS missing;
    missing.GetSheet(0).GetCell(0, 0).PictureFile = dir.Path("none.png");
    try {
        missing.SaveToFile(dir.Path("kept.xls"));
        ADD_FAILURE();
    } catch (const EZidoError& e) {
        EXPECT_TRUE(e.Message().contains(dir.Path("none.png")));
    }
    TXLS unwritable;
    unwritable.GetSheet(0).GetCell(0, 0).SetValue("x");
    EXPECT_THROW(unwritable.SaveToFile(dir.Path("no/such/folder/f.xls")), EZidoError);
    EXPECT_EQ(ReadAll(dir.Path("kept.xls")), "old");
    Language.SetFileName(QString());
}

TEST(GridExport, VisibleFieldsOneRowPerRecordNumbersToTheRight)
{
    TDataFile file;
    zgrid::CreateSampleTable(file.Connection());
    zdb::TQueryDataSet query(file.Connection());
    query.SetSQL(zgrid::SampleQuery());
    query.Open();
    query.SetRecNo(3);
    TTestDir dir;
    const QString name = dir.Path("Ventes: [mars]*?");
    // Only fields 1 to 3 are exported, in that order. The file name's ':', '[', ']', '*' and '?'
    // are left out of the sheet name. The record position is restored afterwards.
    zgrid::ExportToXLS(query, {1, 2, 3}, name);
    EXPECT_EQ(query.RecNo(), 3);
    const QByteArray text = ReadAll(name + ".xls");
    EXPECT_TRUE(text.contains("<x:Name>Ventes&#32;mars</x:Name>"));
    EXPECT_TRUE(text.contains("<x:FreezePanes/>"));
    EXPECT_EQ(text.count("<tr>"), 10);
    // the header's class, then those of the values in the order of their columns
    EXPECT_TRUE(text.contains(".x0 {border-left:1pt solid windowtext;border-right:1pt solid windowtext;"
                              "border-top:1pt solid windowtext;border-bottom:1pt solid windowtext;"
                              "border-color: #A0A0A0;text-align:center;font-weight: bold;background-color: #C0C0C0;}"));
    EXPECT_TRUE(text.contains(".x1 {border-left:.5pt solid windowtext;border-right:.5pt solid windowtext;"
                              "border-bottom:.5pt solid windowtext;border-color: #A0A0A0;text-align:left;"
                              "mso-number-format:\\@;}\r\n.x2 {border-left:.5pt solid windowtext;"
                              "border-right:.5pt solid windowtext;border-bottom:.5pt solid windowtext;"
                              "border-color: #A0A0A0;text-align:right;}\r\n</style>"));
    EXPECT_TRUE(text.contains("<tr>\r\n<td class=3Dx0>NAME\r\n<td class=3Dx0>QTY\r\n<td class=3Dx0>"));
    EXPECT_TRUE(text.contains("<tr>\r\n<td class=3Dx1>Delta\r\n<td class=3Dx2>7\r\n<td class=3Dx1>"));
    // The extension is dropped and the name cut to 31 characters.
    EXPECT_EQ(zgrid::SheetNameOf(QString(40, 'n') + ".xls"), QString(31, 'n'));
}
