/*
 * Checks the lens widget against the real window system and the real pointer. The first test puts
 * a frameless window with a red left half and a blue right half on screen, moves the system cursor
 * onto the border and grabs the lens to read its pixels. The second test moves and closes the lens
 * with synthetic mouse events and follows its Shown signal.
 */
#include "Magnifier.h"
#include "TestSupport.h"

#include <QCursor>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Move events carry NoButton as the triggering button while `buttons` keeps what is held, as Qt
// reports moves. The event is sent synchronously, so the lens position can be read straight
// afterwards.
void SendMouse(QWidget& widget, QEvent::Type type, QPoint global, Qt::MouseButtons buttons)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, widget.mapFromGlobal(global), global, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

} // namespace

// The lens shows the screen around the pointer, twice as large: with the pointer on the line
// between a red and a blue half, a quarter of the lens on either side of its centre is 22
// screen pixels away from the line.
TEST(Magnifier, ShowsTheScreenAroundThePointerEnlarged)
{
    QWidget screen(nullptr, Qt::FramelessWindowHint);
    screen.setGeometry(100, 100, 300, 300);
    QWidget red(&screen), blue(&screen);
    red.setStyleSheet("background: #ff0000");
    blue.setStyleSheet("background: #0000ff");
    red.setGeometry(0, 0, 150, 300);
    blue.setGeometry(150, 0, 150, 300);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    // The window starts at x 100, so global x 250 is local x 150, the first blue column next to
    // the last red one at 149.
    QCursor::setPos(250, 250);

    TMagnifier lens;
    lens.move(700, 100);
    lens.show();
    const int side = TMagnifier::Diameter / TMagnifier::Zoom;
    // The grab is taken only once the view has reached the copied side, Diameter / Zoom.
    ASSERT_TRUE(WaitUntil([&] { return lens.View().size() == QSize(side, side); }));
    const QImage shown = lens.grab().toImage();
    const int d = TMagnifier::Diameter;
    EXPECT_EQ(shown.pixelColor(d / 4, d / 2), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(d * 3 / 4, d / 2), QColor(Qt::blue));
    // At twice the size, 2 lens pixels either side of the centre is about one screen pixel, so the
    // lens centre must be the pointer itself.
    EXPECT_EQ(shown.pixelColor(d / 2 - 2, d / 2), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(d / 2 + 2, d / 2), QColor(Qt::blue));
}

TEST(Magnifier, IsDraggedByTheMouseAndClosedByADoubleClick)
{
    TMagnifier lens;
    lens.move(300, 200);
    QSignalSpy shown(&lens, &TMagnifier::Shown);
    lens.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&lens));
    const QPoint grip = lens.pos() + QPoint(90, 90);
    SendMouse(lens, QEvent::MouseButtonPress, grip, Qt::LeftButton);
    SendMouse(lens, QEvent::MouseMove, grip + QPoint(30, 20), Qt::LeftButton);
    SendMouse(lens, QEvent::MouseButtonRelease, grip + QPoint(30, 20), Qt::NoButton);
    // The grip moved by (30, 20) with the button held, and the lens moved by the same amount: 300
    // + 30 and 200 + 20.
    EXPECT_EQ(lens.pos(), QPoint(330, 220));
    SendMouse(lens, QEvent::MouseMove, grip + QPoint(80, 80), Qt::NoButton);
    EXPECT_EQ(lens.pos(), QPoint(330, 220)) << "no button, no drag";

    QTest::mouseDClick(&lens, Qt::LeftButton);
    EXPECT_FALSE(lens.isVisible());
    EXPECT_EQ(shown.count(), 2);
    // The second emission, from the double-click, carries false as its first argument.
    EXPECT_EQ(shown.at(1).at(0).toBool(), false);
}
