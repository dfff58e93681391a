#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QScreen;
class QTimer;

// A screen magnifier in lens style: a small round frameless window, always on top, that never
// takes the focus and shows the screen around the mouse pointer enlarged twice, grabbed again
// on a timer while it shows. The mouse drags it; a double click closes it.
class TMagnifier : public QWidget {
    Q_OBJECT
public:
    static constexpr int Zoom = 2;
    static constexpr int Diameter = 180;
    static constexpr int IntervalMs = 40;

    explicit TMagnifier(QWidget* parent = nullptr);

    // Shows it at the bottom right corner of the screen of its parent (else of the pointer).
    void ShowAtDefaultPosition();
    QPoint DefaultPosition() const;
    // The screen area last grabbed, before the enlargement (none before the first grab).
    QPixmap View() const { return fView; }

signals:
    void Shown(bool shown); // on every show and hide but those of the window system

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void Grab();
    QScreen* Screen() const;

    QTimer* fTimer;
    QPointer<QWidget> fActiveBefore; // the window that keeps the focus
    QPixmap fView;
    QPoint fDragOffset;
    bool fDragging = false;
};
