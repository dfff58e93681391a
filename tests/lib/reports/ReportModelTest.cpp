// The report model on real design files: pages, rows per page, load defaults, the round trip
// of items and the save's transaction.
#include "DesignFiles.h"
#include "ReportFieldButtons.h"
#include "ReportModel.h"
#include "TQueryModel.h"
#include "TdmFields.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Each test starts from a new design file holding one form, one view over the form's table and one
// report on that view.
class ReportModel : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteNewDesign(dir.Path("d.rivo"));
        OpenForTest(design, dir.Path("d.rivo"));
        const int form = AddTestForm(design, "Clients", "Sales", 1);
        int order = 0;
        // The form gets fields NAME and AMOUNT with orders 1 and 2. The view and the field-button
        // test see them, after ID, as columns of CLIENTS.
        for (const auto& [name, type] : { std::pair { "NAME", 1 }, { "AMOUNT", 3 } })
            design.Execute("INSERT INTO T_FORM_FIELDS (FK_FORM, FIELD_NAME, FIELD_TYPE, CAPTION, NORDER) VALUES "
                           "(:F, :N, :T, :N, :O)",
                { { "F", form }, { "N", QString(name) }, { "T", type }, { "O", ++order } });
        // TdmFields reads the design, so the query model finds the CLIENTS table. AddTable with
        // true adds every field, and the saved text becomes the view's source, also kept in
        // source.
        TdmFields fields(design);
        TQueryModel query;
        query.DBEngine = &fields.DBEngineGeneric;
        query.ReadTables();
        query.AddTable("CLIENTS", true);
        source = query.SaveToText();
        design.Execute("INSERT INTO T_VIEW (CAPTION, CATEGORY, NORDER, QUERY_SRC) VALUES ('All', 'Lists', 1, :S)",
            { { "S", source } });
        // New keys are read back with MAX, which relies on each insert getting the highest key.
        view = design.Scalar("SELECT MAX(PK_VIEW) FROM T_VIEW").toInt();
        // Report type 2 with a null body height, so loading it must fill in a default.
        report = AddReport(2, QVariant());
    }

    // The counter gives each report a distinct caption: R1, R2 and so on.
    int AddReport(int type, const QVariant& bodyHeight)
    {
        design.Execute("INSERT INTO T_REPORT (FK_VIEW, CAPTION, CATEGORY, NORDER, REPORT_TYPE, AHEIGHT) VALUES "
                       "(:V, :C, 'Lists', 1, :T, :H)",
            { { "V", view }, { "C", QStringLiteral("R%1").arg(++reports) }, { "T", type }, { "H", bodyHeight } });
        return design.Scalar("SELECT MAX(PK_REPORT) FROM T_REPORT").toInt();
    }

    // Left grows with order, so items that share a section still differ; Caption is the name in
    // lower case.
    static TReportItem Item(TReportSection section, int order, int type, const QString& name)
    {
        TReportItem item;
        item.Section = section;
        item.NOrder = order;
        item.FieldType = type;
        item.FieldName = name;
        item.Caption = name.toLower();
        item.Left = 10 * order;
        item.Top = 5;
        item.Width = 100;
        item.Height = 39;
        return item;
    }

    // Section and order of the item rows as the runtime reads them (the table's own order).
    QStringList StoredOrder()
    {
        zdb::TStatement rows = design.Prepare("SELECT ASECTION, NORDER, FIELD_NAME FROM T_REPORT_FIELDS");
        QStringList order;
        while (rows.Next())
            order << QStringLiteral("%1:%2:%3").arg(rows.Value(0).toInt()).arg(rows.Value(1).toInt()).arg(rows.Value(2).toString());
        return order;
    }

    TTestDir dir;
    TDesignConnection design;
    QString source;
    int view = 0, report = 0, reports = 0;
};

} // namespace

// Portrait pages are 596 by 842 pixels. Body width and standard body height are each 78 less than
// the page side, and 596 and 842 convert to the A4 sizes 210 and 297 mm. The unknown value 9 falls
// back to StandardPortrait.
TEST(ReportPages, TypesGivePagesBodiesAndSections)
{
    const struct {
        TReportType type;
        int width, height, body, standardBody;
        bool table;
    } cases[] = {
        { TReportType::StandardPortrait, 596, 842, 518, 764, false },
        { TReportType::StandardLandscape, 842, 596, 764, 518, false },
        { TReportType::TablePortrait, 596, 842, 518, 764, true },
        { TReportType::TableLandscape, 842, 596, 764, 518, true },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReportPage(c.type).Width, c.width) << int(c.type);
        EXPECT_EQ(ReportPage(c.type).Height, c.height) << int(c.type);
        EXPECT_EQ(BodyWidth(c.type), c.body) << int(c.type);
        EXPECT_EQ(StandardBodyHeight(c.type), c.standardBody) << int(c.type);
        EXPECT_EQ(IsTableReport(c.type), c.table) << int(c.type);
    }
    EXPECT_EQ(PixelsToMillimetres(596), 210);
    EXPECT_EQ(PixelsToMillimetres(842), 297);
    EXPECT_EQ(ReportTypeFromValue(9), TReportType::StandardPortrait);
}

