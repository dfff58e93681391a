/*
 * Paints text turned upward. DrawRotatedText moves the painter's origin to where the baseline must
 * start, then rotates it. TRotatedTextButton uses it to paint a label's current text over a bare
 * tool-button frame, and sizes itself from that text with width and height swapped.
 */
#include "RotatedText.h"

#include <QLabel>
#include <QPainter>
#include <QStyleOptionToolButton>
#include <QStylePainter>

void DrawRotatedText(QPainter& painter, const QRect& area, const QString& text)
{
    const QFontMetrics metrics = painter.fontMetrics();
    const int width = metrics.horizontalAdvance(text);
    const int height = metrics.height();
    painter.save();
    // the text's baseline starts at the bottom of its place and goes up
    painter.translate(
        area.x() + (area.width() - height) / 2 + metrics.ascent(), area.y() + (area.height() + width) / 2);
    painter.rotate(-90);
    painter.drawText(0, 0, text);
    painter.restore();
}

TRotatedTextButton::TRotatedTextButton(const QLabel* header, QWidget* parent)
    : QToolButton(parent)
    , fHeader(header)
{
    setAutoRaise(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

QString TRotatedTextButton::ShownText() const
{
    return fHeader ? fHeader->text() : QString();
}

QSize TRotatedTextButton::sizeHint() const
{
    // The line height plus 8 gives the width and the text's length plus 16 gives the height, as
    // the text runs vertically.
    return QSize(fontMetrics().height() + 8, fontMetrics().horizontalAdvance(ShownText()) + 16);
}

QSize TRotatedTextButton::minimumSizeHint() const
{
    // The button may shrink to 16 pixels tall while keeping its width.
    return QSize(sizeHint().width(), 16);
}

void TRotatedTextButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    option.text.clear(); // the frame alone: the text goes upward
    option.icon = QIcon();
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    DrawRotatedText(painter, rect(), ShownText());
}
