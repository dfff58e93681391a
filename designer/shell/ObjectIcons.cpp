/*
 * Draws each object kind's icon with QPainter instead of loading images. Draw paints one kind at
 * one size in a 32-unit coordinate space, and ObjectKindIcons gathers 16, 32 and 48 px versions of
 * every kind into one QIcon per kind, in kind order.
 */
#include "ObjectIcons.h"

#include "DesignObjects.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

QPixmap Draw(int kind, int size)
{
    QPixmap pixmap(size, size);
    // A transparent fill lets the background show around the rounded and round shapes.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The shapes are written for 32 units. At 16 px everything is drawn at half scale, and at 48
    // px at 1.5 times.
    p.scale(size / 32.0, size / 32.0);
    // One colour per kind, indexed by the kind number. The pen uses a darker version of it.
    const QColor colours[] = {QColor(0x2f, 0x6f, 0xb5), QColor(0x2e, 0x8b, 0x57), QColor(0xb5, 0x6a, 0x1f),
                              QColor(0x8e, 0x3b, 0xa8)};
    const QColor ink = colours[kind];
    p.setPen(QPen(ink.darker(130), 1.5));
    switch (kind) {
    case otForm: // a window with two input lines
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(3, 4, 26, 24), 2, 2);
        // Inset by 0.75, half the 1.5 pen width, so the filled title band sits inside the
        // outline's stroke.
        p.fillRect(QRectF(3.75, 4.75, 24.5, 5), ink);
        p.setBrush(ink.lighter(170));
        p.drawRect(QRectF(12, 13, 13, 4));
        p.drawRect(QRectF(12, 20, 13, 4));
        p.drawLine(QPointF(6, 15), QPointF(10, 15));
        p.drawLine(QPointF(6, 22), QPointF(10, 22));
        break;
    case otView: // a grid
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3, 5, 26, 22));
        p.fillRect(QRectF(3.75, 5.75, 24.5, 5), ink);
        for (double y : {16.0, 21.5})
            p.drawLine(QPointF(3, y), QPointF(29, y));
        for (double x : {12.0, 20.5})
            p.drawLine(QPointF(x, 10.5), QPointF(x, 27));
        break;
    case otReport: { // a page with a folded corner and lines
        QPainterPath page;
        page.moveTo(7, 3);
        page.lineTo(21, 3);
        page.lineTo(26, 8);
        page.lineTo(26, 29);
        page.lineTo(7, 29);
        page.closeSubpath();
        p.setBrush(Qt::white);
        p.drawPath(page);
        p.setPen(QPen(ink, 2));
        for (double y : {11.0, 16.0, 21.0})
            p.drawLine(QPointF(10, y), QPointF(23, y));
        break;
    }
    default: // a pie
        p.setBrush(ink.lighter(160));
        p.drawEllipse(QRectF(4, 4, 24, 24));
        p.setBrush(ink);
        // Angles are in sixteenths of a degree. The slice starts at the top (90°) and sweeps 120°
        // clockwise, since the sweep is negative.
        p.drawPie(QRectF(4, 4, 24, 24), 90 * 16, -120 * 16);
        break;
    }
    return pixmap;
}

} // namespace

QList<QIcon> ObjectKindIcons()
{
    QList<QIcon> icons;
    for (int kind = 0; kind < DesignObjectTypeCount; ++kind) {
        QIcon icon;
        // Adding three sizes lets QIcon pick the closest pixmap for each place it is shown.
        for (int size : {16, 32, 48})
            icon.addPixmap(Draw(kind, size));
        icons.append(icon);
    }
    return icons;
}
