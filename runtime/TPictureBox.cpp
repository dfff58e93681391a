/*
 * A widget that paints one pixmap, smoothly scaled into the rectangle PictureDestRect works out
 * from the picture's size, the widget's size and the placement flags. Clicks and double-clicks
 * reach the owner through optional callbacks.
 */
#include "TPictureBox.h"

#include <QMouseEvent>
#include <QPainter>

TPictureBox::TPictureBox(const QPixmap& picture, TPictureAttrs attrs, QWidget* parent)
    : QWidget(parent)
    , fPicture(picture)
    , fAttrs(attrs)
{
}

void TPictureBox::SetPicture(const QPixmap& picture)
{
    fPicture = picture;
    // Requests a repaint, since the picture is only drawn in paintEvent.
    update();
}

void TPictureBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(PictureDestRect(fPicture.size(), size(), fAttrs), fPicture);
}

void TPictureBox::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    // A release counts as a click only inside the widget, so pressing and then dragging off before
    // releasing does not fire OnClick.
    if (OnClick && rect().contains(event->position().toPoint()))
        OnClick();
}

void TPictureBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    QWidget::mouseDoubleClickEvent(event);
    // Unlike the click, a double-click is not checked against the widget's rectangle.
    if (OnDblClick)
        OnDblClick();
}
