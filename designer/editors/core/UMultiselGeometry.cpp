/*
 * Computes the rectangles of a multiple selection: normalising a rubber band and testing corners
 * against it, the union bounds of a group, scaling the members when the group's rectangle changes,
 * and the alignment and spacing commands. Each function takes rectangles and returns new ones
 * without side effects. AlignGroup aligns to the group's own bounds from GroupBounds, or centres
 * the group in the container, while AlignSingle aligns to the container's edges. Right and bottom
 * are x + width and y + height throughout, one more than QRect's right() and bottom().
 */
#include "UMultiselGeometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

// Example: a band (10, 10, -4, 6) drawn leftward becomes (6, 10, 4, 6).
QRect NormalizeBand(const QRect& band)
{
    int left = band.x(), top = band.y(), width = band.width(), height = band.height();
    if (width < 0) {
        width = -width;
        left -= width;
    }
    if (height < 0) {
        height = -height;
        top -= height;
    }
    return QRect(left, top, width, height);
}

bool BandHolds(const QRect& band, QPoint corner)
{
    // With band (0, 0, 10, 10), corner (9, 5) is held and (10, 5) is not.
    return corner.x() >= band.x() && corner.x() < band.x() + band.width() && corner.y() >= band.y()
        && corner.y() < band.y() + band.height();
}

QRect GroupBounds(const QList<QRect>& controls)
{
    // An empty selection gives a null rectangle.
    if (controls.isEmpty())
        return QRect();
    // Starting from the first control keeps the bounds from including the origin.
    int left = controls.first().x(), top = controls.first().y();
    int right = left + controls.first().width(), bottom = top + controls.first().height();
    for (const QRect& c : controls) {
        left = std::min(left, c.x());
        top = std::min(top, c.y());
        // Example: (0, 0, 10, 10) and (20, 5, 5, 5) give (0, 0, 25, 10).
        right = std::max(right, c.x() + c.width());
        bottom = std::max(bottom, c.y() + c.height());
    }
    return QRect(left, top, right - left, bottom - top);
}

namespace {

int RoundHalfEven(double value)
{
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int>(std::nearbyint(value)); // the default rounding mode: to nearest even
}

// The spacing commands on one axis: `pos` and `size` read and write left and width, or top and
// height. The order is that of an exchange sort by position (not stable for equal positions).
template <typename Pos, typename Size, typename Set>
QList<QRect> Space(const QList<QRect>& selected, Pos pos, Size size, Set set)
{
    // Two or fewer controls are returned unchanged.
    if (selected.size() <= 2)
        return selected;
    QList<qsizetype> order;
    for (qsizetype i = 0; i < selected.size(); ++i)
        order << i;
    // The order holds indexes sorted by position; the input list keeps its order.
    for (qsizetype i = 0; i < order.size(); ++i)
        for (qsizetype j = i + 1; j < order.size(); ++j)
            if (pos(selected[order[j]]) < pos(selected[order[i]]))
                std::swap(order[i], order[j]);
    // The first and last positions stay put, and the controls are placed between them.
    int smallest = pos(selected[order.first()]), largestEnd = smallest, sizes = 0;
    for (const QRect& c : selected) {
        largestEnd = std::max(largestEnd, pos(c) + size(c));
        sizes += size(c);
    }
    // The free space is shared equally with integer truncation, so any remainder stays at the far
    // end. It is negative when the controls overlap. Example: lefts 0, 30 and 90 with widths 10,
    // 20 and 10: (100 - 0 - 40) / 2 gives a gap of 30 and lefts 0, 40 and 90.
    const int gap = (largestEnd - smallest - sizes) / static_cast<int>(selected.size() - 1);
    QList<QRect> result = selected;
    int next = smallest;
    // Positions are assigned in sorted order but written back at each control's own index; sizes
    // never change.
    for (const qsizetype i : order) {
        set(result[i], next);
        next += size(result[i]) + gap;
    }
    return result;
}

} // namespace

