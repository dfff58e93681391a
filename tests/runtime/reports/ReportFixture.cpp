/*
 * Builds the test application behind the report tests: a form ITEMS in a temporary folder, a
 * runtime language file and one view over the form. Reports are stored into the design database
 * and printed through the same query preparation the runtime uses. The constructor runs first.
 * AddRows or Insert then fill the data file, and AddReport stores a report and returns its id.
 * Print or Writer prepare that report's view query and hand it to the PDF writer. ReadPdf and
 * TPdfContents::Render read the written file back as text per page and as an image.
 */
#include "ReportFixture.h"

#include "ReportDefinition.h"
#include "RuntimeLanguage.h"
#include "TDataSet.h"
#include "ULang.h"
#include "ViewParams.h"

#include <QPainter>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QRegularExpression>

TReportFixture::TReportFixture()
    : App({ { "ITEMS",
        { { "NAME", 1 }, { "CODE", 1 }, { "AMOUNT", 3 }, { "QTY", 2 }, { "STARS", 11 }, { "PHOTO", 7 } } } })
{
    TLanguage designer;
    designer.SetFileName(SourcePath("data/Langs/English.lng"));
    // The runtime language file is derived from the designer's English file and written into the
    // test folder before Language points at it.
    App.Dir.WriteFile("runtime.lng", RuntimeLanguageFile(designer));
    Language.SetFileName(App.Dir.Path("runtime.lng"));
    // AMOUNT prints its own euro string and not the system currency string; the currency tests
    // depend on this.
    App.SetField("ITEMS", "AMOUNT",
        { { "CURRENCY_STRING", QString::fromUtf8("€") }, { "USE_SYS_CURRENCY_STRING", 0 } });
    App.OpenData();
    App.Design.Execute("INSERT INTO T_VIEW (CAPTION, NORDER, QUERY_SQL) VALUES ('Items', 1, :SQL)",
        { { "SQL",
            "SELECT\r\n  ITEMS.NAME as [Name], ITEMS.CODE as [Code], ITEMS.AMOUNT as [Amount], ITEMS.QTY as "
            "[Quantity], ITEMS.STARS as [Stars], ITEMS.PHOTO as [Photo]\r\nFROM ITEMS\r\nORDER BY "
            "ITEMS.ID\r\n" } });
    // This view becomes the default for every report added without its own SQL.
    ViewId = int(App.Design.LastInsertId());
}

void TReportFixture::AddRows(int count)
{
    // Row i gets NAME "Item i", CODE "Ci.", AMOUNT i * 1.5, QTY i and STARS i % 6. For i = 7 that
    // is "C7.", 10.5, 7 and 1. The trailing dot keeps "C1." from matching inside "C10." when page
    // texts are searched.
    for (int i = 1; i <= count; ++i)
        Insert({ { "NAME", QStringLiteral("Item %1").arg(i) }, { "CODE", QStringLiteral("C%1.").arg(i) },
            { "AMOUNT", i * 1.5 }, { "QTY", i }, { "STARS", i % 6 } });
}

void TReportFixture::Insert(const QVariantMap& row)
{
    // Names and ":name" placeholders come from one pass over the map, so they stay in the same
    // order. Values are bound by name and never pasted into the SQL.
    QStringList names, params;
    for (auto it = row.begin(); it != row.end(); ++it) {
        names << it.key();
        params << ':' + it.key();
    }
    App.Data.Execute("INSERT INTO ITEMS (" + names.join(',') + ") VALUES (" + params.join(',') + ")", row);
}

