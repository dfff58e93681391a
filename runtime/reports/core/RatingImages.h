#pragma once

#include <QImage>
#include <QList>

// The six rating pictures, 100 x 19, showing 0 to 5 stars on a transparent ground.
const QList<QImage>& RatingImages();
