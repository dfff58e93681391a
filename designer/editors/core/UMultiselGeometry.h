#pragma once

// The arithmetic of the multiple selection: the rubber band, the group's bounds, its scaling
// and the alignment and spacing commands. Rectangles are (left, top, width, height); the
// selected controls come in the container's child order.
#include <QList>
#include <QRect>
#include <QSize>
#include <optional>

enum class TAlignCommand {
    AlignLeft,
    AlignRight,
    AlignTop,
    AlignBottom,
    CenterHorizontally,
    CenterVertically,
    AlignMiddles,
    SpaceHorizontally,
    SpaceVertically,
};

// A band drawn in any direction (negative width or height) made to grow right and down.
QRect NormalizeBand(const QRect& band);
// The corner lies in the band: left and top inclusive, right and bottom exclusive.
bool BandHolds(const QRect& normalizedBand, QPoint corner);

// Smallest left and top to largest right and bottom.
QRect GroupBounds(const QList<QRect>& controls);

// The controls moved and sized as the group went from `remembered` to `current`, rounding
// halves to even. Unchanged when the remembered width or height is 0.
QList<QRect> ScaleGroup(const QRect& remembered, const QRect& current, const QList<QRect>& controls);

// The new bounds of the selected controls, in the same order. Spacing needs more than two.
QList<QRect> AlignGroup(TAlignCommand command, const QList<QRect>& selected, QSize container);

// The new bounds of the one framed control; none for the commands that leave it alone.
std::optional<QRect> AlignSingle(TAlignCommand command, const QRect& framed, QSize container);
