/*
 * Draws the side line over the menu after Qt has painted it, on a strip that a style-sheet left
 * padding keeps free of items. The text is asked from SideLineText each time the menu is about to
 * show, and set only when it changed.
 */
#include "SideLineMenu.h"

#include "RotatedText.h"

#include <QPainter>

TSideLineMenu::TSideLineMenu(QWidget* parent)
    : QMenu(parent)
{
    connect(this, &QMenu::aboutToShow, this, [this] {
        if (SideLineText)
            SetSideLine(SideLineText(this));
    });
}

int TSideLineMenu::SideLineWidth() const
{
    // The line height plus 6: a 16-pixel font gives a 22-pixel strip.
    return fSideLine.isEmpty() ? 0 : fontMetrics().height() + 6;
}

void TSideLineMenu::SetSideLine(const QString& text)
{
    // An unchanged text leaves the style sheet alone, since setting it styles the menu again.
    if (text == fSideLine)
        return;
    fSideLine = text;
    // the items move right of the strip; the skin gives every other measure of the menu
    setStyleSheet(fSideLine.isEmpty() ? QString()
                                      : QStringLiteral("QMenu { padding-left: %1px; }").arg(SideLineWidth()));
}

void TSideLineMenu::paintEvent(QPaintEvent* event)
{
    QMenu::paintEvent(event);
    if (fSideLine.isEmpty())
        return;
    QPainter painter(this);
    const QRect strip(1, 1, SideLineWidth() - 2, height() - 2);
    painter.fillRect(strip, palette().color(QPalette::Highlight));
    painter.setPen(palette().color(QPalette::HighlightedText));
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    DrawRotatedText(painter, strip, fSideLine);
}
