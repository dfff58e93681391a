/*
 * Draws a one-pixel dotted outline in fPenColor just inside its rect, and stays disabled so
 * ControlAt skips it.
 */
#include "TGroupRectangle.h"

#include <QPainter>

TGroupRectangle::TGroupRectangle(QWidget* parent)
    : TGraphicControl(parent)
{
    setEnabled(false);
}

void TGroupRectangle::SetPenColor(const QColor& color)
{
    if (fPenColor == color)
        return;
    fPenColor = color;
    update();
}

void TGroupRectangle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(QPen(fPenColor, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(0, 0, width() - 1, height() - 1);
}
