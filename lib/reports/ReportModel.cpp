/*
 * Converts report designs between the T_REPORT and T_REPORT_FIELDS rows and TReport with its
 * TReportItem list, and holds the page geometry and colour arithmetic shared by the editor and the
 * renderer. LoadReport reads the report row, then the item rows by NORDER, and SaveReport writes
 * them back inside one transaction: it deletes all item rows, inserts the items again in section
 * and NORDER order, then updates the report row. Both paths pass the heights through
 * NormalizeHeights, so a standard report's body height always comes from its page. Columns that
 * don't read as integers fall back to the same defaults TReportItem uses.
 */
#include "ReportModel.h"

#include "Connection.h"
#include "Errors.h"
#include "UFieldTypes.h"

#include <QVariantMap>
#include <algorithm>
#include <cmath>

TReportType ReportTypeFromValue(int value)
{
    // Values 0..3 map one to one onto the enum; 7 or -1 reads as StandardPortrait.
    return value >= 0 && value <= 3 ? TReportType(value) : TReportType::StandardPortrait;
}

TReportSection ReportSectionFromValue(int value)
{
    // Only 1 (Header) and 2 (Footer) are kept; 0, 3 or any other value gives Body.
    return value == 1 || value == 2 ? TReportSection(value) : TReportSection::Body;
}

bool IsTableReport(TReportType type)
{
    return type == TReportType::TablePortrait || type == TReportType::TableLandscape;
}

TReportPage ReportPage(TReportType type)
{
    const bool landscape = type == TReportType::StandardLandscape || type == TReportType::TableLandscape;
    // Landscape swaps the sides, so StandardLandscape and TableLandscape are 842 wide and 596
    // high.
    return landscape ? TReportPage { 842, 596 } : TReportPage { 596, 842 };
}

int BodyWidth(TReportType type)
{
    // Portrait: 596 - 78 = 518; landscape: 842 - 78 = 764.
    return ReportPage(type).Width - PageMargins;
}

int StandardBodyHeight(TReportType type)
{
    // Portrait: 842 - 78 = 764, the body height every standard portrait report is forced to.
    return ReportPage(type).Height - PageMargins;
}

int PixelsToMillimetres(int pixels)
{
    // Divides by 2.834646465 pixels per millimetre and rounds to nearest: 596 pixels give 210.26,
    // shown as 210.
    return int(std::lround(pixels / 2.834646465));
}

int RowsPerPage(int pageHeight, int headerHeight, int footerHeight, int rowHeight)
{
    // Guards the division below; a zero or negative row height counts as one record per page.
    if (rowHeight <= 0)
        return 1;
    // Portrait, header 5, footer 5, rows of 20: (842 - 78 - 5 - 5) / 20 = 754 / 20 = 37 records; a
    // negative result is lifted to 1.
    return std::max(1, (pageHeight - PageMargins - headerHeight - footerHeight) / rowHeight);
}

