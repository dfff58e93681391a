#pragma once

// The pictures that field controls and field lists show: the placeholders drawn inside the
// controls, and one icon per field type in two sizes. Drawn, so any box gets a sharp picture.
#include "UFieldTypes.h"

#include <QPixmap>

class QPainter;

enum class TFieldPicture {
    Calendar = 0,
    ListArrow = 1,
    ImagePlaceholder = 2,
    FixedImagePlaceholder = 3,
    UncheckedBox = 4,
    RadioButton = 5,
    RatingStars = 6,
    CheckedBox = 7,
    ButtonFace = 8,
};

inline constexpr int FieldPictureSize = 21;

enum class TIconSize { Small = 24, Big = 32 };

void PaintFieldPicture(QPainter& painter, TFieldPicture picture, const QRect& box);
QPixmap FieldPicture(TFieldPicture picture); // 21 x 21

void PaintFieldTypeIcon(QPainter& painter, TDesignFieldType type, const QRect& box);
QPixmap FieldTypeIcon(TDesignFieldType type, TIconSize size);
