/*
 * Draws with QPainter, not from bitmaps, the small pictures that field controls show and an icon
 * for each field type. PaintFieldPicture fits one TFieldPicture to any box, and FieldPicture
 * renders it into a transparent 21-pixel pixmap. PaintFieldTypeIcon draws a 32 by 32 design, a
 * rounded tile coloured by kind with a glyph on it, and scales that design into the box;
 * FieldTypeIcon renders it into a pixmap of the chosen size. Private helpers for stars,
 * landscapes, boxes and centring serve both paths. Both public paint functions save and restore
 * the painter, so callers keep their pen, brush and transform.
 */
#include "UFieldImages.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

// The shared palette of the pictures and glyphs.
const QColor Ink(60, 60, 70);
const QColor Paper(255, 255, 255);
const QColor Sky(120, 170, 220);
const QColor Hill(80, 150, 90);
const QColor Sun(240, 200, 60);
const QColor Star(245, 185, 40);

// A five-pointed star as ten points that alternate between the full radius and 0.45 of it. It
// starts straight up at -90 degrees and steps 36 degrees; the first point opens the path and the
// others join it.
QPainterPath StarPath(QPointF centre, double radius)
{
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        const double angle = -M_PI / 2 + i * M_PI / 5;
        const double r = i % 2 ? radius * 0.45 : radius;
        const QPointF p(centre.x() + r * std::cos(angle), centre.y() + r * std::sin(angle));
        i ? path.lineTo(p) : path.moveTo(p);
    }
    path.closeSubpath();
    return path;
}

void PaintLandscape(QPainter& painter, const QRectF& r, const QColor& frame)
{
    painter.setPen(QPen(frame, 1));
    painter.setBrush(Sky);
    painter.drawRect(r);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Sun);
    const double d = std::min(r.width(), r.height()) / 4;
    painter.drawEllipse(QRectF(r.right() - 1.6 * d, r.top() + 0.5 * d, d, d));
    painter.setBrush(Hill);
    QPainterPath hills;
    hills.moveTo(r.left(), r.bottom());
    hills.lineTo(r.left() + r.width() * 0.35, r.top() + r.height() * 0.45);
    hills.lineTo(r.left() + r.width() * 0.6, r.top() + r.height() * 0.75);
    hills.lineTo(r.left() + r.width() * 0.75, r.top() + r.height() * 0.6);
    hills.lineTo(r.right(), r.bottom());
    hills.closeSubpath();
    painter.drawPath(hills);
}

// A white box with an Ink frame. When checked it gets a blue round-capped tick whose width grows
// with the box, at least 1.5: a 16-pixel box gives 16 / 7, about 2.29.
void PaintBox(QPainter& painter, const QRectF& r, bool checked)
{
    painter.setPen(QPen(Ink, 1));
    painter.setBrush(Paper);
    painter.drawRect(r);
    if (!checked)
        return;
    painter.setPen(QPen(QColor(30, 110, 200), std::max(1.5, r.width() / 7), Qt::SolidLine, Qt::RoundCap));
    QPainterPath tick;
    tick.moveTo(r.left() + r.width() * 0.2, r.top() + r.height() * 0.55);
    tick.lineTo(r.left() + r.width() * 0.42, r.top() + r.height() * 0.78);
    tick.lineTo(r.left() + r.width() * 0.82, r.top() + r.height() * 0.25);
    painter.drawPath(tick);
}

// A square of the given side centred in box. It is computed in floating point, so odd leftovers
// land on half pixels.
QRectF Centred(const QRect& box, double side)
{
    return QRectF(box.x() + (box.width() - side) / 2, box.y() + (box.height() - side) / 2, side, side);
}

