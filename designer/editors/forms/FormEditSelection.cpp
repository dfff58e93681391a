// Choosing controls: the sizer's events, the field list, the keyboard target and the
// floating tool panel.
#include "UFormEdit.h"

#include "EditorParts.h"
#include "TDesignSurface.h"
#include "UControlField.h"
#include "UGrid.h"
#include "UMultisel.h"
#include "UObjSizer.h"

#include <QFrame>
#include <QListWidget>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>

// Null when the sizer frames nothing or frames something that is not a TControlField.
TControlField* TfrmFormEdit::FramedControl() const
{
    return qobject_cast<TControlField*>(ObjectSizer->ChildControl());
}

void TfrmFormEdit::SelectControl(TControlField* control)
{
    if (!control)
        return;
    // Null is ignored. The lock state is given to the sizer before Attach, so the new frame starts
    // with the control's lock.
    ObjectSizer->SetLocked(control->Locked());
    ObjectSizer->Attach(control);
}

void TfrmFormEdit::ResetSelection()
{
    // While a rubber band is being drawn the selection is kept and only the band is ended.
    // Otherwise the list's current item is cleared under a signal blocker so lvFieldsChange does
    // not run, and fLastItem is reset so that picking the same entry again counts as a change.
    if (!Multisel->Banding()) {
        Multisel->ClearSelection();
        {
            const QSignalBlocker quiet(lvFields);
            lvFields->setCurrentItem(nullptr);
        }
        fLastItem = nullptr;
        FocusKeyboardTarget();
        ObjectSizer->Detach();
        fShownControl = nullptr;
        ShowProperties();
    }
    Multisel->EndRubberBand();
    UpdateActions();
}

void TfrmFormEdit::pcFormChange()
{
    // Every pcForm page is taken to be a TDesignSurface; the pointer is null when pcForm has no
    // pages.
    fCurrentPage = static_cast<TDesignSurface*>(pcForm->currentWidget());
    if (!fCurrentPage)
        return;
    // The sizer lets go of a control that lies on another page.
    if (ObjectSizer->Attached() && ObjectSizer->ChildControl()->parentWidget() != fCurrentPage)
        ObjectSizer->Detach();
    // The grid, ZAC and the multiselection move to the new page, with the grid lowered beneath the
    // controls.
    Grid->setParent(fCurrentPage);
    Grid->lower();
    Grid->show();
    ZAC->setParent(fCurrentPage);
    ZAC->show();
    Multisel->SetContainer(fCurrentPage);
    RefreshFieldList();
}

QListWidgetItem* TfrmFormEdit::ItemOf(const TControlField* control) const
{
    return ListEntryOf(lvFields, control);
}

TControlField* TfrmFormEdit::SelectedEntryControl() const
{
    return ListedControl(lvFields, fCurrentPage);
}

void TfrmFormEdit::RefreshFieldList()
{
    fListGuard = true;
    {
        const QSignalBlocker quiet(lvFields);
        lvFields->clear();
        if (fCurrentPage)
            for (TGraphicControlMultiSel* design : fCurrentPage->DesignControls())
                if (auto* control = qobject_cast<TControlField*>(design)) {
                    QListWidgetItem* item = AddListEntry(lvFields, control);
                    // The check mark shows visibility, but the flags leave out
                    // ItemIsUserCheckable, so it cannot be clicked; visibility changes through the
                    // field commands and a double click.
                    item->setCheckState(control->isHidden() ? Qt::Unchecked : Qt::Checked);
                    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                }
        if (QListWidgetItem* item = ItemOf(FramedControl()))
            lvFields->setCurrentItem(item);
    }
    fListGuard = false;
    ShowProperties();
    UpdateActions();
}

void TfrmFormEdit::FocusKeyboardTarget()
{
    ::FocusKeyboardTarget(ObjectSizer, ZAC);
}

void TfrmFormEdit::ObjectSizerAttach()
{
    // Stops a detach scheduled by ObjectSizerDetach, since a control is framed again.
    TimerDetach->stop();
    FocusKeyboardTarget();
    // Clamps the new frame into the page and places the floating tools.
    ObjectSizerEndDrag();
    if (TControlField* control = FramedControl()) {
        pnTools->setParent(fCurrentPage);
        PlaceTools();
        pnTools->show();
        pnTools->raise();
        // In multi-select mode, framing a control toggles its selection; otherwise it ends the
        // group.
        if (Multisel->MultiSelectMode())
            control->SetSelected(!control->Selected());
        else
            Multisel->ClearSelection();
    } else {
        pnTools->hide();
    }
    // Skipped when the attach was started from the list by lvFieldsChange, which holds fListGuard,
    // so the list is not synced back to itself.
    if (!fListGuard) {
        fListGuard = true;
        if (QListWidgetItem* item = ItemOf(FramedControl()); item && lvFields->currentItem() != item) {
            const QSignalBlocker quiet(lvFields);
            lvFields->setCurrentItem(item);
            lvFields->scrollToItem(item);
        }
        fLastItem = FramedControl();
        fListGuard = false;
    }
    ShowProperties(); // of the entry now listed
    UpdateActions();
}

void TfrmFormEdit::ObjectSizerDetach()
{
    TimerDetach->start();
    UpdateActions();
}

void TfrmFormEdit::ObjectSizerClick()
{
    if (TControlField* control = FramedControl(); control && Multisel->MultiSelectMode())
        control->SetSelected(!control->Selected());
    FocusKeyboardTarget();
}

void TfrmFormEdit::PlaceTools()
{
    PlaceFloatingTools(pnTools, ObjectSizer->geometry(), fCurrentPage);
}

void TfrmFormEdit::ObjectSizerEndDrag()
{
    // The guard stops reentry while SetBounds moves the sizer. Example: on a page 400 wide, a
    // frame at x 350 and 100 wide moves to x 300. A frame wider than the page gets a negative x
    // and is then clamped to 0.
    if (fEndDragGuard || !fCurrentPage || !ObjectSizer->Attached())
        return;
    fEndDragGuard = true;
    QRect frame = ObjectSizer->geometry();
    const QSize page = fCurrentPage->size();
    if (frame.x() + frame.width() > page.width())
        frame.moveLeft(page.width() - frame.width());
    if (frame.y() + frame.height() > page.height())
        frame.moveTop(page.height() - frame.height());
    frame.moveTo(qMax(0, frame.x()), qMax(0, frame.y()));
    if (frame != ObjectSizer->geometry())
        ObjectSizer->SetBounds(frame);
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

void TfrmFormEdit::lvFieldsChange()
{
    // Ignores changes made while the list is synced by code or while fActivating is set, and a
    // pick of the control already handled.
    if (fListGuard || fActivating)
        return;
    TControlField* control = SelectedEntryControl();
    if (!control || control == fLastItem)
        return;
    fLastItem = control;
    fListGuard = true;
    const bool hadFocus = lvFields->hasFocus();
    // A hidden control cannot be framed, so picking it drops the sizer instead. Focus goes back to
    // the list because attaching moves it to the keyboard target.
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