quint32 WindowsColorToRgb(int color)
{
    const auto c = quint32(color);
    // Swaps the low and third bytes and keeps the middle one; the top byte is dropped. Windows
    // 0x0000FF (red) becomes 0xFF0000.
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

int RgbToWindowsColor(quint32 rgb)
{
    // Same byte swap in the other direction, so RgbToWindowsColor(WindowsColorToRgb(c)) returns c
    // for any c up to 0xFFFFFF.
    return int(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
}

bool TReportItem::HasPicture() const
{
    // Both are needed: an image item whose PictureType is empty carries no picture, and its
    // PICTURE column is neither read nor written.
    return FieldType == int(TDesignFieldType::FixedImage) && !PictureType.isEmpty();
}

void NormalizeHeights(TReport& report)
{
    // Only heights of 0 or less are replaced; any positive stored value is kept as it is.
    const auto positive = [](int& height, int fallback) {
        if (height <= 0)
            height = fallback;
    };
    positive(report.BodyHeight, DefaultBodyHeight);
    positive(report.HeaderHeight, DefaultBandHeight);
    positive(report.FooterHeight, DefaultBandHeight);
    // Only table reports keep their stored body height (their row band); for standard reports it
    // is replaced by the page's printed height, so 150 in portrait becomes 764.
    if (!IsTableReport(report.Type))
        report.BodyHeight = StandardBodyHeight(report.Type);
}

namespace {

// Returns the fallback when toInt reports failure, so a value that doesn't convert gives the
// default rather than 0.
int IntOr(const QVariant& value, int fallback)
{
    bool ok = false;
    const int i = value.toInt(&ok);
    return ok ? i : fallback;
}

QVariant NullBlob()
{
    // An empty QVariant that still carries the QByteArray type, bound where no picture or icon is
    // stored so the parameter is a byte array value.
    return QVariant(QMetaType(QMetaType::QByteArray));
}

// Reads one item row; COLOR defaults to white, FONT_SIZE to 12, LINE_COLOR and FONT_COLOR to 0
// when they don't convert.
TReportItem ItemOfRow(const zdb::TStatement& row)
{
    TReportItem item;
    item.Section = ReportSectionFromValue(row.Value("ASECTION").toInt());
    item.NOrder = row.Value("NORDER").toInt();
    item.FieldType = row.Value("FIELD_TYPE").toInt();
    item.FieldName = row.Value("FIELD_NAME").toString();
    item.Field = row.Value("FIELD").toString();
    item.Caption = row.Value("CAPTION").toString();
    item.ShowLabel = row.Value("SHOW_LABEL").toBool();
    item.Locked = row.Value("LOCKED").toBool();
    item.AHeader = row.Value("AHEADER").toBool();
    item.Color = IntOr(row.Value("COLOR"), 0xFFFFFF);
    item.BgFill = row.Value("BG_FILL").toBool();
    item.LineColor = IntOr(row.Value("LINE_COLOR"), 0);
    item.FontColor = IntOr(row.Value("FONT_COLOR"), 0);
    item.FontSize = IntOr(row.Value("FONT_SIZE"), 12);
    item.FontStyle = row.Value("FONT_STYLE").toInt();
    item.Top = row.Value("ATOP").toInt();
    item.Left = row.Value("ALEFT").toInt();
    item.Width = row.Value("AWIDTH").toInt();
    item.Height = row.Value("AHEIGHT").toInt();
    item.PictureType = row.Value("PICTURE_TYPE").toString();
    item.PictureAttrs = row.Value("PICTURE_ATTRS").toInt();
    // PICTURE is read only after FieldType and PICTURE_TYPE are set, because HasPicture depends on
    // them; other items keep an empty Picture.
    if (item.HasPicture())
        item.Picture = row.Value("PICTURE").toByteArray();
    return item;
}

// Parameters for one INSERT row; the keys match the placeholders of SaveReport's statement one for
// one.
QVariantMap ItemParams(int reportId, const TReportItem& item)
{
    // An empty caption is stored as the field name, and BG_FILL is written as 1 or 0.
    return {
        { "FK_REPORT", reportId },
        { "NORDER", item.NOrder },
        { "ASECTION", int(item.Section) },
        { "FIELD_TYPE", item.FieldType },
        { "FIELD_NAME", item.FieldName },
        { "FIELD", item.Field },
        { "CAPTION", item.Caption.isEmpty() ? item.FieldName : item.Caption },
        { "SHOW_LABEL", item.ShowLabel },
        { "LOCKED", item.Locked },
        { "AHEADER", item.AHeader },
        { "COLOR", item.Color },
        { "BG_FILL", item.BgFill ? 1 : 0 },
        { "LINE_COLOR", item.LineColor },
        { "FONT_COLOR", item.FontColor },
        { "FONT_SIZE", item.FontSize },
        { "FONT_STYLE", item.FontStyle },
        { "ATOP", item.Top },
        { "ALEFT", item.Left },
        { "AWIDTH", item.Width },
        { "AHEIGHT", item.Height },
        { "PICTURE_TYPE", item.PictureType },
        { "PICTURE_ATTRS", item.PictureAttrs },
        { "PICTURE", item.HasPicture() ? QVariant(item.Picture) : NullBlob() },
    };
}

} // namespace

// The report row is read first; a missing row throws before any item is read.
TReport LoadReport(zdb::TConnection& connection, int reportId)
{
    zdb::TStatement row = connection.Prepare("SELECT * FROM T_REPORT WHERE PK_REPORT=:PK_REPORT");
    row.Bind("PK_REPORT", reportId);
    if (!row.Next())
        throw EZidoError(QStringLiteral("T_REPORT %1").arg(reportId));
    TReport report;
    report.FkView = row.Value("FK_VIEW").toInt();
    report.Category = row.Value("CATEGORY").toString();
    report.Type = ReportTypeFromValue(row.Value("REPORT_TYPE").toInt());
    // Absent or unreadable heights read as 0 so that NormalizeHeights replaces them with the
    // defaults.
    report.BodyHeight = IntOr(row.Value("AHEIGHT"), 0);
    report.HeaderHeight = IntOr(row.Value("AHEIGHT_HEAD"), 0);
    report.FooterHeight = IntOr(row.Value("AHEIGHT_FOOT"), 0);
    // Normalised before the remaining columns are read; only the three heights and the type take
    // part.
    NormalizeHeights(report);
    report.FillTable = row.Value("FILL_TABLE").toBool();
    report.IconType = row.Value("ICON_TYPE").toString();
    // The icon bytes are read only when ICON_TYPE is set, mirroring how SaveReport writes ICON.
    if (!report.IconType.isEmpty())
        report.Icon = row.Value("ICON").toByteArray();
    report.XmlAction = row.Value("XML_ACTION").toString();
    report.JsAction = row.Value("JS_ACTION").toString();

    // Items come back ordered by NORDER only, so sections are interleaved in the list; callers
    // group them by Section.
    zdb::TStatement items = connection.Prepare("SELECT * FROM T_REPORT_FIELDS WHERE FK_REPORT=:FK_REPORT ORDER BY NORDER");
    items.Bind("FK_REPORT", reportId);
    while (items.Next())
        report.Items << ItemOfRow(items);
    return report;
}

void SaveReport(zdb::TConnection& connection, int reportId, const TReport& stored, const QDateTime& updated)
{
    // Works on a copy, so the caller's report keeps its order and heights.
    TReport report = stored;
    NormalizeHeights(report);
    // The runtime reads the rows in the table's order: body, header, footer, each bottom first.
    std::stable_sort(report.Items.begin(), report.Items.end(), [](const TReportItem& a, const TReportItem& b) {
        // Sections compare as Body 0, Header 1, Footer 2; stable_sort keeps items with equal
        // section and NORDER in their given order.
        return std::pair(a.Section, a.NOrder) < std::pair(b.Section, b.NOrder);
    });
    // Everything below runs inside this guard; an exception before Commit leaves the stored report
    // as it was.
    zdb::TTransactionGuard transaction(connection);
    // All the report's item rows are deleted and written again, so items removed in the editor
    // vanish and rows keep no identity between saves.
    connection.Execute("DELETE FROM T_REPORT_FIELDS WHERE FK_REPORT=:FK_REPORT", { { "FK_REPORT", reportId } });
    zdb::TStatement insert = connection.Prepare(
        "INSERT INTO T_REPORT_FIELDS (FK_REPORT, NORDER, ASECTION, FIELD_TYPE, FIELD_NAME, FIELD, CAPTION, "
        "SHOW_LABEL, LOCKED, AHEADER, COLOR, BG_FILL, LINE_COLOR, FONT_COLOR, FONT_SIZE, FONT_STYLE, ATOP, ALEFT, "
        "AWIDTH, AHEIGHT, PICTURE_TYPE, PICTURE_ATTRS, PICTURE) VALUES (:FK_REPORT, :NORDER, :ASECTION, "
        ":FIELD_TYPE, :FIELD_NAME, :FIELD, :CAPTION, :SHOW_LABEL, :LOCKED, :AHEADER, :COLOR, :BG_FILL, "
        ":LINE_COLOR, :FONT_COLOR, :FONT_SIZE, :FONT_STYLE, :ATOP, :ALEFT, :AWIDTH, :AHEIGHT, :PICTURE_TYPE, "
        ":PICTURE_ATTRS, :PICTURE)");
    // One prepared statement is bound again for each item; an empty item list leaves the report
    // without item rows.
    for (const TReportItem& item : report.Items) {
        insert.BindAll(ItemParams(reportId, item));
        insert.Execute();
    }
    // ICON is written as a typed null whenever ICON_TYPE is empty, whatever bytes Icon holds.
    const bool icon = !report.IconType.isEmpty();
    connection.Execute("UPDATE T_REPORT SET UPDATED=:UPDATED, AHEIGHT=:AHEIGHT, AHEIGHT_HEAD=:AHEIGHT_HEAD, "
                       "AHEIGHT_FOOT=:AHEIGHT_FOOT, FILL_TABLE=:FILL_TABLE, CATEGORY=:CATEGORY, "
                       "REPORT_TYPE=:REPORT_TYPE, ICON=:ICON, ICON_TYPE=:ICON_TYPE, XML_ACTION=:XML_ACTION, "
                       "JS_ACTION=:JS_ACTION WHERE PK_REPORT=:PK_REPORT",
        {
            { "UPDATED", updated },
            { "AHEIGHT", report.BodyHeight },
            { "AHEIGHT_HEAD", report.HeaderHeight },
            { "AHEIGHT_FOOT", report.FooterHeight },
            { "FILL_TABLE", report.FillTable },
            { "CATEGORY", report.Category },
            { "REPORT_TYPE", int(report.Type) },
            { "ICON", icon ? QVariant(report.Icon) : NullBlob() },
            { "ICON_TYPE", report.IconType },
            { "XML_ACTION", report.XmlAction },
            { "JS_ACTION", report.JsAction },
            { "PK_REPORT", reportId },
        });
    transaction.Commit();
}
