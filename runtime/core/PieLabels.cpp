#include "PieLabels.h"

#include <QtMath>
#include <algorithm>
#include <numeric>

namespace {

// Qt Charts draws the arm from this far outside the rim.
constexpr qreal kLabelGap = 5;
// Room kept between two shown labels.
constexpr qreal kLabelMargin = 2;

// A point `length` away at `angle` degrees, clockwise from twelve o'clock.
QPointF Offset(qreal angle, qreal length)
{
    return { qSin(qDegreesToRadians(angle)) * length, -qCos(qDegreesToRadians(angle)) * length };
}

} // namespace

QList<QRectF> PieLabelRects(const QList<qreal>& values, const QList<QSizeF>& labels, const TPieGeometry& pie)
{
    const qreal total = std::accumulate(values.begin(), values.end(), qreal(0));
    QList<QRectF> rects;
    qreal start = 0;
    for (qsizetype i = 0; i < values.size(); ++i) {
        const qreal span = total > 0 ? values[i] / total * 360 : 0;
        qreal angle = std::fmod(start + span / 2, 360);
        start += span;
        const QPointF armStart = pie.Center + Offset(angle, pie.Radius + kLabelGap);
        // an arm is never drawn straight down
        if (angle > 170 && angle < 180)
            angle = 170;
        else if (angle > 180 && angle < 190)
            angle = 190;
        const QPointF armEnd = armStart + Offset(angle, pie.ArmLength);
        const QSizeF size = labels.value(i);
        // on the right the text starts at the arm's end, on the left it ends there
        const QPointF bottomLeft = angle < 180 ? armEnd : armEnd - QPointF(size.width(), 0);
        rects.append(QRectF(bottomLeft - QPointF(0, size.height()), size));
    }
    return rects;
}

QList<bool> ShownPieLabels(const QList<qreal>& values, const QList<QSizeF>& labels, const TPieGeometry& pie)
{
    const QList<QRectF> rects = PieLabelRects(values, labels, pie);
    QList<qsizetype> order(values.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return values[a] > values[b]; });
    QList<bool> shown(values.size(), false);
    QList<QRectF> taken;
    for (qsizetype i : std::as_const(order)) {
        const QRectF room = rects[i].adjusted(-kLabelMargin, -kLabelMargin, kLabelMargin, kLabelMargin);
        if (std::none_of(taken.begin(), taken.end(), [&](const QRectF& r) { return r.intersects(room); })) {
            shown[i] = true;
            taken.append(rects[i]);
        }
    }
    return shown;
}
