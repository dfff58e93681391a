// How a field control looks on the design surface, by type, on a form and in a report.
#include "CurrencyText.h"
#include "UControlField.h"
#include "UFieldImages.h"

#include <QDate>
#include <QLocale>
#include <QPainter>

namespace {

// The sample value shown in edit boxes, and in report lists and radio groups, when the caption is
// drawn as a label above.
const QString Sample = QStringLiteral("Abcde");

// Paints one TControlField for one paint event. It holds the painter, the control and its size,
// and the pen colour, box fill and line height that Paint sets before any helper draws.
class TFieldPainter {
public:
    TFieldPainter(QPainter& painter, TControlField& field)
        : p(painter)
        , f(field)
        , W(field.width())
        , H(field.height())
    {
    }

    void Paint();

private:
    // Draws one line at (x, y) in the current colour, one font line high. The rect runs 1000
    // pixels past the right edge, so text is never wrapped or elided, only clipped by the widget.
    void TextOut(int x, int y, const QString& text)
    {
        p.setPen(colour);
        p.drawText(QRect(x, y, std::max(W - x, 0) + 1000, line), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
            text);
    }
    // Right-aligns text 4 pixels from the right edge by starting it at W - 4 - its advance; for
    // example, W 100 and advance 30 start it at x 66.
    void TextRight(int y, const QString& text) { TextOut(W - 4 - p.fontMetrics().horizontalAdvance(text), y, text); }
    // A framed box with 3-pixel corners from `top` to the bottom. The half-pixel offset and
    // one-pixel shrink put the antialiased 1-pixel pen on whole pixels inside the widget, and
    // save/restore keep the hint and brush from reaching later drawing.
    void RoundBox(int top, const QColor& brush)
    {
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(colour, 1));
        p.setBrush(brush);
        p.drawRoundedRect(QRectF(0.5, top + 0.5, W - 1, H - top - 1), 3, 3);
        p.restore();
    }
    void Picture(TFieldPicture picture, int x, int y)
    {
        PaintFieldPicture(p, picture, QRect(x, y, FieldPictureSize, FieldPictureSize));
    }
    void PaintEditBox();
    void PaintRadioButton();
    void PaintFixedImage();

    QPainter& p;
    TControlField& f;
    const int W, H;
    QColor colour;
    QColor fill;
    int line = 0;
};

void TFieldPainter::Paint()
{
    // Colour and fill are set before the switch because every helper draws with them. A selected
    // control is red, and the red also wins over a report element's font colour below.
    colour = f.Selected() ? QColor(Qt::red) : f.palette().color(QPalette::WindowText);
    fill = f.palette().color(QPalette::Base);
    QFont font = f.font();
    if (f.ReportElement()) {
        // A report element uses Arial at FontSize - 3 points, at least 1, so size 12 paints at 9
        // points; the light frame, with an optional background fill, shows the element's bounds.
        font = QFont(QStringLiteral("Arial"));
        font.setPointSize(std::max(1, f.FontSize() - 3));
        font.setBold(f.FontStyle().testFlag(TFontStyle::Bold));
        font.setItalic(f.FontStyle().testFlag(TFontStyle::Italic));
        if (!f.Selected())
            colour = f.FontColor();
        p.setPen(QColor(240, 240, 240));
        p.setBrush(f.BgFill() ? QBrush(f.Color()) : QBrush(Qt::NoBrush));
        p.drawRect(0, 0, W - 1, H - 1);
    }
    p.setFont(font);
    // The helpers space the caption row and the value box by this font height, so it is taken only
    // after the font is set.
    line = p.fontMetrics().height();

    switch (f.FieldType()) {
    case TDesignFieldType::Text:
    case TDesignFieldType::Numeric:
    case TDesignFieldType::Currency:
    case TDesignFieldType::Password:
    case TDesignFieldType::List:
    case TDesignFieldType::Date:
    case TDesignFieldType::Memo:
        PaintEditBox();
        break;
    case TDesignFieldType::Image:
        RoundBox(0, fill);
        PaintFieldPicture(p, TFieldPicture::ImagePlaceholder, QRect(2, 2, W - 4, H - 4));
        break;
    case TDesignFieldType::FixedImage:
        PaintFixedImage();
        break;
    case TDesignFieldType::Checkbox:
        TextOut(21, 4, f.GetCaption());
        // A report shows the box ticked and a form shows it empty; the caption starts at x 21,
        // just past the 21-pixel picture.
        Picture(f.ReportElement() ? TFieldPicture::CheckedBox : TFieldPicture::UncheckedBox, 0, 0);
        break;
    case TDesignFieldType::RadioButton:
        PaintRadioButton();
        break;
    case TDesignFieldType::Rate:
        // A rating shows its frame only while selected.
        if (f.Selected())
            RoundBox(0, fill);
        PaintFieldPicture(p, TFieldPicture::RatingStars, QRect(0, 0, W, H));
        break;
    case TDesignFieldType::Shape:
        if (f.ReportElement()) {
            p.setPen(f.Selected() ? colour : f.LineColor());
            p.setBrush(f.BgFill() ? QBrush(f.Color()) : QBrush(Qt::NoBrush));
        } else {
            p.setPen(colour);
            p.setBrush(Qt::NoBrush);
        }
        p.drawRect(0, 0, W - 1, H - 1);
        break;
    case TDesignFieldType::Label:
        TextOut(0, 0, f.GetCaption());
        break;
    case TDesignFieldType::Button:
        PaintFieldPicture(p, TFieldPicture::ButtonFace, QRect(0, 0, W, H));
        p.setPen(colour);
        p.drawText(QRect(0, 0, W, H), Qt::AlignCenter | Qt::TextSingleLine, f.GetCaption());
        break;
    case TDesignFieldType::View:
        RoundBox(0, fill);
        PaintFieldTypeIcon(p, TDesignFieldType::View, QRect(5, 5, int(TIconSize::Big), int(TIconSize::Big)));
        break;
    // Nothing is drawn for these types.
    case TDesignFieldType::None:
    case TDesignFieldType::PageControl:
    case TDesignFieldType::EndMark:
        break;
    }
}

