/*
 * Paints a grid of dots or lines at given steps on a graphic control. With goEditSelect, a click
 * toggles a mark on the grid crossing nearest the mouse. With AlignClient, the grid keeps its
 * bounds equal to its parent's rect through an event filter, which is moved when the parent
 * changes. Most setters return early when nothing changes and repaint otherwise.
 */
#include "UGrid.h"

#include <QEvent>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

namespace {

// The smallest step accepted, so lines are never closer than 5 pixels.
constexpr int MinStep = 5;

// The first line index whose line lies within 3 pixels of `pos`; -1 when none.
int LineNear(int pos, int step, int extent)
{
    for (int i = 0; i * step < extent; ++i)
        if (std::abs(pos - i * step) < 4)
            return i;
    return -1;
}

// Raises each channel by 60, capped at 255, for the alternate lines of gdSheet.
QColor Lightened(const QColor& color)
{
    return QColor(std::min(color.red() + 60, 255), std::min(color.green() + 60, 255),
        std::min(color.blue() + 60, 255));
}

} // namespace

TGrid::TGrid(QWidget* parent)
    : TGraphicControl(parent)
{
    resize(80, 80);
}

void TGrid::SetColor(const QColor& color)
{
    if (fColor == color)
        return;
    fColor = color;
    update();
}

void TGrid::SetDisplay(TGridDisplay display)
{
    if (fDisplay == display)
        return;
    fDisplay = display;
    update();
}

void TGrid::SetStepX(int step)
{
    if (fStepX == step)
        return;
    fStepX = std::max(step, MinStep);
    update();
}

void TGrid::SetStepY(int step)
{
    if (fStepY == step)
        return;
    fStepY = std::max(step, MinStep);
    update();
}

void TGrid::SetOptions(TGridOptions options)
{
    if (fOptions == options)
        return;
    fOptions = options;
    update();
}

void TGrid::SetShown(bool shown)
{
    if (fShown == shown)
        return;
    fShown = shown;
    update();
}

void TGrid::SetAlignClient(bool alignClient)
{
    fAlignClient = alignClient;
    FollowParent();
}

void TGrid::FollowParent()
{
    // Only an aligned grid watches its parent. The filter moves from the old watched widget to the
    // new one, so the old parent's resizes no longer reach the grid.
    QWidget* parent = fAlignClient ? parentWidget() : nullptr;
    if (fWatched != parent) {
        if (fWatched)
            fWatched->removeEventFilter(this);
        fWatched = parent;
        if (parent)
            parent->installEventFilter(this);
    }
    if (parent)
        SetBounds(parent->rect());
}

bool TGrid::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange)
        FollowParent();
    return TGraphicControl::event(event);
}

bool TGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == fWatched && event->type() == QEvent::Resize)
        SetBounds(fWatched->rect());
    return TGraphicControl::eventFilter(watched, event);
}

// Counts the lines from 0 to width: width 80 at step 10 gives 9.
int TGrid::ColCount() const
{
    return width() / fStepX + 1;
}

int TGrid::RowCount() const
{
    return height() / fStepY + 1;
}

void TGrid::SetColCount(int count)
{
    if (count == ColCount())
        return;
    // The new width is (count - 1) * step + 10; for example, 9 columns at step 10 give width 90.
    SetWidth((count - 1) * fStepX + 10);
    update();
}

void TGrid::SetRowCount(int count)
{
    if (count == RowCount())
        return;
    SetHeight((count - 1) * fStepY + 10);
    update();
}

void TGrid::MouseMove(QPoint pos)
{
    // The hot crossing must be within 3 pixels of the mouse on both axes; the hand cursor shows
    // that a click there toggles a mark.
    if (fOptions.testFlag(TGridOption::goEditSelect)) {
        fHotCol = LineNear(pos.x(), fStepX, width());
        fHotRow = LineNear(pos.y(), fStepY, height());
        setCursor(fHotCol >= 0 && fHotRow >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
    emit MouseMoved(pos);
}

void TGrid::Click()
{
    if (fOptions.testFlag(TGridOption::goEditSelect) && fHotCol >= 0 && fHotRow >= 0) {
        // A crossing is stored as column + row * 256, so column 3, row 2 is 515. A click removes
        // an existing mark or adds a new one.
        const int mark = fHotCol + fHotRow * 256;
        if (!fMarks.removeOne(mark))
            fMarks << mark;
        update();
    }
    TGraphicControl::Click();
}

void TGrid::paintEvent(QPaintEvent*)
{
    if (!fShown)
        return;
    QPainter painter(this);
    const int w = width(), h = height();
    // Dots are 2 by 2 squares at 1 + k * step on each axis, so the first dot covers pixels 0 and
    // 1.
    if (fDisplay == TGridDisplay::gdDot) {
        for (int x = 1; x < w; x += fStepX)
            for (int y = 1; y < h; y += fStepY)
                painter.fillRect(x - 1, y - 1, 2, 2, fColor);
    } else {
        const QColor light = fDisplay == TGridDisplay::gdSheet ? Lightened(fColor) : fColor;
        int line = 0;
        for (int x = 0; x < w; x += fStepX, ++line) {
            // Odd lines use the lighter colour under gdSheet; under other displays both colours
            // are the same.
            painter.setPen(QPen(line % 2 ? light : fColor, 1));
            painter.drawLine(x, 0, x, h);
        }
        line = 0;
        for (int y = 0; y < h; y += fStepY, ++line) {
            painter.setPen(QPen(line % 2 ? light : fColor, 1));
            painter.drawLine(0, y, w, y);
        }
    }
    // Each mark is a 7 by 7 square centred on the crossing (1 + i * step, 1 + j * step), found by
    // the same i + j * 256 key.
    if (!fMarks.isEmpty())
        for (int i = 0; 1 + i * fStepX < w; ++i)
            for (int j = 0; 1 + j * fStepY < h; ++j)
                if (fMarks.contains(i + j * 256))
                    painter.fillRect(1 + i * fStepX - 3, 1 + j * fStepY - 3, 7, 7, fColor);
}
