#pragma once

#include <QPoint>

// A drawn link is hit within 6 pixels of its middle segment from `a` to `b` (bounds included).
bool LinkSegmentHit(QPoint a, QPoint b, QPoint at);
