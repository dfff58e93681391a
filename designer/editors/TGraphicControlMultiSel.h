#pragma once

#include "TGraphicControl.h"

// A design control that the multiple selection can select; subclasses draw the selected look.
class TGraphicControlMultiSel : public TGraphicControl {
    Q_OBJECT

public:
    explicit TGraphicControlMultiSel(QWidget* parent = nullptr);

    bool Selected() const { return fSelected; }
    void SetSelected(bool selected);

private:
    bool fSelected = false;
};

// The design controls among the children of `parent`, bottom to top.
QList<TGraphicControlMultiSel*> DesignControlsOf(const QWidget* parent);

// Moves the control one place up or down among the design controls of its parent; the
// other children keep their places. Nothing happens without a parent or a neighbour: false.
bool StepZOrder(TGraphicControlMultiSel* control, bool forward);