// Types 1 to 6 and Memo: the caption above a box that shows a sample of the value.
void TFieldPainter::PaintEditBox()
{
    const bool label = f.ShowLabel();
    const bool form = !f.ReportElement();
    const QString caption = f.GetCaption();
    if (label)
        TextOut(0, 0, caption);
    // The box starts 5 pixels under the caption row and the value text 4 pixels under it. With
    // ShowLabel off, the caption takes the place of the sample inside the box.
    RoundBox(line + 5, fill);
    const int y = line + 4;
    switch (f.FieldType()) {
    case TDesignFieldType::Text:
        TextOut(3, y, label ? Sample : caption);
        break;
    case TDesignFieldType::Numeric:
        TextRight(y, label ? QStringLiteral("1234") : caption);
        break;
    case TDesignFieldType::Currency:
        TextRight(y,
            label ? zdb::CurrencyText(10.5, zdb::FieldCurrencySymbol(f.CurrencyString(), f.UseSysCurrency()))
                  : caption);
        break;
    case TDesignFieldType::Password:
        TextOut(3, y, label ? QStringLiteral("*****") : caption);
        break;
    case TDesignFieldType::List:
        // A labelled list on a form shows only its drop-down arrow in the box; a report has no
        // arrow, so the sample is drawn there instead.
        if (!label)
            TextOut(3, y, caption);
        else if (!form)
            TextOut(3, y, Sample);
        if (form)
            Picture(TFieldPicture::ListArrow, W - FieldPictureSize - 2, line + 5 + (H - line - 5 - FieldPictureSize) / 2);
        break;
    case TDesignFieldType::Date:
        // The sample date is today's date in the user's locale short format.
        TextOut(3, y, label ? QLocale().toString(QDate::currentDate(), QLocale::ShortFormat) : caption);
        if (form)
            Picture(TFieldPicture::Calendar, W - FieldPictureSize - 2, line + 5 + (H - line - 5 - FieldPictureSize) / 2);
        break;
    case TDesignFieldType::Memo:
        TextOut(3, y, label ? QStringLiteral("Memo") : caption);
        break;
    default:
        break;
    }
}

void TFieldPainter::PaintRadioButton()
{
    const QString caption = f.GetCaption();
    // In a report a radio group is only text: the caption and then the sample with a label, or the
    // caption alone on the second row without one.
    if (f.ReportElement()) {
        if (f.ShowLabel()) {
            TextOut(0, 4, caption);
            TextOut(0, 4 + line, Sample);
        } else {
            TextOut(0, 4 + line, caption);
        }
        return;
    }
    // On a form the frame starts at half the caption height. The padded caption is painted over
    // the top edge on the fill colour, so the frame line breaks behind it.
    RoundBox(line / 2, fill);
    const QString title = QLatin1Char(' ') + caption + QLatin1Char(' ');
    p.fillRect(QRect(10, 0, p.fontMetrics().horizontalAdvance(title), line), fill);
    TextOut(10, 0, title);
    const QStringList items = f.Values();
    for (qsizetype i = 0; i < items.size(); ++i) {
        // Items are spread at steps of H / (count + 1), and each picture is raised by a third of
        // its size. With H 100 and 3 items, the tops are 25 - 7 = 18, 43 and 68; each item's text
        // is 5 lower and 6 pixels past the picture.
        const int top = H / static_cast<int>(items.size() + 1) * static_cast<int>(i + 1) - FieldPictureSize / 3;
        Picture(TFieldPicture::RadioButton, 4, top);
        TextOut(4 + FieldPictureSize + 6, top + 5, items[i]);
    }
}

void TFieldPainter::PaintFixedImage()
{
    // Without a picture, the placeholder fills the control.
    if (f.Picture().isNull()) {
        RoundBox(0, fill);
        PaintFieldPicture(p, TFieldPicture::FixedImagePlaceholder, QRect(2, 2, W - 4, H - 4));
        return;
    }
    if (f.Selected())
        RoundBox(0, fill);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // PictureDestRect gives the target rect from the picture size, the control size and the
    // placement attributes; the smooth transform hint applies when the image is scaled.
    p.drawImage(PictureDestRect(f.Picture().size(), QSize(W, H), f.PictureAttrs()), f.Picture());
}

} // namespace

// A fresh TFieldPainter reads the control's current state on each repaint and draws on the control
// itself.
void TControlField::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    TFieldPainter(painter, *this).Paint();
}
