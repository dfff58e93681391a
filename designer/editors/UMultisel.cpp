/*
 * Keeps the multiple selection of one editor window in step with the mouse, the keyboard and the
 * object sizer. An event filter on the whole application turns left-button drags on the container
 * into a rubber band, drawn with the group rectangle, and turns keys of the keyboard target into
 * KeyDown and KeyUp. UpdateGroup ties it together: from the selected flags of the container's
 * design controls it frames a lone control with the sizer, or wraps several in the group rectangle
 * and frames that, and ScaleGroup carries the group's new geometry back to the controls. The group
 * rectangle sits hidden on the form and moves onto the container while shown. Most methods do
 * nothing until SetContainer has given a container.
 */
#include "UMultisel.h"

#include "TGraphicControlMultiSel.h"
#include "TGroupRectangle.h"
#include "UObjSizer.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

const QString KeyboardTarget = QStringLiteral("ZAC");

bool IsArrow(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

// Returns the geometries in the same order as the controls, so a geometry helper's result can be
// written back index by index with SetBoundsOf.
QList<QRect> BoundsOf(const QList<TGraphicControlMultiSel*>& controls)
{
    QList<QRect> bounds;
    for (const TGraphicControlMultiSel* c : controls)
        bounds << c->geometry();
    return bounds;
}

// Needs at least as many rectangles as controls; the i-th rectangle goes to the i-th control.
void SetBoundsOf(const QList<TGraphicControlMultiSel*>& controls, const QList<QRect>& bounds)
{
    for (qsizetype i = 0; i < controls.size(); ++i)
        controls[i]->SetBounds(bounds[i]);
}

} // namespace

TMultisel::TMultisel(QWidget* form, TObjectSizer* sizer)
    : QObject(form)
    , fForm(form)
    , fSizer(sizer)
{
    // Creates the hidden group rectangle at once, so GroupRectangle has something to return before
    // the first selection. Filtering on qApp lets this object see the events of every widget,
    // including widgets created later.
    Group();
    qApp->installEventFilter(this);
}

void TMultisel::SetContainer(QWidget* container)
{
    fContainer = container;
}

TGroupRectangle* TMultisel::Group()
{
    if (!fGroup) {
        // Created on the form rather than the container, because the container can change or be
        // unset.
        fGroup = new TGroupRectangle(fForm);
        fGroup->hide();
    }
    return fGroup;
}

bool TMultisel::GroupShown() const
{
    return fGroup && !fGroup->isHidden();
}

void TMultisel::ShowGroup(const QRect& bounds)
{
    TGroupRectangle* group = Group();
    // Reparented only when needed; while shown, the group uses the container's coordinates, the
    // same as the controls it wraps.
    if (group->parentWidget() != fContainer)
        group->setParent(fContainer);
    group->SetPenColor(fSizer ? fSizer->Color() : QColor(Qt::black));
    group->SetBounds(bounds);
    group->show();
    // Raised so it lies over the design controls it surrounds.
    group->raise();
}

void TMultisel::HideGroup()
{
    if (!fGroup)
        return;
    fGroup->hide();
    // Returned to the form when hidden, so Qt does not delete the group rectangle along with a
    // container that goes away.
    if (fGroup->parentWidget() != fForm)
        fGroup->setParent(fForm);
}

bool TMultisel::IsGroupAttached() const
{
    // True only when the sizer frames the group rectangle itself rather than a single control.
    return fSizer && fGroup && fSizer->Attached() && fSizer->ChildControl() == fGroup;
}

QList<TGraphicControlMultiSel*> TMultisel::Selectable() const
{
    return DesignControlsOf(fContainer);
}

QList<TGraphicControlMultiSel*> TMultisel::SelectedControls() const
{
    QList<TGraphicControlMultiSel*> selected;
    for (TGraphicControlMultiSel* c : Selectable())
        if (c->Selected())
            selected << c;
    return selected;
}

TGraphicControlMultiSel* TMultisel::FramedSelectable() const
{
    if (!fSizer || !fContainer)
        return nullptr;
    // The sizer's control counts only if it is a design control lying directly on the current
    // container.
    auto* framed = qobject_cast<TGraphicControlMultiSel*>(fSizer->ChildControl());
    return framed && framed->parentWidget() == fContainer ? framed : nullptr;
}