// The field-type icons, drawn in a 32 x 32 space.
void PaintGlyph(QPainter& painter, TDesignFieldType type)
{
    // Glyphs draw in the 32-unit space; PaintFieldTypeIcon scales the painter first, so these
    // sizes and pen widths scale with the icon.
    const QPen ink(Ink, 2);
    QFont font = painter.font();
    font.setPixelSize(13);
    font.setBold(true);
    painter.setFont(font);
    // Text glyphs are centred in the 28-unit square inside the tile's border.
    const auto text = [&](const QString& s) {
        painter.setPen(Ink);
        painter.drawText(QRectF(2, 2, 28, 28), Qt::AlignCenter, s);
    };
    painter.setBrush(Qt::NoBrush);
    switch (type) {
    case TDesignFieldType::None:
    case TDesignFieldType::EndMark:
        break;
    case TDesignFieldType::Text:
        text(QStringLiteral("Ab"));
        break;
    case TDesignFieldType::Numeric:
        text(QStringLiteral("12"));
        break;
    case TDesignFieldType::Currency:
        text(QStringLiteral("\u20AC"));
        break;
    case TDesignFieldType::Password:
        text(QStringLiteral("***"));
        break;
    case TDesignFieldType::List:
        painter.setPen(ink);
        painter.drawRect(QRectF(5, 10, 22, 12));
        painter.setPen(Qt::NoPen);
        painter.setBrush(Ink);
        painter.drawPolygon(QPolygonF({ QPointF(18, 14), QPointF(24, 14), QPointF(21, 18) }));
        break;
    case TDesignFieldType::Date:
        PaintFieldPicture(painter, TFieldPicture::Calendar, QRect(5, 5, 22, 22));
        break;
    case TDesignFieldType::Image:
        PaintLandscape(painter, QRectF(5, 7, 22, 18), Ink);
        break;
    case TDesignFieldType::FixedImage:
        painter.setPen(QPen(QColor(150, 110, 60), 3));
        painter.drawRect(QRectF(5, 7, 22, 18));
        PaintLandscape(painter, QRectF(7, 9, 18, 14), QColor(150, 110, 60));
        break;
    case TDesignFieldType::Checkbox:
        PaintBox(painter, QRectF(8, 8, 16, 16), true);
        break;
    case TDesignFieldType::RadioButton:
        painter.setPen(ink);
        painter.setBrush(Paper);
        painter.drawEllipse(QRectF(8, 8, 16, 16));
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(30, 110, 200));
        painter.drawEllipse(QRectF(12.5, 12.5, 7, 7));
        break;
    case TDesignFieldType::Rate:
        painter.setPen(QPen(Ink, 1));
        painter.setBrush(Star);
        painter.drawPath(StarPath(QPointF(16, 17), 11));
        break;
    case TDesignFieldType::PageControl:
        painter.setPen(ink);
        painter.drawRect(QRectF(5, 11, 22, 15));
        painter.drawRect(QRectF(5, 6, 9, 5));
        painter.drawRect(QRectF(14, 6, 9, 5));
        break;
    case TDesignFieldType::Shape:
        painter.setPen(ink);
        painter.drawRect(QRectF(6, 8, 20, 16));
        break;
    case TDesignFieldType::Label:
        // The Label glyph enlarges the bold font set above before drawing.
        font.setPixelSize(18);
        painter.setFont(font);
        text(QStringLiteral("A"));
        break;
    case TDesignFieldType::Memo:
        painter.setPen(ink);
        for (int y = 9; y <= 23; y += 5)
            painter.drawLine(QPointF(7, y), QPointF(y == 23 ? 18 : 25, y));
        break;
    case TDesignFieldType::Button:
        PaintFieldPicture(painter, TFieldPicture::ButtonFace, QRect(4, 9, 24, 14));
        break;
    case TDesignFieldType::View:
        painter.setPen(QPen(Ink, 1.5));
        painter.drawRect(QRectF(5, 7, 22, 18));
        painter.drawLine(QPointF(5, 13), QPointF(27, 13));
        painter.drawLine(QPointF(5, 19), QPointF(27, 19));
        painter.drawLine(QPointF(13, 7), QPointF(13, 25));
        break;
    }
}

// Grey for None and EndMark, blue for the types that IsDataFieldType accepts, and green for the
// rest.
QColor TileColor(TDesignFieldType type)
{
    if (type == TDesignFieldType::None || type == TDesignFieldType::EndMark)
        return QColor(235, 235, 235);
    return IsDataFieldType(type) ? QColor(214, 230, 248) : QColor(226, 240, 216);
}

} // namespace

