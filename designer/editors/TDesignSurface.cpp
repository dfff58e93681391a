/*
 * Routes the mouse on a design panel to its light controls, which take no mouse input themselves.
 * A left press records the topmost shown and enabled control under the pointer in fPressed, or
 * marks the press as bare. While the left button is held, moves go to that control even outside
 * it; otherwise they go to whatever lies under the pointer, and the surface cursor copies that
 * control's cursor. The release clicks the pressed control only if the pointer is still over it,
 * or emits Clicked for a bare press released inside the surface. Because fPressed is a QPointer, a
 * control deleted during the press is simply dropped.
 */
#include "TDesignSurface.h"

#include "TGraphicControlMultiSel.h"

#include <QMouseEvent>

TDesignSurface::TDesignSurface(QWidget* parent)
    : QWidget(parent)
{
    // Mouse tracking lets moves without a button reach mouseMoveEvent, so the cursor follows the
    // control under the pointer.
    setMouseTracking(true);
    setAutoFillBackground(true);
}

TGraphicControl* TDesignSurface::ControlAt(QPoint p) const
{
    const QObjectList& all = children();
    // Later children stack higher, so walking children() from the end finds the topmost hit first.
    for (qsizetype i = all.size() - 1; i >= 0; --i) {
        auto* control = qobject_cast<TGraphicControl*>(all[i]);
        if (control && !control->isHidden() && control->isEnabled() && control->geometry().contains(p))
            return control;
    }
    return nullptr;
}

QList<TGraphicControlMultiSel*> TDesignSurface::DesignControls() const
{
    return DesignControlsOf(this);
}

int TDesignSurface::ZOrderIndex(const TGraphicControlMultiSel* control) const
{
    return static_cast<int>(DesignControls().indexOf(const_cast<TGraphicControlMultiSel*>(control)));
}

void TDesignSurface::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        fPressed = ControlAt(event->position().toPoint());
        fPressedBare = !fPressed;
    }
    QWidget::mousePressEvent(event);
}

void TDesignSurface::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    // The target is the pressed control during a left drag, or the control under the pointer
    // otherwise.
    TGraphicControl* target = event->buttons() & Qt::LeftButton ? fPressed.data() : ControlAt(p);
    if (target) {
        target->MouseMove(p - target->pos());
        setCursor(target->cursor());
    } else {
        unsetCursor();
    }
    QWidget::mouseMoveEvent(event);
}

void TDesignSurface::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const QPoint p = event->position().toPoint();
    // The press state is reset before the click is delivered, so a Click that changes the surface
    // finds no press pending.
    QPointer<TGraphicControl> pressed = std::exchange(fPressed, nullptr);
    const bool bare = std::exchange(fPressedBare, false);
    QWidget::mouseReleaseEvent(event);
    // A release outside the pressed control gives no click, and it gives no surface click either,
    // because bare is false whenever a control was pressed.
    if (pressed && pressed->geometry().contains(p))
        pressed->Click();
    else if (bare && rect().contains(p))
        emit Clicked();
}

void TDesignSurface::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The press of a double click gives no click.
    if (event->button() == Qt::LeftButton) {
        fPressed = nullptr;
        fPressedBare = false;
        if (TGraphicControl* target = ControlAt(event->position().toPoint()))
            target->DblClick();
    }
}
