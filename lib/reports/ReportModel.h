#pragma once

// A designed report as the designer's report editor writes it and the runtime prints it: its
// type and page, its sections, its items, and their rows in the design database.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace zdb {
class TConnection;
}

// REPORT_TYPE: the item index of the editor's type list.
enum class TReportType : quint8 { StandardPortrait = 0, StandardLandscape = 1, TablePortrait = 2, TableLandscape = 3 };
// ASECTION of an item.
enum class TReportSection : quint8 { Body = 0, Header = 1, Footer = 2 };

// A stored type; a value outside 0..3 reads as standard portrait.
TReportType ReportTypeFromValue(int value);
// A stored section; any other value is the body.
TReportSection ReportSectionFromValue(int value);
// Table reports have a header and a footer and print one row band per record.
bool IsTableReport(TReportType type);

// Page sizes are in pixels, which are PDF points; the printed area is the page less 39 on
// each side.
inline constexpr int PageMargins = 78;
inline constexpr int DefaultBodyHeight = 150;
inline constexpr int DefaultBandHeight = 5; // header and footer

struct TReportPage {
    int Width = 0;
    int Height = 0;
};
TReportPage ReportPage(TReportType type);
// The body's width (header and footer share it); for the standard types, the body is the
// printed area of the page.
int BodyWidth(TReportType type);
int StandardBodyHeight(TReportType type);
// Millimetres shown beside a length in pixels.
int PixelsToMillimetres(int pixels);
// Records per page of a table report, as the runtime prints them: the printed height less
// header and footer, divided by the row height; at least 1, and 1 for a height of 0 or less.
int RowsPerPage(int pageHeight, int headerHeight, int footerHeight, int rowHeight);

// Colours are stored as Windows colour values (red in the low byte); the widgets use
// 0xRRGGBB. The one conversion pair of the editor and the renderer.
quint32 WindowsColorToRgb(int color);
int RgbToWindowsColor(quint32 rgb);

// One T_REPORT_FIELDS row.
struct TReportItem {
    TReportSection Section = TReportSection::Body;
    int NOrder = 0; // place in its section's stacking order, bottom first
    int FieldType = 0;
    QString FieldName; // without the control's leading "_"
    QString Field;     // the view column: table alias, ".", field name; empty for fixed items
    QString Caption;
    bool ShowLabel = true;
    bool Locked = false;
    bool AHeader = false;
    int Color = 0xFFFFFF; // Windows colour values
    bool BgFill = false;
    int LineColor = 0;
    int FontColor = 0;
    int FontSize = 12;
    int FontStyle = 0; // bit 0 bold, bit 1 italic
    int Top = 0, Left = 0, Width = 0, Height = 0;
    QString PictureType; // extension with its dot; empty: no picture
    int PictureAttrs = 0;
    QByteArray Picture; // the picture file's own bytes, for a FixedImage with a picture type

    bool HasPicture() const;
    bool operator==(const TReportItem&) const = default;
};

// The T_REPORT columns the editor reads and writes, and the items.
struct TReport {
    int FkView = 0;
    QString Category;
    TReportType Type = TReportType::StandardPortrait;
    int BodyHeight = DefaultBodyHeight;
    int HeaderHeight = DefaultBandHeight;
    int FooterHeight = DefaultBandHeight;
    bool FillTable = false;
    QString IconType;
    QByteArray Icon;
    QString XmlAction, JsAction; // kept as stored
    QList<TReportItem> Items;
};

// Heights of 0 or less become their defaults; a standard report's body is its page's
// printed area, whatever was stored.
void NormalizeHeights(TReport& report);

// The report's row and its items by NORDER; an error when the row does not exist.
TReport LoadReport(zdb::TConnection& connection, int reportId);
// Rewrites every item row and the report row in one transaction, heights normalised and the
// items written body, header, footer, each by NORDER. On any error the transaction is rolled back and the error goes on.
void SaveReport(zdb::TConnection& connection, int reportId, const TReport& report, const QDateTime& updated);
