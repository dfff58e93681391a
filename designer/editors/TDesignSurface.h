#pragma once

#include <QPointer>
#include <QWidget>

class TGraphicControl;
class TGraphicControlMultiSel;

// A design panel: it holds the design controls and the grid, which never take the mouse, and
// hands each press, move and click to the topmost one under the pointer, as the platform does
// for windowless controls. Other children (sizer, overlay, tool panels) take the mouse
// themselves and count for no stacking order.
class TDesignSurface : public QWidget {
    Q_OBJECT

public:
    explicit TDesignSurface(QWidget* parent = nullptr);

    // The topmost shown and enabled light control under `p`; none over the bare surface.
    TGraphicControl* ControlAt(QPoint p) const;

    // The design controls, bottom to top; a control's place in it is its NORDER.
    QList<TGraphicControlMultiSel*> DesignControls() const;
    int ZOrderIndex(const TGraphicControlMultiSel* control) const;

signals:
    // A click on the bare surface, where no light control lies.
    void Clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QPointer<TGraphicControl> fPressed; // the control that takes the moves and the click
    bool fPressedBare = false;
};