TEST_F(ReportModel, RowsPerPageLeaveTheMarginsOut)
{
    // The expected counts fit (page height − 78 − header − footer) / body, rounded down with a
    // minimum of 1. So (842 − 78 − 5 − 5) / 150 = 5.03 gives 5, and (842 − 78 − 16 − 48) / 70
    // gives 10. A zero body, or bands taller than the page, give 1.
    EXPECT_EQ(RowsPerPage(842, 5, 5, 150), 5);
    EXPECT_EQ(RowsPerPage(842, 16, 48, 70), 10);
    EXPECT_EQ(RowsPerPage(842, 5, 5, 0), 1);
    EXPECT_EQ(RowsPerPage(596, 300, 300, 10), 1);

    // A zero body height, a negative header height and a null footer height are each replaced by a
    // default on load.
    design.Execute("UPDATE T_REPORT SET AHEIGHT=0, AHEIGHT_HEAD=-3 WHERE PK_REPORT=:R", { { "R", report } });
    const TReport loaded = LoadReport(design, report);
    EXPECT_EQ(loaded.BodyHeight, DefaultBodyHeight);
    EXPECT_EQ(loaded.HeaderHeight, DefaultBandHeight);
    EXPECT_EQ(loaded.FooterHeight, DefaultBandHeight); // null
    // With those defaults, the report's page holds 5 rows.
    EXPECT_EQ(RowsPerPage(ReportPage(loaded.Type).Height, loaded.HeaderHeight, loaded.FooterHeight, loaded.BodyHeight), 5);
}

// Red sits in the low byte and blue in the high byte, so conversion swaps the first and third
// bytes: 0x123456 becomes 0x563412, and converting twice gives the value back.
TEST(ReportPages, WindowsColoursHoldRedInTheLowByte)
{
    EXPECT_EQ(WindowsColorToRgb(255), 0xFF0000u);
    EXPECT_EQ(WindowsColorToRgb(0xFF0000), 0x0000FFu);
    EXPECT_EQ(RgbToWindowsColor(0x123456), 0x563412);
    EXPECT_EQ(RgbToWindowsColor(WindowsColorToRgb(0xABCDEF)), 0xABCDEF);
}

TEST_F(ReportModel, RoundTripKeepsEveryColumnAndWritesSectionsInZOrder)
{
    TReport r = LoadReport(design, report);
    EXPECT_EQ(r.FkView, view);
    r.HeaderHeight = 16;
    r.FooterHeight = 48;
    r.BodyHeight = 70;
    r.FillTable = true;
    r.XmlAction = "<xml/>";
    r.JsAction = "go();";
    TReportItem png = Item(TReportSection::Body, 1, 8, "Logo");
    png.PictureType = ".png";
    png.Picture = TestPng(4, 3);
    png.PictureAttrs = 5;
    TReportItem gif = Item(TReportSection::Footer, 0, 8, "Stamp");
    gif.PictureType = ".gif";
    gif.Picture = TestGif();
    TReportItem name = Item(TReportSection::Body, 0, 1, "CLIENTS_NAME1");
    name.Field = "CLIENTS.NAME";
    name.Color = 255;
    name.FontColor = 0xFF0000;
    name.BgFill = true;
    name.FontStyle = 3;
    name.FontSize = 9;
    name.AHeader = true;
    name.Locked = true;
    name.ShowLabel = false;
    TReportItem shape = Item(TReportSection::Header, 1, 13, "Shape1");
    shape.LineColor = 0xFF0000;
    TReportItem label = Item(TReportSection::Header, 0, 14, "Label1");
    // Given out of order: the body's picture was brought in front of the name.
    r.Items = { label, png, gif, shape, name };
    // The items go in out of order and are written by section and then NOrder, with body 0, header
    // 1 and footer 2, as the StoredOrder expectation shows.
    SaveReport(design, report, r, QDateTime::currentDateTime());

    EXPECT_EQ(StoredOrder(), QStringList({ "0:0:CLIENTS_NAME1", "0:1:Logo", "1:0:Label1", "1:1:Shape1", "2:0:Stamp" }));
    EXPECT_EQ(design.Scalar("SELECT BG_FILL FROM T_REPORT_FIELDS WHERE FIELD_NAME='CLIENTS_NAME1'").toInt(), 1);
    EXPECT_EQ(design.Scalar("SELECT PICTURE FROM T_REPORT_FIELDS WHERE FIELD_NAME='Stamp'").toByteArray(), TestGif());
    // A text item stores a NULL picture rather than empty bytes.
    EXPECT_TRUE(design.Scalar("SELECT PICTURE FROM T_REPORT_FIELDS WHERE FIELD_NAME='CLIENTS_NAME1'").isNull());

    const TReport back = LoadReport(design, report);
    QList<TReportItem> expected = { name, png, label, shape, gif };
    QList<TReportItem> loaded = back.Items;
    // The sort regroups only by section and keeps the loaded order inside each section, so the
    // comparison also checks that inner order.
    std::stable_sort(loaded.begin(), loaded.end(),
        [](const TReportItem& a, const TReportItem& b) { return a.Section < b.Section; });
    EXPECT_EQ(loaded, expected);
    EXPECT_EQ(back.HeaderHeight, 16);
    EXPECT_EQ(back.FooterHeight, 48);
    EXPECT_EQ(back.BodyHeight, 70);
    EXPECT_TRUE(back.FillTable);
    EXPECT_EQ(back.XmlAction, "<xml/>");
    EXPECT_EQ(back.JsAction, "go();");
}

