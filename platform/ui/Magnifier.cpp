/*
 * A small, round, always-on-top tool window that shows an enlarged square of the screen around the
 * pointer, grabbed again on a timer while shown. A show not sent by the window system remembers
 * the active window, grabs at once, starts the timer and emits Shown(true). The matching hide
 * stops the timer, ends any drag and emits Shown(false). The left button drags it, and a left
 * double click closes it.
 */
#include "Magnifier.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace {

// From the screen's edges at the default position: clear of the ribbon, which holds the
// command, and of the status bar.
constexpr int kMargin = 16;
constexpr int kBottomMargin = 48;
constexpr int kRing = 3;

} // namespace

TMagnifier::TMagnifier(QWidget* parent)
    : QWidget(parent,
          Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
    , fTimer(new QTimer(this))
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(Diameter, Diameter);
    // The elliptic mask cuts the window itself to a circle, so the corners neither show nor take
    // clicks.
    setMask(QRegion(rect(), QRegion::Ellipse));
    setCursor(Qt::SizeAllCursor);
    fTimer->setInterval(IntervalMs);
    connect(fTimer, &QTimer::timeout, this, &TMagnifier::Grab);
}

QScreen* TMagnifier::Screen() const
{
    if (parentWidget() && parentWidget()->screen())
        return parentWidget()->screen();
    if (QScreen* screen = QGuiApplication::screenAt(QCursor::pos()))
        return screen;
    return QGuiApplication::primaryScreen();
}

QPoint TMagnifier::DefaultPosition() const
{
    const QRect area = Screen()->availableGeometry();
    // QRect's right and bottom are inclusive, hence the +1; for example, an area 1920 wide at x 0
    // with width W gives x = 1920 - 16 - W.
    return QPoint(area.right() + 1 - kMargin - width(), area.bottom() + 1 - kBottomMargin - height());
}

void TMagnifier::ShowAtDefaultPosition()
{
    move(DefaultPosition());
    show();
}

void TMagnifier::Grab()
{
    const QPoint pointer = QCursor::pos();
    QScreen* screen = QGuiApplication::screenAt(pointer);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // The grabbed square is Diameter/Zoom wide and is drawn over the whole window, which enlarges
    // it Zoom times; for example, Diameter 160 and Zoom 4 grab 40 pixels, starting 20 left of and
    // above the pointer.
    const int side = Diameter / Zoom;
    // grabWindow(0, ...) takes coordinates relative to the screen, so the screen's top-left is
    // subtracted from the global pointer position.
    const QPoint corner = pointer - screen->geometry().topLeft() - QPoint(side / 2, side / 2);
    fView = screen->grabWindow(0, corner.x(), corner.y(), side, side);
    update();
}

// A platform that activates every window it shows (the offscreen one does) gets the
// activation given back.
bool TMagnifier::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && fActiveBefore)
        fActiveBefore->activateWindow();
    return QWidget::event(event);
}

void TMagnifier::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), palette().window());
    if (!fView.isNull())
        painter.drawPixmap(rect(), fView); // enlarged without smoothing: pixels stay sharp
    painter.setPen(QPen(palette().color(QPalette::Dark), kRing));
    painter.setBrush(Qt::NoBrush);
    // The ellipse is inset by half the pen width so that the whole ring falls inside the mask.
    painter.drawEllipse(QRectF(rect()).adjusted(kRing / 2.0, kRing / 2.0, -kRing / 2.0, -kRing / 2.0));
}

void TMagnifier::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    fDragging = true;
    // Keeping the offset from the window's corner to the pointer leaves the grabbed spot under the
    // pointer while dragging.
    fDragOffset = event->globalPosition().toPoint() - pos();
}

void TMagnifier::mouseMoveEvent(QMouseEvent* event)
{
    if (fDragging && (event->buttons() & Qt::LeftButton))
        move(event->globalPosition().toPoint() - fDragOffset);
}

void TMagnifier::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        fDragging = false;
    QWidget::mouseReleaseEvent(event);
}

void TMagnifier::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        close();
}

void TMagnifier::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Shows sent by the window system, such as on restoring a minimized window, restart nothing.
    if (event->spontaneous())
        return;
    // The previous window is kept only when it is another window, for event() to give the
    // activation back to.
    if (QApplication::activeWindow() != this)
        fActiveBefore = QApplication::activeWindow();
    Grab();
    fTimer->start();
    emit Shown(true);
}

void TMagnifier::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (event->spontaneous())
        return;
    fTimer->stop();
    fDragging = false;
    emit Shown(false);
}