QList<QRect> ScaleGroup(const QRect& remembered, const QRect& current, const QList<QRect>& controls)
{
    // A zero remembered width or height would make the scale factor a division by zero.
    if (remembered.width() == 0 || remembered.height() == 0)
        return controls;
    const double sx = double(current.width()) / remembered.width();
    const double sy = double(current.height()) / remembered.height();
    QList<QRect> result;
    for (const QRect& c : controls)
        result << QRect(RoundHalfEven(current.x() + sx * (c.x() - remembered.x())),
            RoundHalfEven(current.y() + sy * (c.y() - remembered.y())), RoundHalfEven(sx * c.width()),
            RoundHalfEven(sy * c.height()));
    return result;
}

QList<QRect> AlignGroup(TAlignCommand command, const QList<QRect>& selected, QSize container)
{
    const auto left = [](const QRect& r) { return r.x(); };
    const auto top = [](const QRect& r) { return r.y(); };
    const auto width = [](const QRect& r) { return r.width(); };
    const auto height = [](const QRect& r) { return r.height(); };
    const auto setLeft = [](QRect& r, int v) { r.moveLeft(v); };
    const auto setTop = [](QRect& r, int v) { r.moveTop(v); };
    // Spacing returns before the group bounds are computed.
    if (command == TAlignCommand::SpaceHorizontally)
        return Space(selected, left, width, setLeft);
    if (command == TAlignCommand::SpaceVertically)
        return Space(selected, top, height, setTop);

    const QRect group = GroupBounds(selected);
    const int minLeft = group.x(), minTop = group.y();
    const int maxRight = group.x() + group.width(), maxBottom = group.y() + group.height();
    QList<QRect> result = selected;
    for (QRect& r : result) {
        switch (command) {
        case TAlignCommand::AlignLeft:
            r.moveLeft(minLeft);
            break;
        case TAlignCommand::AlignRight:
            r.moveLeft(maxRight - r.width());
            break;
        case TAlignCommand::AlignTop:
            r.moveTop(minTop);
            break;
        case TAlignCommand::AlignBottom:
            r.moveTop(maxBottom - r.height());
            break;
        case TAlignCommand::CenterHorizontally:
            // Every control moves by the same amount, so the group as a whole is centred. In a
            // 200-wide container, a group with left 10 and width 60 moves by (200 - 60) / 2 - 10 =
            // 60.
            r.moveLeft(r.x() + (container.width() + minLeft - maxRight) / 2 - minLeft);
            break;
        case TAlignCommand::CenterVertically:
            r.moveTop(r.y() + (container.height() + minTop - maxBottom) / 2 - minTop);
            break;
        case TAlignCommand::AlignMiddles:
            // Each control's middle goes to the group's vertical middle, with both halves
            // truncated.
            r.moveTop(minTop + (maxBottom - minTop) / 2 - r.height() / 2);
            break;
        // Spacing has already returned above; these cases only complete the switch.
        case TAlignCommand::SpaceHorizontally:
        case TAlignCommand::SpaceVertically:
            break;
        }
    }
    return result;
}

std::optional<QRect> AlignSingle(TAlignCommand command, const QRect& framed, QSize container)
{
    // A single control is aligned to the container's edges, not to a group.
    QRect r = framed;
    switch (command) {
    case TAlignCommand::AlignLeft:
        r.moveLeft(0);
        return r;
    case TAlignCommand::AlignRight:
        r.moveLeft(container.width() - r.width());
        return r;
    case TAlignCommand::AlignTop:
        r.moveTop(0);
        return r;
    case TAlignCommand::AlignBottom:
        r.moveTop(container.height() - r.height());
        return r;
    case TAlignCommand::CenterHorizontally:
        r.moveLeft((container.width() - r.width()) / 2);
        return r;
    case TAlignCommand::CenterVertically:
        r.moveTop((container.height() - r.height()) / 2);
        return r;
    // Middles and spacing need several controls, so a single control has nothing to change.
    case TAlignCommand::AlignMiddles:
    case TAlignCommand::SpaceHorizontally:
    case TAlignCommand::SpaceVertically:
        return std::nullopt;
    }
    // Reached only for a value outside the listed enumerators.
    return std::nullopt;
}