// Each picture is fitted to `side`, the shorter side of box, or to box itself; save/restore undo
// the antialias hint, pen and brush.
void PaintFieldPicture(QPainter& painter, TFieldPicture picture, const QRect& box)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(box.width(), box.height());
    switch (picture) {
    case TFieldPicture::Calendar: {
        // A square 2 smaller than side, with a red header a quarter of its height and a 3 by 2
        // block of day marks sized from a quarter of its width.
        const QRectF r = Centred(box, side - 2);
        painter.setPen(QPen(Ink, 1));
        painter.setBrush(Paper);
        painter.drawRect(r);
        painter.setBrush(QColor(200, 60, 60));
        painter.drawRect(QRectF(r.x(), r.y(), r.width(), r.height() / 4));
        painter.setPen(Qt::NoPen);
        painter.setBrush(Ink);
        const double cell = r.width() / 4;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 2; ++j)
                painter.drawRect(QRectF(r.x() + cell * (0.6 + i * 1.1), r.y() + r.height() * (0.4 + j * 0.28),
                    cell * 0.6, cell * 0.5));
        break;
    }
    case TFieldPicture::ListArrow: {
        // A light grey button with a down-pointing triangle over the middle half of its width.
        const QRectF r = Centred(box, side - 2);
        painter.setPen(QPen(Ink, 1));
        painter.setBrush(QColor(230, 230, 230));
        painter.drawRect(r);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Ink);
        painter.drawPolygon(QPolygonF({ QPointF(r.x() + r.width() * 0.25, r.y() + r.height() * 0.38),
            QPointF(r.x() + r.width() * 0.75, r.y() + r.height() * 0.38),
            QPointF(r.x() + r.width() * 0.5, r.y() + r.height() * 0.68) }));
        break;
    }
    case TFieldPicture::ImagePlaceholder:
        PaintLandscape(painter, QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), Ink);
        break;
    case TFieldPicture::FixedImagePlaceholder: {
        // The inset of 1.5 keeps the 3-wide frame pen inside box; the landscape sits 2 more inside
        // it.
        const QRectF r = QRectF(box).adjusted(1.5, 1.5, -1.5, -1.5);
        painter.setPen(QPen(QColor(150, 110, 60), 3));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(r);
        PaintLandscape(painter, r.adjusted(2, 2, -2, -2), QColor(150, 110, 60));
        break;
    }
    case TFieldPicture::UncheckedBox:
    case TFieldPicture::CheckedBox:
        // The check box is 62% of side, rounded to whole pixels and shifted half a pixel so its
        // 1-pixel frame is crisp; for 21 that is round(13.02) = 13.
        PaintBox(painter, Centred(box, std::round(side * 0.62)).translated(0.5, 0.5),
            picture == TFieldPicture::CheckedBox);
        break;
    case TFieldPicture::RadioButton: {
        painter.setPen(QPen(Ink, 1));
        painter.setBrush(Paper);
        painter.drawEllipse(Centred(box, side * 0.62));
        break;
    }
    case TFieldPicture::RatingStars: {
        // Five stars across the width, the first three filled as a sample rating. Each radius is
        // 48% of the smaller of the step and the box height, and each centre sits a tenth of a
        // radius low; a 100 by 20 box gives step 20 and radius 9.6.
        const double step = box.width() / 5.0;
        const double radius = std::min(step, double(box.height())) * 0.48;
        painter.setPen(QPen(QColor(170, 120, 20), 1));
        for (int i = 0; i < 5; ++i) {
            painter.setBrush(i < 3 ? Star : Paper);
            painter.drawPath(
                StarPath(QPointF(box.x() + step * (i + 0.5), box.y() + box.height() / 2.0 + radius * 0.1), radius));
        }
        break;
    }
    case TFieldPicture::ButtonFace: {
        // A vertical gradient from near white to grey, in a frame with corner radius 3.
        const QRectF r = QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5);
        QLinearGradient face(r.topLeft(), r.bottomLeft());
        face.setColorAt(0, QColor(250, 250, 250));
        face.setColorAt(1, QColor(205, 205, 210));
        painter.setPen(QPen(QColor(140, 140, 150), 1));
        painter.setBrush(face);
        painter.drawRoundedRect(r, 3, 3);
        break;
    }
    }
    painter.restore();
}

QPixmap FieldPicture(TFieldPicture picture)
{
    // The pixmap is filled transparent before painting, so pixels outside the picture stay
    // see-through.
    QPixmap pixmap(FieldPictureSize, FieldPictureSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    PaintFieldPicture(painter, picture, pixmap.rect());
    return pixmap;
}

void PaintFieldTypeIcon(QPainter& painter, TDesignFieldType type, const QRect& box)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.topLeft());
    // Scales the 32-unit design to the box, for example by 24 / 32 = 0.75 for a small icon. The
    // tile is inset 1.5 so its 1-pixel pen falls on pixel centres.
    painter.scale(box.width() / 32.0, box.height() / 32.0);
    painter.setPen(QPen(QColor(170, 180, 195), 1));
    painter.setBrush(TileColor(type));
    painter.drawRoundedRect(QRectF(1.5, 1.5, 29, 29), 5, 5);
    PaintGlyph(painter, type);
    painter.restore();
}

QPixmap FieldTypeIcon(TDesignFieldType type, TIconSize size)
{
    // The enum values are the pixel sides, so the cast gives 24 or 32.
    const int side = static_cast<int>(size);
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    PaintFieldTypeIcon(painter, type, pixmap.rect());
    return pixmap;
}