bool TMultisel::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
        // Only events received by the container itself; presses on controls or on the sizer go to
        // those widgets.
        if (!fContainer || watched != fContainer)
            break;
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint p = mouse->position().toPoint();
        if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
            StartBand(p);
        } else if (event->type() == QEvent::MouseMove && fDrawingBand) {
            // Width and height follow the pointer and go negative when it moves left of or above
            // the start: pressing at (50, 40) and moving to (30, 70) gives width -20 and height
            // 30, and NormalizeBand gets that raw rectangle.
            fBandWidth = p.x() - fBandLeft;
            fBandHeight = p.y() - fBandTop;
            Group()->SetBounds(NormalizeBand(QRect(fBandLeft, fBandTop, fBandWidth, fBandHeight)));
        } else if (event->type() == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton
            && fDrawingBand) {
            fDrawingBand = false;
            // The band is hidden before selecting, because UpdateGroup may show the same rectangle
            // again as the group.
            HideGroup();
            SelectInRubberBand();
        }
        break;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* widget = qobject_cast<QWidget*>(watched);
        // Only keys sent to the keyboard target inside this form; another editor window has its
        // own TMultisel.
        if (!widget || widget->objectName() != KeyboardTarget || !fForm || !fForm->isAncestorOf(widget))
            break;
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        int key = keyEvent->key();
        if (event->type() == QEvent::KeyPress)
            KeyDown(key, keyEvent->modifiers());
        else if (!keyEvent->isAutoRepeat()) // a held key repeats its press only
            KeyUp(key, keyEvent->modifiers());
        // KeyDown sets key to 0 once an arrow moved or sized the frame; returning true then keeps
        // the key from reaching the target.
        if (key == 0)
            return true;
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void TMultisel::StartBand(QPoint p)
{
    fBandLeft = p.x();
    fBandTop = p.y();
    fBandWidth = 1;
    fBandHeight = 1;
    ShowGroup(QRect(fBandLeft, fBandTop, 1, 1));
    fDrawingBand = true;
    // fDrawingBand lasts until the release; fBanding outlasts it and is cleared by EndRubberBand
    // or by a band that catches nothing.
    fBanding = true;
}

void TMultisel::SelectInRubberBand()
{
    const QRect band = NormalizeBand(QRect(fBandLeft, fBandTop, fBandWidth, fBandHeight));
    int count = 0;
    // A control is caught when its top-left corner lies in the band; controls already selected
    // stay selected, so a band adds to the selection.
    for (TGraphicControlMultiSel* c : Selectable())
        if (BandHolds(band, c->pos())) {
            c->SetSelected(true);
            ++count;
        }
    if (count > 0)
        UpdateGroup(); // banding stays on, so the click that ends the band keeps the selection
    else
        fBanding = false;
}

// Rebuilds what the selection shows from the controls' selected flags. With none, the group is
// hidden. With one, the sizer frames it and its flag is cleared, so a lone control shows as the
// sizer frame, not as a selection. With more, the group rectangle is set around all of them,
// remembered in fGroupBounds as the base for ScaleGroup, and framed by the sizer.
void TMultisel::UpdateGroup()
{
    if (!fContainer)
        return;
    const QList<TGraphicControlMultiSel*> selected = SelectedControls();
    if (selected.isEmpty()) {
        HideGroup();
    } else if (selected.size() == 1) {
        if (fSizer && fSizer->ChildControl() != selected.first()) // framing it again would count as a drag
            fSizer->Attach(selected.first());
        selected.first()->SetSelected(false);
    } else {
        fGroupBounds = GroupBounds(BoundsOf(selected));
        ShowGroup(fGroupBounds);
        if (fSizer)
            fSizer->Attach(fGroup);
    }
}

void TMultisel::ClearSelection()
{
    if (!fContainer)
        return;
    // The sizer is detached only when it frames the group; a single framed control keeps its
    // frame.
    if (GroupShown()) {
        if (IsGroupAttached())
            fSizer->Detach();
        HideGroup();
    }
    for (TGraphicControlMultiSel* c : Selectable())
        c->SetSelected(false);
}

// Scales the selected controls by how the group rectangle's geometry differs from the remembered
// bounds, then makes the current geometry the new base, so repeated calls scale step by step and
// never twice from the same base. A remembered width or height of zero gives no scale to work
// from, so nothing happens.
void TMultisel::ScaleGroup()
{
    if (!fContainer || !fGroup || fGroupBounds.width() == 0 || fGroupBounds.height() == 0)
        return;
    const QRect current = fGroup->geometry();
    const QList<TGraphicControlMultiSel*> selected = SelectedControls();
    SetBoundsOf(selected, ::ScaleGroup(fGroupBounds, current, BoundsOf(selected)));
    fGroupBounds = current;
}

