/*
 * Turns a report's design items into print items once, then draws pages from them. The constructor
 * decodes fixed and rating pictures up front. It files each item into the body, header or footer
 * panel with its font, colours and bounds already computed. DrawPage places the panels on a page
 * and advances the rows. DrawPanel shifts the painter to a panel's origin and skips items with
 * nothing to show. DrawItem draws one item by its kind, reading values from the current record.
 */
#include "ReportRenderer.h"

#include "RatingImages.h"
#include "ReportPictures.h"
#include "ReportRows.h"
#include "ReportValues.h"
#include "UFieldTypes.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <cmath>

namespace {

// Half the page margins go on each side, so the two margins add up to PageMargins in each
// direction.
constexpr double Margin = PageMargins / 2.0;

// The font every report prints with: metric twin of the designer's, with "€", drawn without
// shaping so that readers extract letters, not ligatures.
QFont ItemFont(const TReportItem& item)
{
    QFont font(QStringLiteral("Liberation Sans"));
    // Pixel size equals points because SetUpWriter sets 72 dpi; a size of 0 or below still gets 1.
    font.setPixelSize(std::max(1, item.FontSize));
    font.setBold(item.FontStyle & int(TFontStyle::Bold));
    font.setItalic(item.FontStyle & int(TFontStyle::Italic));
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

QColor Colour(int windowsColor)
{
    return QColor::fromRgb(WindowsColorToRgb(windowsColor));
}

// The value sits below its caption, one and a half font sizes lower (halves to even).
double ValueOffset(const TReportItem& item)
{
    // For FontSize 10 the offset is 15; for 5 it is 7.5, which rounds to 8, and for 7 it is 10.5,
    // which rounds to 10.
    return std::rint(item.FontSize * 1.5);
}

// These are the field types that take a caption and, except for Label, a value beneath it.
bool IsCaptionType(int type)
{
    switch (TDesignFieldType(type)) {
    case TDesignFieldType::Text:
    case TDesignFieldType::Numeric:
    case TDesignFieldType::Currency:
    case TDesignFieldType::List:
    case TDesignFieldType::Date:
    case TDesignFieldType::RadioButton:
    case TDesignFieldType::Label:
    case TDesignFieldType::Memo:
        return true;
    default:
        return false;
    }
}

// Saves the painter's state for a scope, also when drawing raises.
class TSavedState {
public:
    explicit TSavedState(QPainter& painter)
        : fPainter(painter)
    {
        fPainter.save();
    }
    ~TSavedState() { fPainter.restore(); }
    TSavedState(const TSavedState&) = delete;
    TSavedState& operator=(const TSavedState&) = delete;

private:
    QPainter& fPainter;
};

} // namespace

TReportRenderer::TReportRenderer(const TReport& report, const QStringList& columnTexts)
    : fReport(report)
    , fColumns(columnTexts)
{
    for (const QImage& rating : RatingImages())
        fRatings << FlattenedOnWhite(rating);
    QHash<QByteArray, QImage> pictures; // each distinct fixed picture decoded once
    for (const TReportItem& item : fReport.Items) {
        // A fixed picture that does not decode raises here, and the renderer is not built.
        if (item.HasPicture() && !pictures.contains(item.Picture))
            pictures.insert(item.Picture, ReportPicture(item.Picture));
        // Items without a picture also get a lookup result, but AddItem uses it only when
        // HasPicture is true.
        AddItem(item, pictures.value(item.Picture));
    }
}

void TReportRenderer::AddItem(const TReportItem& item, const QImage& picture)
{
    // A standard report puts everything in fBody; a table report sorts items by section, and
    // anything that is neither header nor footer goes to the body.
    TPanel& panel = !IsTableReport(fReport.Type) ? fBody
        : item.Section == TReportSection::Header ? fHeader
        : item.Section == TReportSection::Footer ? fFooter
                                                 : fBody;
    if (!IsTableReport(fReport.Type) && item.Section != TReportSection::Body)
        return; // a standard report prints its body only
    TPrintItem base;
    base.FieldType = item.FieldType;
    base.Font = ItemFont(item);
    base.FontColor = Colour(item.FontColor);
    base.Color = Colour(item.Color);
    base.LineColor = Colour(item.LineColor);
    base.Fill = item.BgFill;
    base.PictureAttrs = item.PictureAttrs;
    const QRectF box(item.Left, item.Top, item.Width, item.Height);
    const double line = ValueOffset(item);
    // DrawPanel skips the value of a column that is below 0 or past the row's columns.
    const int column = FieldIndex(fColumns, item.Field);

    switch (TDesignFieldType(item.FieldType)) {
    case TDesignFieldType::Image:
    case TDesignFieldType::Rate:
        base.Kind = item.FieldType == int(TDesignFieldType::Rate) ? TKind::Rating : TKind::Picture;
        base.Bounds = box;
        base.Column = column;
        panel.Items << base;
        return;
    case TDesignFieldType::FixedImage:
        base.Kind = TKind::FixedPicture;
        base.Bounds = box;
        if (item.HasPicture())
            base.Picture = picture;
        panel.Items << base;
        return;
    case TDesignFieldType::Shape:
        base.Kind = TKind::Shape;
        base.Bounds = box;
        panel.Items << base;
        return;
    default:
        break;
    }
    if (!IsCaptionType(item.FieldType))
        return;
    if (item.ShowLabel) {
        TPrintItem caption = base;
        caption.Kind = TKind::Caption;
        // For Top 100, Height 40 and FontSize 10, the caption takes 100 to 115, a text 115 to 140
        // and a number 115 to 130.
        caption.Bounds = QRectF(item.Left, item.Top, item.Width, line);
        caption.Header = item.AHeader;
        caption.Caption = item.Caption;
        panel.Items << caption;
    }
    switch (TDesignFieldType(item.FieldType)) {
    case TDesignFieldType::Text:
    case TDesignFieldType::List:
    case TDesignFieldType::Date:
    case TDesignFieldType::RadioButton:
    case TDesignFieldType::Memo:
        base.Kind = TKind::Text;
        // The text box is at least one line high even when the item is shorter than caption and
        // value together.
        base.Bounds = QRectF(item.Left, item.Top + line, item.Width, std::max(line, item.Height - line));
        break;
    case TDesignFieldType::Numeric:
    case TDesignFieldType::Currency:
        base.Kind = TKind::Value;
        base.Bounds = QRectF(item.Left, item.Top + line, item.Width, line);
        break;
    default:
        return; // a label has its caption only
    }
    base.Column = column;
    panel.Items << base;
}

void TReportRenderer::SetUpWriter(QPdfWriter& writer) const
{
    const TReportPage page = ReportPage(fReport.Type);
    writer.setCreator(QStringLiteral("Zidoruvi"));
    // At 72 dpi one painter unit is one point, matching the page size and the design coordinates.
    writer.setResolution(72);
    // ExactMatch keeps the report's own size rather than a nearby standard size; the margins stay
    // zero because the renderer adds Margin itself.
    writer.setPageLayout(QPageLayout(
        QPageSize(QSizeF(page.Width, page.Height), QPageSize::Point, QString(), QPageSize::ExactMatch),
        QPageLayout::Portrait, QMarginsF()));
}

void TReportRenderer::DrawPage(QPainter& painter, TReportRows& rows) const
{
    if (!IsTableReport(fReport.Type)) {
        // A standard report draws one record per page and advances by one.
        DrawPanel(painter, fBody, QPointF(Margin, Margin), &rows, TRow::Record, true);
        rows.Next();
        return;
    }
    const TReportPage page = ReportPage(fReport.Type);
    const int rowCount
        = RowsPerPage(page.Height, fReport.HeaderHeight, fReport.FooterHeight, fReport.BodyHeight);
    const double bodyHeight = page.Height - PageMargins - fReport.HeaderHeight - fReport.FooterHeight;
    // For a page 842 high with PageMargins 40, header 60 and footer 40, the body is 702 high, and
    // 6 rows sit 117 apart.
    const double pitch = bodyHeight / rowCount; // the rows share the body evenly
    DrawPanel(painter, fHeader, QPointF(Margin, Margin), &rows, TRow::Record, true);
    DrawPanel(painter, fFooter, QPointF(Margin, page.Height - Margin - fReport.FooterHeight), &rows,
        TRow::Record, true);
    for (int r = 0; r < rowCount; ++r) {
        const QPointF origin(Margin, Margin + fReport.HeaderHeight + r * pitch);
        // Rows past the last record are drawn as fillers only when FillTable is set: they show
        // captions and backgrounds but no values. Otherwise they stay blank.
        if (rows.Eof()) {
            if (fReport.FillTable)
                DrawPanel(painter, fBody, origin, nullptr, TRow::Filler, r == 0);
            continue;
        }
        DrawPanel(painter, fBody, origin, &rows, TRow::Record, r == 0);
        rows.Next();
    }
}

// A header caption of the body prints in the first row of a page only; a filler row holds no
// record, so its values stay empty.
void TReportRenderer::DrawPanel(QPainter& painter, const TPanel& panel, QPointF origin,
    const TReportRows* rows, TRow row, bool firstRow) const
{
    const TSavedState saved(painter);
    painter.translate(origin);
    for (const TPrintItem& item : panel.Items) {
        if (item.Kind == TKind::Caption && item.Header && !firstRow)
            continue;
        const bool value = item.Kind == TKind::Value || item.Kind == TKind::Text
            || item.Kind == TKind::Picture || item.Kind == TKind::Rating;
        // A filler passes null rows; the Filler test comes first, so ColumnCount is never called
        // on them.
        if (value && (row == TRow::Filler || item.Column < 0 || item.Column >= rows->ColumnCount())) {
            // A skipped number still paints its fill, while skipped texts, pictures and ratings
            // leave their box empty.
            if (item.Kind == TKind::Value && item.Fill)
                painter.fillRect(item.Bounds, item.Color);
            continue;
        }
        DrawItem(painter, item, rows);
    }
}

void TReportRenderer::DrawItem(QPainter& painter, const TPrintItem& item, const TReportRows* rows) const
{
    const auto drawPicture = [&](const QImage& picture) {
        if (picture.isNull())
            return;
        // PictureDestRect places the picture within the item's box, and the clip keeps any
        // oversize placement inside that box.
        const QRect box = item.Bounds.toRect();
        const QRect dest = PictureDestRect(picture.size(), box.size(), IntToPictureAttrs(item.PictureAttrs));
        const TSavedState saved(painter);
        painter.setClipRect(box);
        painter.drawImage(QRectF(dest.translated(box.topLeft())), picture);
    };
    const auto drawText = [&](const QString& text, int flags) {
        // Captions and numbers paint their fill behind the text; a text item never fills.
        if (item.Fill && item.Kind != TKind::Text)
            painter.fillRect(item.Bounds, item.Color);
        if (text.isEmpty())
            return;
        painter.setFont(item.Font);
        painter.setPen(item.FontColor);
        painter.drawText(item.Bounds, flags, text);
    };

    switch (item.Kind) {
    case TKind::Shape:
        // A shape is a rectangle outlined one unit wide and filled only when Fill is set.
        painter.setPen(QPen(item.LineColor, 1));
        painter.setBrush(item.Fill ? QBrush(item.Color) : QBrush(Qt::NoBrush));
        painter.drawRect(item.Bounds);
        return;
    case TKind::FixedPicture:
        drawPicture(item.Picture);
        return;
    case TKind::Caption:
        drawText(item.Caption, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine);
        return;
    default:
        break;
    }
    const QVariant& stored = rows->Stored(item.Column); // as the file holds it
    switch (item.Kind) {
    case TKind::Text:
        // Texts wrap within their box; numbers and captions stay on one line, with numbers
        // right-aligned.
        drawText(rows->Text(item.Column), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);
        return;
    case TKind::Value:
        // Currency builds its text from the stored value and the column's symbol; other numbers
        // use the rows' own text.
        drawText(item.FieldType == int(TDesignFieldType::Currency)
                ? CurrencyText(stored, rows->CurrencySymbol(item.Column))
                : rows->Text(item.Column),
            Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine);
        return;
    case TKind::Picture:
        // A picture column is decoded again for every record; a null value draws nothing, and an
        // undecodable one raises out of DrawPage.
        if (const QVariant picture = rows->Value(item.Column); !picture.isNull())
            drawPicture(ReportPicture(picture.toByteArray()));
        return;
    case TKind::Rating:
        // A rating draws only when RatingIndex, given the number of rating images, returns an
        // index.
        if (const auto index = RatingIndex(stored, int(fRatings.size())))
            drawPicture(fRatings[*index]);
        return;
    default:
        return;
    }
}
