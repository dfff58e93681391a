/*
 * Adds one view and four reports to a sample design, built the way the designer's own models build
 * them. AddSampleReports opens the design exclusively and reads its first form. The query model
 * checks the key and the first fields of that form's table and saves the view. It derives field
 * buttons from the saved query text. For each report type it creates a report, replaces the loaded
 * report's items with a card layout or a table layout, sets section heights and per-section
 * orders, and saves it. Logo and stamp pictures are embedded as bytes in their items.
 */
#include "SampleReports.h"

#include "Connection.h"
#include "DesignObjects.h"
#include "ReportFieldButtons.h"
#include "ReportModel.h"
#include "TQueryModel.h"
#include "TdmFields.h"
#include "UFieldTypes.h"
#include "UJetConnection.h"
#include "UObjectCreate.h"
#include "UReportCreation.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <stdexcept>

namespace {

// Texts for one language. Reports is indexed by the same integer 0–3 that is cast to TReportType
// when the reports are made.
struct TSampleTexts {
    const char* Language;
    const char* View;
    const char* Category;
    const char* Reports[4]; // by type
    const char* Footer;
};

// The first entry is also the fallback for any unmatched language.
const TSampleTexts kTexts[] = {
    { "English", "Contact list", "Reports",
        { "Contact cards", "Contact cards (landscape)", "Contact table", "Contact table (landscape)" },
        "Made with Zidoruvi" },
    { "Français", "Liste des contacts", "États",
        { "Fiches contacts", "Fiches contacts (paysage)", "Tableau des contacts", "Tableau des contacts (paysage)" },
        "Réalisé avec Zidoruvi" },
};

// Item 0 is the key, so the check loop covers items 0 to Columns, at most five, fewer if the table
// has fewer.
constexpr int Columns = 4; // view columns besides the key

int Windows(QRgb rgb)
{
    // The alpha byte is masked off before conversion, so only the colour channels reach the stored
    // value.
    return RgbToWindowsColor(rgb & 0xFFFFFF);
}

QByteArray LogoPng()
{
    // A 96×64 transparent ARGB image is drawn on and encoded as PNG into an in-memory buffer; the
    // bytes become a picture item's data.
    QImage image(96, 64, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x1F, 0x4E, 0x9A), 3));
    p.setBrush(QColor(0xDC, 0xE8, 0xF8));
    p.drawRoundedRect(QRectF(4, 4, 88, 56), 10, 10);
    p.setBrush(QColor(0x1F, 0x4E, 0x9A));
    p.drawEllipse(QRectF(14, 16, 30, 30));
    p.drawRect(QRectF(52, 20, 30, 6));
    p.drawRect(QRectF(52, 36, 22, 6));
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A one-pixel orange GIF, stretched where it is shown (Qt reads GIF but cannot write it). Its
// comment makes it long enough for a picture's kind to be read from its bytes (44 or more).
QByteArray StampGif()
{
    static const unsigned char gif[] = { 'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xF0, 0x8C, 0x1E, 0,
        0, 0, 0x21, 0xFE, 14, 'Z', 'i', 'd', 'o', 'r', 'u', 'v', 'i', ' ', 's', 't', 'a', 'm', 'p', 0, ',', 0, 0, 0,
        0, 1, 0, 1, 0, 0, 2, 2, 'D', 1, 0, ';' };
    return QByteArray(reinterpret_cast<const char*>(gif), sizeof gif);
}

// Only the section, type, name and geometry are set; every other item field keeps its default.
TReportItem Fixed(TReportSection section, TDesignFieldType type, const QString& name, const QRect& bounds)
{
    TReportItem item;
    item.Section = section;
    item.FieldType = int(type);
    item.FieldName = name;
    item.Left = bounds.left();
    item.Top = bounds.top();
    item.Width = bounds.width();
    item.Height = bounds.height();
    return item;
}

