/*
 * Keeps the selected flag of multi-selectable design controls and repaints only when the flag
 * changes. It also gives the helpers that list a parent's design controls in stacking order and
 * move one of them a single place among its design siblings, leaving other children where they
 * are.
 */
#include "TGraphicControlMultiSel.h"

TGraphicControlMultiSel::TGraphicControlMultiSel(QWidget* parent)
    : TGraphicControl(parent)
{
}

void TGraphicControlMultiSel::SetSelected(bool selected)
{
    if (fSelected == selected)
        return;
    fSelected = selected;
    update();
}

QList<TGraphicControlMultiSel*> DesignControlsOf(const QWidget* parent)
{
    QList<TGraphicControlMultiSel*> controls;
    if (parent)
        for (QObject* child : parent->children())
            if (auto* control = qobject_cast<TGraphicControlMultiSel*>(child))
                controls << control;
    return controls;
}

bool StepZOrder(TGraphicControlMultiSel* control, bool forward)
{
    if (!control || !control->parentWidget())
        return false;
    const QList<TGraphicControlMultiSel*> controls = DesignControlsOf(control->parentWidget());
    const qsizetype at = controls.indexOf(control);
    if (forward) {
        if (at + 1 >= controls.size())
            return false;
        // Right above the next design control: under whatever widget followed it.
        const QObjectList& all = control->parentWidget()->children();
        // Stacking under the first widget after the upper neighbour puts the control just above
        // that neighbour. If nothing follows the neighbour, raise() puts the control on top, which
        // is the same place.
        const qsizetype neighbour = all.indexOf(controls[at + 1]);
        for (qsizetype i = neighbour + 1; i < all.size(); ++i)
            if (auto* widget = qobject_cast<QWidget*>(all[i])) {
                control->stackUnder(widget);
                return true;
            }
        control->raise();
        return true;
    }
    if (at <= 0)
        return false;
    // Going back means stacking under the previous design control; any non-design widget between
    // them stays where it is.
    control->stackUnder(controls[at - 1]);
    return true;
}
