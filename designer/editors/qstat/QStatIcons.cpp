/*
 * Draws the statistics editor's icons at run time instead of loading them. Drawn gives each
 * drawing a transparent 24-pixel antialiased pixmap. Bars draws count sorting, Letters draws value
 * sorting, and a pie drawing marks grouping fields apart from candidates.
 */
#include "QStatIcons.h"

#include <QPainter>
#include <QPixmap>
#include <functional>

namespace {

constexpr int kSize = 24;

QIcon Drawn(const std::function<void(QPainter&)>& draw)
{
    QPixmap picture(kSize, kSize);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    // The painter is ended before the pixmap is wrapped in an icon.
    p.end();
    return QIcon(picture);
}

// Three bars of growing or shrinking height.
void Bars(QPainter& p, bool largestFirst)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2f, 0x6f, 0xb5));
    for (int i = 0; i < 3; ++i) {
        // Heights are 6, 12 and 18, or 18, 12 and 6 when the largest comes first. Bars are 5 wide
        // at x 3, 10 and 17, all ending at y 22.
        const int h = 6 + 6 * (largestFirst ? 2 - i : i);
        p.drawRect(3 + i * 7, kSize - 2 - h, 5, h);
    }
}

// Two letters over an arrow from the first to the second.
void Letters(QPainter& p, const QString& from, const QString& to)
{
    QFont font = p.font();
    font.setPixelSize(10);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(0x30, 0x30, 0x30));
    p.drawText(QRect(0, 0, kSize / 2, 13), Qt::AlignCenter, from);
    p.drawText(QRect(kSize / 2, 0, kSize / 2, 13), Qt::AlignCenter, to);
    p.setPen(QPen(QColor(0xb5, 0x6a, 0x1f), 2));
    p.drawLine(4, 18, kSize - 4, 18);
    p.drawLine(kSize - 8, 14, kSize - 4, 18);
    p.drawLine(kSize - 8, 22, kSize - 4, 18);
}

} // namespace

QIcon SortModeIcon(int command)
{
    switch (command) {
    case 0: return Drawn([](QPainter& p) { Bars(p, true); });
    case 1: return Drawn([](QPainter& p) { Bars(p, false); });
    case 2: return Drawn([](QPainter& p) { Letters(p, "A", "Z"); });
    // Command 3, and any other number, draws Z to A.
    default: return Drawn([](QPainter& p) { Letters(p, "Z", "A"); });
    }
}

QIcon StatFieldIcon(bool grouping)
{
    return Drawn([grouping](QPainter& p) {
        const QRectF pie(3, 3, kSize - 6, kSize - 6);
        p.setPen(QPen(QColor(0x50, 0x50, 0x50), 1.5));
        p.setBrush(grouping ? QColor(0xe8, 0xb0, 0x40) : QColor(Qt::white));
        p.drawEllipse(pie);
        if (grouping) {
            p.setBrush(QColor(0x2f, 0x6f, 0xb5));
            // Qt angles are in sixteenths of a degree. The slice starts at the top and spans a
            // third of the circle.
            p.drawPie(pie, 90 * 16, 120 * 16);
        }
    });
}
