/*
 * A tool button whose icon is a swatch of its colour. A click opens a colour dialog, and
 * ColorChanged is emitted only when the user picks a valid colour that differs from the current
 * one.
 */
#include "TColorButton.h"

#include <QColorDialog>
#include <QPixmap>

TColorButton::TColorButton(QWidget* parent) : QToolButton(parent)
{
    setIconSize(QSize(40, 14));
    SetColor(fColor);
    connect(this, &QToolButton::clicked, this, [this] {
        const QColor chosen = QColorDialog::getColor(fColor, this);
        if (!chosen.isValid() || chosen == fColor)
            return;
        SetColor(chosen);
        emit ColorChanged();
    });
}

void TColorButton::SetColor(const QColor& color)
{
    fColor = color;
    QPixmap swatch(iconSize());
    swatch.fill(color);
    setIcon(QIcon(swatch));
}
