// Choosing controls: the shown surface, the sizer's events, the field list, the keyboard
// target and the floating tool panel.
#include "SurfaceEditor.h"

#include "EditorParts.h"
#include "UFieldImages.h"
#include "UGrid.h"
#include "UMultisel.h"
#include "UObjSizer.h"

#include <QFrame>
#include <QListWidget>
#include <QSignalBlocker>
#include <QTimer>

// The sizer's child cast to a field: an empty sizer, or a child that is not a TControlField, gives
// null.
TControlField* TSurfaceEditor::FramedControl() const
{
    return qobject_cast<TControlField*>(ObjectSizer->ChildControl());
}

void TSurfaceEditor::SelectControl(TControlField* control)
{
    if (!control)
        return;
    // The sizer takes the control's lock state before Attach, so the frame matches the control as
    // soon as it wraps it.
    ObjectSizer->SetLocked(control->Locked());
    ObjectSizer->Attach(control);
}

void TSurfaceEditor::ResetSelection()
{
    // During a rubber-band drag only the band is ended; the selection, the list entry and the
    // frame stay as they are.
    if (!Multisel->Banding()) {
        Multisel->ClearSelection();
        {
            // The blocker stops the list's signals only inside this inner scope, so clearing the
            // entry is not taken as a user's choice.
            const QSignalBlocker quiet(lvFields);
            lvFields->setCurrentItem(nullptr);
        }
        // Clearing fLastItem keeps lvFieldsChange from ignoring the same entry when it is chosen
        // again.
        fLastItem = nullptr;
        // Called before Detach: it moves ZAC onto the control only while one is framed.
        FocusKeyboardTarget();
        ObjectSizer->Detach();
        fShownControl = nullptr;
        ShowProperties();
    }
    Multisel->EndRubberBand();
    UpdateActions();
}

void TSurfaceEditor::ShowSurface(TDesignSurface* surface)
{
    fSurface = surface;
    if (!surface)
        return;
    // A frame around a control on another surface is dropped; a frame on this surface stays.
    if (ObjectSizer->Attached() && ObjectSizer->ChildControl()->parentWidget() != surface)
        ObjectSizer->Detach();
    Grid->setParent(surface);
    // Lowered so the design controls draw above the grid.
    Grid->lower();
    Grid->show();
    ZAC->setParent(surface);
    ZAC->show();
    Multisel->SetContainer(surface);
    RefreshFieldList();
}

TControlField* TSurfaceEditor::SelectedEntryControl() const
{
    return ListedControl(lvFields, fSurface);
}

void TSurfaceEditor::RefreshFieldList()
{
    fListGuard = true;
    {
        const QSignalBlocker quiet(lvFields);
        lvFields->clear();
        // Entries follow DesignControls, bottom to top, so the list shows the stacking order; this
        // is why the stacking commands call this method again.
        if (fSurface)
            for (TGraphicControlMultiSel* design : fSurface->DesignControls())
                if (auto* control = qobject_cast<TControlField*>(design))
                    ShowEntryState(AddListEntry(lvFields, control), control);
        // The framed control's entry becomes current again after the rebuild; with no framed
        // control, no entry is current.
        if (QListWidgetItem* entry = ListEntryOf(lvFields, FramedControl()))
            lvFields->setCurrentItem(entry);
    }
    fListGuard = false;
    ShowProperties();
    UpdateActions();
}

void TSurfaceEditor::ShowEntryState(QListWidgetItem*, const TControlField*) { }

void TSurfaceEditor::FocusKeyboardTarget()
{
    // ZAC moves onto the framed control only when both share a parent, because pos() is relative
    // to the control's own parent.
    if (ObjectSizer->Attached() && ObjectSizer->ChildControl()->parentWidget() == ZAC->parentWidget())
        ZAC->move(ObjectSizer->ChildControl()->pos());
    if (ZAC->isVisible())
        ZAC->setFocus();
}

bool TSurfaceEditor::TargetFocused() const
{
    return ZAC->hasFocus();
}

void TSurfaceEditor::ObjectSizerAttach()
{
    // Stops the timer that ObjectSizerDetach starts, so a detach followed at once by an attach
    // leaves no pending detach.
    TimerDetach->stop();
    FocusKeyboardTarget();
    FollowSizer(); // choosing a control leaves it where it is, even at an edge
    if (TControlField* control = FramedControl()) {
        pnTools->setParent(fSurface);
        PlaceTools();
        pnTools->show();
        pnTools->raise();
        // In multi-select mode each attach toggles the control's mark; otherwise choosing one
        // control drops the multiple selection.
        if (Multisel->MultiSelectMode())
            control->SetSelected(!control->Selected());
        else
            Multisel->ClearSelection();
    } else {
        pnTools->hide();
    }
    // When the attach comes from lvFieldsChange, which sets fListGuard, the list already shows the
    // entry and is left untouched.
    if (!fListGuard) {
        fListGuard = true;
        if (QListWidgetItem* entry = ListEntryOf(lvFields, FramedControl());
            entry && lvFields->currentItem() != entry) {
            const QSignalBlocker quiet(lvFields);
            lvFields->setCurrentItem(entry);
            lvFields->scrollToItem(entry);
        }
        fLastItem = FramedControl();
        fListGuard = false;
    }
    ShowProperties(); // of the entry now listed
    UpdateActions();
}