void TMultisel::SelectAll()
{
    for (TGraphicControlMultiSel* c : Selectable())
        c->SetSelected(true);
    // Going through UpdateGroup means a single control on the container ends up framed, several
    // end up grouped.
    UpdateGroup();
}

void TMultisel::Align(TAlignCommand command)
{
    if (!fContainer)
        return;
    const QSize container = fContainer->size();
    if (GroupShown()) {
        const QList<TGraphicControlMultiSel*> selected = SelectedControls();
        const bool spacing
            = command == TAlignCommand::SpaceHorizontally || command == TAlignCommand::SpaceVertically;
        // Spacing needs at least three controls; with two or fewer the command does nothing.
        if (spacing && selected.size() <= 2)
            return;
        SetBoundsOf(selected, AlignGroup(command, BoundsOf(selected), container));
        // The group rectangle is recomputed around the moved controls.
        UpdateGroup();
        return;
    }
    TGraphicControlMultiSel* framed = FramedSelectable();
    if (!framed)
        return;
    const std::optional<QRect> bounds = AlignSingle(command, framed->geometry(), container);
    // When AlignSingle gives no rectangle, the control is left where it is.
    if (!bounds)
        return;
    framed->SetBounds(*bounds);
    // Attaching again fits the frame to the control's new bounds.
    fSizer->Attach(framed);
    if (command == TAlignCommand::CenterHorizontally)
        UpdateGroup();
}

void TMultisel::KeyDown(int& key, Qt::KeyboardModifiers shift)
{
    if (!fContainer || !fForm)
        return;
    // Keys count only while the form's focus sits on the keyboard target.
    const QWidget* active = fForm->focusWidget();
    if (!active || active->objectName() != KeyboardTarget)
        return;
    // Shift or Ctrl, held or just pressed, switches to multi-select mode; the framed control is
    // marked selected so it joins the selection grouped when the key is released.
    if (shift & (Qt::ShiftModifier | Qt::ControlModifier) || key == Qt::Key_Shift || key == Qt::Key_Control) {
        fMultiSelect = true;
        if (TGraphicControlMultiSel* framed = FramedSelectable())
            framed->SetSelected(true);
    }
    if (!fSizer || !fSizer->Attached())
        return;
    // Any other key clears fNudged, so KeyUp refits the sizer only after an arrow.
    if (!IsArrow(key)) {
        fNudged = false;
        return;
    }
    // Steps are the magnetic steps when the sizer is magnetic, one pixel otherwise: with a step of
    // 10, Right moves a frame at x = 40 to 50, and Shift+Right widens it by 10 instead.
    const int stepX = fSizer->Magnetic() ? fSizer->MagneticStepX() : 1;
    const int stepY = fSizer->Magnetic() ? fSizer->MagneticStepY() : 1;
    // The sizer carries the framed control along; its minimum size holds here too.
    if (fMultiSelect) {
        switch (key) {
        case Qt::Key_Left:
            fSizer->SetWidth(fSizer->width() - stepX);
            break;
        case Qt::Key_Up:
            fSizer->SetHeight(fSizer->height() - stepY);
            break;
        case Qt::Key_Right:
            fSizer->SetWidth(fSizer->width() + stepX);
            break;
        case Qt::Key_Down:
            fSizer->SetHeight(fSizer->height() + stepY);
            break;
        }
    } else {
        switch (key) {
        case Qt::Key_Left:
            fSizer->SetLeft(fSizer->x() - stepX);
            break;
        case Qt::Key_Up:
            fSizer->SetTop(fSizer->y() - stepY);
            break;
        case Qt::Key_Right:
            fSizer->SetLeft(fSizer->x() + stepX);
            break;
        case Qt::Key_Down:
            fSizer->SetTop(fSizer->y() + stepY);
            break;
        }
    }
    fNudged = true;
    key = 0;
}

// Any key release that is not an auto-repeat ends multi-select mode and regroups the selection;
// after an arrow nudge it also attaches the sizer to its control again, so the frame is fitted
// anew to the control's bounds.
void TMultisel::KeyUp(int&, Qt::KeyboardModifiers)
{
    if (fMultiSelect) {
        fMultiSelect = false;
        UpdateGroup();
    }
    if (fNudged && fSizer) {
        fNudged = false;
        fSizer->Attach(fSizer->ChildControl());
    }
}
