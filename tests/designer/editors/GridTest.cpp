/*
 * Tests the grid widget by rendering it to an image and sampling pixels. It covers how the step
 * sets column and row counts and size, and how the line, sheet and dot modes draw. It also checks
 * that a hidden grid still takes clicks, and how grid points get marked when edit-select is on.
 * Each test builds its own widgets; those that use the mouse place the grid on a shown surface so
 * events reach it.
 */
#include "TDesignSurface.h"
#include "UGrid.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A move without a button, sent straight to the widget.
void Hover(QWidget* widget, QPoint p)
{
    // sendEvent delivers the move synchronously, so whatever the handler updates is already in
    // place when the next line reads it.
    QMouseEvent move(QEvent::MouseMove, p, widget->mapToGlobal(p), Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(widget, &move);
}

QImage Render(TGrid& grid)
{
    // The image is filled white and only DrawChildren is passed, which leaves out the window
    // background, so any pixel the grid does not paint reads as white.
    QImage image(grid.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    grid.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

} // namespace

TEST(Grid, StepsAndCounts)
{
    TGrid grid;
    EXPECT_EQ(grid.size(), QSize(80, 80));
    // A step below 5 is raised to 5: asking for 3 gives 5.
    grid.SetStepX(3);
    EXPECT_EQ(grid.StepX(), 5);
    grid.SetStepX(10);
    // Counts round a partial cell up: 498 wide at step 10 is 49.8 and is reported as 50 columns,
    // and 398 high gives 40 rows.
    grid.resize(498, 398);
    EXPECT_EQ(grid.ColCount(), 50);
    EXPECT_EQ(grid.RowCount(), 40);
    // Setting a count resizes the widget to count times step: 11 columns at 10 pixels give 110,
    // and 3 rows give 30.
    grid.SetColCount(11);
    EXPECT_EQ(grid.width(), 110);
    grid.SetRowCount(3);
    EXPECT_EQ(grid.height(), 30);
}

TEST(Grid, LinesDotsAndSheet)
{
    TGrid grid;
    grid.resize(50, 50);
    // Lines fall on every multiple of 10 in both directions, so (5,5) lies inside a cell and stays
    // white.
    grid.SetColor(QColor(100, 0, 0));
    QImage lines = Render(grid);
    EXPECT_EQ(lines.pixelColor(0, 0), QColor(100, 0, 0));
    EXPECT_EQ(lines.pixelColor(10, 5), QColor(100, 0, 0));
    EXPECT_EQ(lines.pixelColor(5, 20), QColor(100, 0, 0));
    EXPECT_EQ(lines.pixelColor(5, 5), QColor(Qt::white));

    // In sheet mode the lines at 0 and 20 keep the colour, while the line at 10 is lighter, with
    // each channel raised by 60: 100,0,0 becomes 160,60,60.
    grid.SetDisplay(TGridDisplay::gdSheet);
    QImage sheet = Render(grid);
    EXPECT_EQ(sheet.pixelColor(0, 5), QColor(100, 0, 0));
    EXPECT_EQ(sheet.pixelColor(10, 5), QColor(160, 60, 60));
    EXPECT_EQ(sheet.pixelColor(20, 5), QColor(100, 0, 0));
    EXPECT_EQ(sheet.pixelColor(5, 10), QColor(160, 60, 60));
    EXPECT_EQ(sheet.pixelColor(5, 5), QColor(Qt::white));

    // Dots are 2 by 2 squares at each crossing: (10,10) and (11,11) are coloured, (12,11) and
    // (10,5) are not, and (41,0) belongs to the dot at (40,0).
    grid.SetDisplay(TGridDisplay::gdDot);
    QImage dots = Render(grid);
    for (const QPoint p : { QPoint(0, 0), QPoint(1, 1), QPoint(10, 10), QPoint(11, 11), QPoint(41, 0) })
        EXPECT_EQ(dots.pixelColor(p), QColor(100, 0, 0)) << p.x() << "," << p.y();
    for (const QPoint p : { QPoint(2, 2), QPoint(5, 5), QPoint(12, 11), QPoint(10, 5) })
        EXPECT_EQ(dots.pixelColor(p), QColor(Qt::white)) << p.x() << "," << p.y();
}

TEST(Grid, WhiteSheetLightensToWhite)
{
    TGrid grid;
    grid.resize(30, 30);
    // White channels raised by 60 stay at 255, so the lighter lines are white as well; the black
    // fill shows that sheet mode leaves cell insides unpainted.
    grid.SetColor(Qt::white);
    grid.SetDisplay(TGridDisplay::gdSheet);
    QImage image(grid.size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    grid.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(image.pixelColor(0, 5), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(10, 5), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::black));
}

TEST(Grid, NotShownPaintsNothingButTakesClicks)
{
    QWidget form;
    auto* surface = new TDesignSurface(&form);
    surface->resize(200, 100);
    auto* grid = new TGrid(surface);
    // Client alignment gives the grid the surface's rect and keeps the two matched when the
    // surface is resized after it is shown.
    grid->SetAlignClient(true);
    EXPECT_EQ(grid->geometry(), surface->rect());
    form.show();
    surface->resize(300, 150);
    EXPECT_EQ(grid->size(), QSize(300, 150));
    // Hidden, the grid paints nothing, yet it still covers the surface, so the click at (55,42)
    // reaches the grid and the surface's own Clicked stays silent.
    grid->SetShown(false);

    const QImage image = Render(*grid);
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::white));

    QSignalSpy gridClicks(grid, &TGrid::Clicked);
    QSignalSpy bareClicks(surface, &TDesignSurface::Clicked);
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(55, 42));
    EXPECT_EQ(gridClicks.count(), 1);
    EXPECT_EQ(bareClicks.count(), 0);
}

TEST(Grid, MarkedPoints)
{
    QWidget form;
    auto* surface = new TDesignSurface(&form);
    surface->resize(100, 100);
    auto* grid = new TGrid(surface);
    grid->SetAlignClient(true);
    form.show();

    // Without goEditSelect a click marks nothing.
    Hover(surface, QPoint(21, 31));
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(21, 31));
    EXPECT_TRUE(grid->Marks().isEmpty());

    grid->SetOptions(TGridOption::goEditSelect);
    Hover(surface, QPoint(21, 31));
    // (21,31) is 1 pixel from the crossing (20,30), so column 2 and row 3 become hot and the
    // pointing-hand cursor shows.
    EXPECT_EQ(grid->HotCol(), 2);
    EXPECT_EQ(grid->HotRow(), 3);
    EXPECT_EQ(surface->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(21, 31));
    // A mark is stored as column plus row times 256: 2 + 3 * 256 = 770.
    EXPECT_EQ(grid->Marks(), QList<int> { 2 + 3 * 256 });
    const QImage image = Render(*grid);
    // The mark is drawn in black reaching 3 pixels either side of the pointer position, but not 4.
    EXPECT_EQ(image.pixelColor(21 - 3, 31 - 3), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(21 + 3, 31 + 3), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(21 + 4, 31 + 4), QColor(Qt::white));

    // Clicking the same hot point again removes its mark.
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(21, 31));
    EXPECT_TRUE(grid->Marks().isEmpty());

    Hover(surface, QPoint(25, 31)); // 5 from the nearest line
    // At that distance no point is hot: HotCol reads -1 and the arrow cursor is back.
    EXPECT_EQ(grid->HotCol(), -1);
    EXPECT_EQ(surface->cursor().shape(), Qt::ArrowCursor);
}