TEST_F(ReportModel, OddSectionsLoadIntoTheBodyAndStandardBodiesAreThePage)
{
    design.Execute("INSERT INTO T_REPORT_FIELDS (FK_REPORT, NORDER, ASECTION, FIELD_TYPE, FIELD_NAME) VALUES "
                   "(:R, 0, 7, 14, 'Odd')",
        { { "R", report } });
    // Section 7 is not a known section and loads into the body.
    EXPECT_EQ(LoadReport(design, report).Items.value(0).Section, TReportSection::Body);

    // For this standard report, the stored 150 is ignored on load and the 90 set in memory is
    // ignored on save. Both use the page's standard body height, which is 518 here.
    const int standard = AddReport(1, 150);
    TReport r = LoadReport(design, standard);
    EXPECT_EQ(r.BodyHeight, 518);
    r.BodyHeight = 90;
    SaveReport(design, standard, r, QDateTime::currentDateTime());
    EXPECT_EQ(design.Scalar("SELECT AHEIGHT FROM T_REPORT WHERE PK_REPORT=:R", { { "R", standard } }).toInt(), 518);
}

TEST_F(ReportModel, FailedSaveLeavesTheRowsAsTheyWere)
{
    TReport r = LoadReport(design, report);
    r.Items = { Item(TReportSection::Body, 0, 14, "A") };
    SaveReport(design, report, r, QDateTime::currentDateTime());
    const QStringList before = StoredOrder();

    // The temporary trigger aborts any insert made while T_REPORT_FIELDS already holds two rows,
    // so saving three items must fail partway.
    design.PrepareNative("CREATE TEMP TRIGGER refuse BEFORE INSERT ON T_REPORT_FIELDS WHEN (SELECT COUNT(*) FROM "
                         "T_REPORT_FIELDS) >= 2 BEGIN SELECT RAISE(ABORT, 'refused'); END")
        .Execute();
    r.Items = { Item(TReportSection::Body, 0, 14, "A"), Item(TReportSection::Body, 1, 14, "B"),
        Item(TReportSection::Body, 2, 14, "C") };
    r.Category = "Changed";
    EXPECT_ANY_THROW(SaveReport(design, report, r, QDateTime::currentDateTime()));
    // Neither the item rows nor the changed category survive the failure, so the whole save is
    // undone together.
    EXPECT_EQ(StoredOrder(), before);
    EXPECT_EQ(design.Scalar("SELECT CATEGORY FROM T_REPORT WHERE PK_REPORT=:R", { { "R", report } }).toString(), "Lists");

    design.PrepareNative("DROP TRIGGER refuse").Execute();
    SaveReport(design, report, r, QDateTime::currentDateTime());
    EXPECT_EQ(StoredOrder(), QStringList({ "0:0:A", "0:1:B", "0:2:C" }));
}

TEST_F(ReportModel, FieldButtonsAreTheViewsColumns)
{
    TdmFields fields(design);
    // The buttons come from the view source: three CLIENTS fields, with ID typed Numeric first and
    // AMOUNT typed Currency third, and a hint of the form table.field. An empty source gives no
    // buttons.
    const QList<TReportFieldButton> buttons = ReportFieldButtons(source, fields.DBEngineGeneric);
    ASSERT_EQ(buttons.size(), 3);
    EXPECT_EQ(buttons[0], (TReportFieldButton { "CLIENTS", "ID", "Numeric", "ID" }));
    EXPECT_EQ(buttons[2], (TReportFieldButton { "CLIENTS", "AMOUNT", "Currency", "AMOUNT" }));
    EXPECT_EQ(buttons[2].Hint(), "CLIENTS.AMOUNT");
    EXPECT_TRUE(ReportFieldButtons(QString(), fields.DBEngineGeneric).isEmpty());
}
