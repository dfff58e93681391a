#pragma once

#include <QWidget>

// A light control of a design surface: it never takes the mouse itself. The surface under it
// hit-tests and hands it clicks and moves, so a press on it can also start a rubber band.
// Design code moves and sizes it through SetBounds, which subclasses extend.
class TGraphicControl : public QWidget {
    Q_OBJECT

public:
    explicit TGraphicControl(QWidget* parent = nullptr);

    virtual void SetBounds(const QRect& bounds);
    void SetLeft(int left);
    void SetTop(int top);
    void SetWidth(int width);
    void SetHeight(int height);

    // Called by the design surface.
    virtual void Click();
    virtual void DblClick();
    virtual void MouseMove(QPoint pos);

signals:
    void Clicked();
    void DoubleClicked();
};