int TReportFixture::AddReport(const TReport& report, const QString& caption, const QString& viewSQL)
{
    // When viewSQL is given, a second view "<caption> view" is added and the report uses it;
    // otherwise the report uses the fixture's view.
    int view = ViewId;
    if (!viewSQL.isEmpty()) {
        App.Design.Execute("INSERT INTO T_VIEW (CAPTION, NORDER, QUERY_SQL) VALUES (:C, 2, :SQL)",
            { { "C", caption + " view" }, { "SQL", viewSQL } });
        view = int(App.Design.LastInsertId());
    }
    App.Design.Execute(
        "INSERT INTO T_REPORT (FK_VIEW, CAPTION, CATEGORY, NORDER) VALUES (:V, :C, 'Reports', 1)",
        { { "V", view }, { "C", caption } });
    // The new T_REPORT row's id keys the saved definition. Category is set to "Reports" to match
    // the row just inserted.
    const int id = int(App.Design.LastInsertId());
    TReport stored = report;
    stored.Category = "Reports";
    SaveReport(App.Design, id, stored, QDateTime::currentDateTime());
    return id;
}

namespace {

// Runs `use` on the report's definition and its view's query made ready, as the runtime does.
template <class F> auto WithQuery(TFormFixture& app, int reportId, F use)
{
    const TReportDefinition definition = LoadReportDefinition(app.Design, reportId);
    zdb::TQueryDataSet query(app.Data);
    QList<TFieldInfo> infos;
    TParamValues none;
    // Prepared with an empty parameter set. The field infos it fills are passed on to the writer
    // along with the query.
    PrepareViewQuery(query, definition.ViewSQL, &infos, none, {});
    return use(definition, query, infos);
}

} // namespace

TReportResult TReportFixture::Print(int reportId, const QString& fileName)
{
    // The lambda receives definition, query and field infos in that order, and appends the output
    // file name.
    return WithQuery(
        App, reportId, [&](const auto&... prepared) { return WriteReportPdf(prepared..., fileName); });
}

std::unique_ptr<TReportPdfWriter> TReportFixture::Writer(int reportId, const QString& fileName)
{
    return WithQuery(App, reportId,
        [&](const auto&... prepared) { return std::make_unique<TReportPdfWriter>(prepared..., fileName); });
}

TReportItem Item(
    int fieldType, const QString& field, const QRect& bounds, const QString& caption, TReportSection section)
{
    TReportItem item;
    item.Section = section;
    item.FieldType = fieldType;
    // FieldName is always "Item". A label shows only when a caption is given.
    item.FieldName = "Item";
    item.Field = field;
    item.Caption = caption;
    item.ShowLabel = !caption.isEmpty();
    item.FontSize = 10;
    item.Left = bounds.left();
    item.Top = bounds.top();
    item.Width = bounds.width();
    item.Height = bounds.height();
    return item;
}

TReport TableReport(const QList<TReportItem>& items, int rowHeight, bool fill)
{
    TReport report;
    report.Type = TReportType::TablePortrait;
    report.HeaderHeight = 32;
    report.FooterHeight = 32; // a body of 842 - 78 - 64 = 700
    // BodyHeight is the height of one table row, so a 700-point body with rowHeight 70 holds ten
    // rows a page.
    report.BodyHeight = rowHeight;
    report.FillTable = fill;
    report.Items = items;
    return report;
}

TPdfContents ReadPdf(const QString& fileName)
{
    QPdfDocument document;
    TPdfContents contents;
    contents.FileName = fileName;
    // When loading fails, the result keeps only the file name: zero pages and no texts.
    if (document.load(fileName) != QPdfDocument::Error::None)
        return contents;
    contents.Pages = document.pageCount();
    contents.PageSize = document.pagePointSize(0);
    contents.Creator = document.metaData(QPdfDocument::MetaDataField::Creator).toString();
    for (int page = 0; page < contents.Pages; ++page)
        contents.Texts << document.getAllText(page).text().remove(QRegularExpression("\\s"));
    return contents;
}

QImage TPdfContents::Render(int page) const
{
    QPdfDocument document;
    document.load(FileName);
    // Rendered at the page's size in points, so one pixel is one point.
    const QImage rendered = document.render(page, document.pagePointSize(page).toSize());
    // Drawn onto white, so transparent areas read as qRgb(255, 255, 255) in pixel checks.
    QImage flat(rendered.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, rendered);
    return flat;
}
