/*
 * Hit test of a drawn link: cross divided by the segment's length is the distance of `at` from the
 * line through a and b, and the box padded by 6 pixels limits the hit to the segment's span.
 */
#include "LinkGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

bool LinkSegmentHit(QPoint a, QPoint b, QPoint at)
{
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double cross = std::abs(dx * (at.y() - a.y()) - dy * (at.x() - a.x()));
    return cross <= 6.0 * std::sqrt(dx * dx + dy * dy) && at.x() >= std::min(a.x(), b.x()) - 6
        && at.x() <= std::max(a.x(), b.x()) + 6 && at.y() >= std::min(a.y(), b.y()) - 6
        && at.y() <= std::max(a.y(), b.y()) + 6;
}