void TSurfaceEditor::ObjectSizerDetach()
{
    // Only the timer starts here; an attach before it fires stops it.
    TimerDetach->start();
    UpdateActions();
}

void TSurfaceEditor::ObjectSizerClick()
{
    if (TControlField* control = FramedControl(); control && Multisel->MultiSelectMode())
        control->SetSelected(!control->Selected());
    FocusKeyboardTarget();
}

void TSurfaceEditor::PlaceTools()
{
    PlaceFloatingTools(pnTools, ObjectSizer->geometry(), fSurface);
}

// Shifts the frame back inside the surface. For a 400×300 surface, a frame at (380,10) that is
// 50×20 ends at 430, so it moves to x 350. A frame wider than the surface goes to a negative x
// first, and the last line then sets it to 0.
QRect TSurfaceEditor::KeptInside(QRect frame) const
{
    const QSize surface = fSurface->size();
    if (frame.x() + frame.width() > surface.width())
        frame.moveLeft(surface.width() - frame.width());
    if (frame.y() + frame.height() > surface.height())
        frame.moveTop(surface.height() - frame.height());
    frame.moveTo(qMax(0, frame.x()), qMax(0, frame.y()));
    return frame;
}

void TSurfaceEditor::ObjectSizerEndDrag()
{
    // fEndDragGuard is also set by FollowSizer and by the SetBounds call below, so a call coming
    // back through them returns at once.
    if (fEndDragGuard || !fSurface || !ObjectSizer->Attached())
        return;
    if (const QRect frame = KeptInside(ObjectSizer->geometry()); frame != ObjectSizer->geometry()) {
        fEndDragGuard = true;
        ObjectSizer->SetBounds(frame);
        fEndDragGuard = false;
    }
    FollowSizer();
}

void TSurfaceEditor::FollowSizer()
{
    if (fEndDragGuard || !fSurface || !ObjectSizer->Attached())
        return;
    fEndDragGuard = true;
    PlaceTools();
    if (TControlField* control = FramedControl()) {
        ObjectSizer->SetLocked(control->Locked());
        ObjectSizer->Refit();
    } else if (Multisel->IsGroupAttached()) {
        Multisel->ScaleGroup();
    }
    ShowProperties();
    fEndDragGuard = false;
}

void TSurfaceEditor::lvFieldsChange()
{
    if (fListGuard || fActivating)
        return;
    TControlField* control = SelectedEntryControl();
    if (!control || control == fLastItem)
        return;
    fLastItem = control;
    fListGuard = true;
    // SelectControl focuses ZAC through ObjectSizerAttach, so the list gets its focus back if it
    // had it.
    const bool hadFocus = lvFields->hasFocus();
    // A hidden control is not framed; its entry is still current.
    if (control->isHidden())
        ObjectSizer->Detach();
    else
        SelectControl(control);
    ShowProperties();
    if (hadFocus)
        lvFields->setFocus();
    fListGuard = false;
    UpdateActions();
}

TControlField* TSurfaceEditor::Adopt(TControlField* control)
{
    connect(control, &TControlField::Clicked, this,
        [this, control] { Run([this, control] { SelectControl(control); }); });
    FollowControlBounds(control);
    control->show();
    return control;
}

// Every way a control moves or changes its size (the mouse, the arrow keys, an arrangement
// command, the property pages) marks the editor modified; a Text or Memo takes its type from
// its height, which its list entry's icon shows.
void TSurfaceEditor::FollowControlBounds(TControlField* control)
{
    connect(control, &TControlField::BoundsChanged, this, [this, control] {
        SetModified();
        if (QListWidgetItem* entry = ListEntryOf(lvFields, control))
            entry->setIcon(FieldTypeIcon(control->FieldType(), TIconSize::Small));
    });
}

// Clears the sizer frame and the two pointers that can still refer to the control, so none of them
// is left pointing at it once it is deleted.
void TSurfaceEditor::ForgetControl(const TControlField* control)
{
    if (FramedControl() == control)
        ObjectSizer->Detach();
    if (fShownControl == control)
        fShownControl = nullptr;
    if (fLastItem == control)
        fLastItem = nullptr;
}
