/*
 * Draws a triangle marker in the palette's highlight colour and keeps it beside one button at a
 * time. Follow moves the watch from the previous button to the new one and places the marker. From
 * then on, the event filter places it again whenever that button moves or changes size.
 */
#include "Corner.h"

#include <QEvent>
#include <QPainter>
#include <QPolygon>

TCorner::TCorner(QWidget* panel) : QWidget(panel)
{
    setObjectName("Corner");
    setFixedSize(12, 16);
    // Clicks pass through the marker to the panel and buttons under it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TCorner::Follow(QWidget* button)
{
    if (fButton)
        fButton->removeEventFilter(this);
    fButton = button;
    button->installEventFilter(this);
    Place();
    show();
    raise();
}

// left := button width - marker width + 2, vertically centred on the button.
void TCorner::Place()
{
    // Example: a button at x 10 with width 100 and height 30 puts the 12 x 16 marker at x 100 and
    // 7 below the button's top. A deleted button leaves the marker where it was.
    if (fButton)
        move(fButton->x() + fButton->width() - width() + 2, fButton->y() + (fButton->height() - height()) / 2);
}

bool TCorner::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == fButton && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        Place();
    // Returning false lets the button still handle its own move and resize events.
    return false;
}

void TCorner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().color(QPalette::Highlight));
    painter.drawPolygon(QPolygon({ QPoint(width(), 0), QPoint(0, height() / 2), QPoint(width(), height()) }));
}
