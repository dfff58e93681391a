#pragma once

// Where the labels of a pie chart's slices fall when drawn outside the pie at the end of an
// arm (as Qt Charts lays them out), and which of them may be shown: no two shown labels
// overlap; a slice whose label would cover another's is named in the legend only.
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

struct TPieGeometry {
    QPointF Center;
    qreal Radius = 0;
    qreal ArmLength = 0; // from the rim to the label
};

// The rectangle of each slice's label; `values` are the slices' sizes in drawing order
// (clockwise from twelve o'clock), `labels` the sizes of their texts.
QList<QRectF> PieLabelRects(const QList<qreal>& values, const QList<QSizeF>& labels, const TPieGeometry& pie);

// Whether each slice shows its label: the largest slices first, a label only where it
// keeps clear of every label shown.
QList<bool> ShownPieLabels(const QList<qreal>& values, const QList<QSizeF>& labels, const TPieGeometry& pie);
