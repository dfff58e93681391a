/*
 * Base light control: it is mouse-transparent and never takes focus, gets input only through the
 * surface's Click, DblClick and MouseMove calls, and turns the first two into signals. SetLeft,
 * SetTop, SetWidth and SetHeight all go through the virtual SetBounds, so an override sees every
 * change of position or size.
 */
#include "TGraphicControl.h"

TGraphicControl::TGraphicControl(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void TGraphicControl::SetBounds(const QRect& bounds)
{
    setGeometry(bounds);
}

void TGraphicControl::SetLeft(int left)
{
    SetBounds(QRect(left, y(), width(), height()));
}

void TGraphicControl::SetTop(int top)
{
    SetBounds(QRect(x(), top, width(), height()));
}

void TGraphicControl::SetWidth(int width)
{
    SetBounds(QRect(x(), y(), width, height()));
}

void TGraphicControl::SetHeight(int height)
{
    SetBounds(QRect(x(), y(), width(), height));
}

void TGraphicControl::Click()
{
    emit Clicked();
}

void TGraphicControl::DblClick()
{
    emit DoubleClicked();
}

void TGraphicControl::MouseMove(QPoint)
{
}