// png picks the logo, kept proportional and centred, over the stamp, which is stretched to its
// bounds; PictureType names the matching extension.
TReportItem Picture(TReportSection section, const QString& name, const QRect& bounds, bool png)
{
    TReportItem item = Fixed(section, TDesignFieldType::FixedImage, name, bounds);
    item.PictureType = png ? QStringLiteral(".png") : QStringLiteral(".gif");
    item.Picture = png ? LogoPng() : StampGif();
    item.PictureAttrs = png ? PictureAttrsToInt(TPictureAttr::Proportional | TPictureAttr::Center)
                            : PictureAttrsToInt(TPictureAttr::Stretch);
    return item;
}

// Every title is named Label1; card and table layouts each have only one.
TReportItem Title(TReportSection section, const QString& caption, const QRect& bounds)
{
    TReportItem item = Fixed(section, TDesignFieldType::Label, "Label1", bounds);
    item.Caption = caption;
    item.FontSize = 18;
    item.FontStyle = 1;
    item.FontColor = Windows(qRgb(0x1F, 0x4E, 0x9A));
    return item;
}

// An item as a field button makes it.
TReportItem Column(const TReportFieldButton& button, const QRect& bounds)
{
    TReportItem item;
    item.FieldType = int(FieldTypeFromName(button.TypeName));
    // Dots in the hint become underscores, with 1 appended; a hint A.B gives the item name A_B1.
    item.FieldName = QString(button.Hint()).replace(QLatin1Char('.'), QLatin1Char('_')) + QLatin1Char('1');
    item.Field = button.Hint();
    item.Caption = button.Caption;
    item.Left = bounds.left();
    item.Top = bounds.top();
    item.Width = bounds.width();
    item.Height = bounds.height();
    return item;
}

// Card layout, all in the body. The frame starts at 90 and grows 50 per column, and the fields sit
// 50 apart from 100, each 39 high. With five columns the frame is 270 high and the last field is
// at 300. The stamp and the footer sit 30 above the standard body height.
QList<TReportItem> StandardItems(TReportType type, const QList<TReportFieldButton>& columns, const TSampleTexts& texts,
    const QString& title)
{
    const int width = BodyWidth(type);
    QList<TReportItem> items { Title(TReportSection::Body, title, QRect(20, 10, 300, 30)),
        Picture(TReportSection::Body, "FixedImage1", QRect(width - 120, 10, 100, 70), true) };
    TReportItem frame = Fixed(TReportSection::Body, TDesignFieldType::Shape, "Shape1",
        QRect(10, 90, width - 20, 20 + 50 * int(columns.size())));
    frame.LineColor = Windows(qRgb(0x1F, 0x4E, 0x9A));
    items << frame;
    for (int i = 0; i < columns.size(); ++i)
        items << Column(columns[i], QRect(20, 100 + 50 * i, 300, 39));
    items << Picture(TReportSection::Body, "FixedImage2", QRect(width - 60, StandardBodyHeight(type) - 30, 40, 20), false);
    TReportItem footer = Fixed(TReportSection::Body, TDesignFieldType::Label, "Label2",
        QRect(20, StandardBodyHeight(type) - 30, 300, 18));
    footer.Caption = QString::fromUtf8(texts.Footer);
    footer.FontSize = 10;
    footer.FontStyle = 2;
    items << footer;
    return items;
}

// Table layout. The header holds the title, the logo and a filled rule 4 high at 50. The body
// holds one column per field and a thin line under each row. The footer holds the caption and the
// stamp.
QList<TReportItem> TableItems(TReportType type, const QList<TReportFieldButton>& columns, const TSampleTexts& texts,
    const QString& title)
{
    const int width = BodyWidth(type);
    QList<TReportItem> items { Title(TReportSection::Header, title, QRect(10, 10, 300, 30)),
        Picture(TReportSection::Header, "FixedImage1", QRect(width - 70, 4, 60, 40), true) };
    TReportItem rule = Fixed(TReportSection::Header, TDesignFieldType::Shape, "Shape1", QRect(0, 50, width, 4));
    rule.BgFill = true;
    rule.Color = Windows(qRgb(0x1F, 0x4E, 0x9A));
    rule.LineColor = rule.Color;
    items << rule;
    // The body width is split evenly; a width of 700 with five columns gives a step of 140 and
    // columns 134 wide.
    const int step = width / int(columns.size());
    for (int i = 0; i < columns.size(); ++i) {
        TReportItem column = Column(columns[i], QRect(step * i, 0, step - 6, 39));
        column.AHeader = true; // the caption above the first row of each page only
        column.FontSize = 10;
        items << column;
    }
    // A line at 38 sits just below the 39-high fields, separating rows.
    items << Fixed(TReportSection::Body, TDesignFieldType::Shape, "Shape1", QRect(0, 38, width, 1));
    TReportItem footer = Fixed(TReportSection::Footer, TDesignFieldType::Label, "Label1", QRect(10, 6, 300, 18));
    footer.Caption = QString::fromUtf8(texts.Footer);
    footer.FontSize = 10;
    footer.FontStyle = 2;
    items << footer << Picture(TReportSection::Footer, "FixedImage1", QRect(width - 40, 6, 30, 18), false);
    return items;
}

