/*
 * Draws the six rating pictures once and caches them, indexed by the number of filled stars. Each
 * picture holds five stars in a row, gold up to that number and grey after it.
 */
#include "RatingImages.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

QPainterPath Star(QPointF centre, double radius)
{
    QPainterPath path;
    // Ten points alternate between the outer radius and 0.45 of it, 36 degrees apart, starting
    // straight up at -90 degrees.
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 ? radius * 0.45 : radius;
        const double angle = -M_PI / 2 + i * M_PI / 5;
        const QPointF p(centre.x() + r * std::cos(angle), centre.y() + r * std::sin(angle));
        i ? path.lineTo(p) : path.moveTo(p);
    }
    path.closeSubpath();
    return path;
}

QImage RatingImage(int stars)
{
    QImage picture(100, 19, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 5; ++i) {
        painter.setPen(QColor(160, 120, 0));
        painter.setBrush(i < stars ? QColor(255, 200, 0) : QColor(235, 235, 235));
        // Centres at x 10, 30, ..., 90 and y 10 with radius 8.5 keep each star inside its 20-pixel
        // cell and within the 19-pixel height (1.5 to 18.5).
        painter.drawPath(Star(QPointF(10 + i * 20, 10), 8.5));
    }
    return picture;
}

} // namespace

const QList<QImage>& RatingImages()
{
    static const QList<QImage> pictures = [] {
        QList<QImage> list;
        for (int stars = 0; stars <= 5; ++stars)
            list << RatingImage(stars);
        return list;
    }();
    return pictures;
}