// Falls back to the first language's texts for any unknown name.
const TSampleTexts& TextsOf(const QString& language)
{
    for (const TSampleTexts& texts : kTexts)
        if (language == QString::fromUtf8(texts.Language))
            return texts;
    return kTexts[0];
}

} // namespace

void AddSampleReports(const QString& designFile, const QString& language)
{
    const TSampleTexts& texts = TextsOf(language);
    zdb::TConnection c;
    InstallJetFileHandlers(c, {});
    c.SetDataSource(designFile);
    // The design is opened exclusively for all the inserts and saves that follow.
    c.SetExclusive(true);
    c.Open();
    QString table, caption;
    {
        // The form with the lowest NORDER supplies the table and the title; a design without forms
        // throws.
        zdb::TStatement form = c.Prepare("SELECT TABLE_NAME, CAPTION FROM T_FORM ORDER BY NORDER");
        if (!form.Next())
            throw std::runtime_error("no form in " + designFile.toStdString());
        table = form.Value(0).toString();
        caption = form.Value(1).toString();
    }

    // The view: the key and the first fields of the form's table.
    TdmFields fields(c);
    TQueryModel query;
    query.DBEngine = &fields.DBEngineGeneric;
    query.ReadTables();
    // A negative index means the form's table is unknown to the query model, and the function
    // throws before anything is written.
    const int t = query.AddTable(table, false);
    if (t < 0)
        throw std::runtime_error("no table " + table.toStdString());
    for (int item = 0; item <= Columns && item < query.Tables[t].ItemCount(); ++item)
        query.ItemCheck(t, item, true);
    const QString source = query.SaveToText();
    const int view = TObjectCreation(c, otView)
                         .Insert(QString::fromUtf8(texts.View), QString::fromUtf8(texts.Category),
                             { { "QUERY_SRC", source }, { "QUERY_SQL", query.GenerateSQL() }, { "FVISIBLE", true } },
                             QString());
    // Field buttons are read back from the saved query text, so the report items name fields the
    // same way the editor's field buttons do.
    const QList<TReportFieldButton> columns = ReportFieldButtons(source, fields.DBEngineGeneric);

    // Each call creates four new reports, one per type 0–3, all on the same view.
    for (int type = 0; type < 4; ++type) {
        const int id = CreateReport(c, QString::fromUtf8(texts.Reports[type]), QString::fromUtf8(texts.Category), view, type);
        TReport report = LoadReport(c, id);
        const TReportType reportType = TReportType(type);
        report.Items = IsTableReport(reportType) ? TableItems(reportType, columns, texts, caption)
                                                 : StandardItems(reportType, columns, texts, caption);
        // These heights are set after the items, so they are the same for every type whatever the
        // layout.
        report.HeaderHeight = 60;
        report.FooterHeight = 30;
        report.BodyHeight = 40;
        report.FillTable = true;
        // Each section's items bottom to top in the order listed.
        QList<int> orders(3, 0);
        // The counters are indexed by int(Section), so each section's orders count from 0 in list
        // order; the section values must stay within 0–2.
        for (TReportItem& item : report.Items)
            item.NOrder = orders[int(item.Section)]++;
        SaveReport(c, id, report, QDateTime::currentDateTime());
    }
    c.Close();
}
