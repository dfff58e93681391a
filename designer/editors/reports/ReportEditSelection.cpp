// Choosing items: the sizer's events, the item list, the keyboard target and the floating
// tool panel.
#include "UReportEdit.h"

#include "EditorParts.h"
#include "TDesignSurface.h"
#include "UControlField.h"
#include "UGrid.h"
#include "UMultisel.h"
#include "UObjSizer.h"

#include <QFrame>
#include <QListWidget>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>

// The item inside the sizer frame, or null when the sizer frames nothing or frames a control that
// is not a TControlField.
TControlField* TfrmReportEdit::FramedItem() const
{
    return qobject_cast<TControlField*>(ObjectSizer->ChildControl());
}

// A null item changes nothing. The lock is copied before Attach, so the sizer takes on the item's
// lock state before it attaches.
void TfrmReportEdit::SelectItem(TControlField* item)
{
    if (!item)
        return;
    ObjectSizer->SetLocked(item->Locked());
    ObjectSizer->Attach(item);
}

void TfrmReportEdit::PanelClick()
{
    // A click that ends a rubber-band drag keeps the group the band chose; only a plain click
    // clears the selection, the list, the frame and the properties.
    if (!Multisel->Banding()) {
        Multisel->ClearSelection();
        {
            // Blocking the list's signals keeps lvFieldsChange from reselecting an item while the
            // current entry is cleared.
            const QSignalBlocker quiet(lvFields);
            lvFields->setCurrentItem(nullptr);
        }
        // With fLastItem cleared, a later list click on the same item selects it again, because
        // lvFieldsChange skips only an item equal to fLastItem.
        fLastItem = nullptr;
        FocusKeyboardTarget();
        ObjectSizer->Detach();
        fShownItem = nullptr;
        ShowProperties();
    }
    // Both branches end the band, so a band begun by this click never stays open.
    Multisel->EndRubberBand();
    UpdateActions();
}

void TfrmReportEdit::pcMainChange(bool byUser)
{
    // The header and footer tabs map to their own surfaces; every other page maps to the body
    // surface.
    TDesignSurface* panel = pcMain->currentWidget() == tsHeader ? pnReportHeader
        : pcMain->currentWidget() == tsFooter                   ? pnReportFooter
                                                                : pnReportBody;
    // A frame still around an item of another section is dropped, since that item is not on the
    // panel being shown.
    if (ObjectSizer->Attached() && ObjectSizer->ChildControl()->parentWidget() != panel)
        ObjectSizer->Detach();
    fActivePanel = panel;
    // The grid, ZAC and the multi-select container follow the section so they act on the visible
    // surface; lower() keeps the grid beneath the items.
    Grid->setParent(panel);
    Grid->lower();
    Grid->show();
    ZAC->setParent(panel);
    ZAC->show();
    Multisel->SetContainer(panel);
    RefreshItemList();
    // Only a change made by the user resets the properties shown; other callers keep them.
    if (byUser) {
        fShownItem = nullptr;
        ShowProperties();
    }
    UpdateSectionFigures();
}

QListWidgetItem* TfrmReportEdit::EntryOf(const TControlField* item) const
{
    return ListEntryOf(lvFields, item);
}

TControlField* TfrmReportEdit::SelectedEntryItem() const
{
    return ListedControl(lvFields, fActivePanel);
}

void TfrmReportEdit::RefreshItemList()
{
    // fListGuard stays set during the rebuild, so ObjectSizerAttach leaves the half-filled list
    // alone and lvFieldsChange ignores it.
    fListGuard = true;
    {
        const QSignalBlocker quiet(lvFields);
        lvFields->clear();
        // With no active panel the list stays empty; design controls that are not TControlField
        // items get no entry.
        if (fActivePanel)
            for (TGraphicControlMultiSel* control : fActivePanel->DesignControls())
                if (auto* item = qobject_cast<TControlField*>(control))
                    AddListEntry(lvFields, item);
        // After the rebuild the framed item's entry is selected again, so list and sizer agree;
        // with nothing framed EntryOf gives null and no entry is selected.
        if (QListWidgetItem* entry = EntryOf(FramedItem()))
            lvFields->setCurrentItem(entry);
    }
    fListGuard = false;
    ShowProperties();
    UpdateActions();
}

void TfrmReportEdit::FocusKeyboardTarget()
{
    ::FocusKeyboardTarget(ObjectSizer, ZAC);
}

void TfrmReportEdit::ObjectSizerAttach()
{
    // A pending TimerDetach timeout is cancelled once the sizer attaches again.
    TimerDetach->stop();
    FocusKeyboardTarget();
    // The end-of-drag pass keeps a newly framed item within the panel's width and places the tool
    // panel.
    ObjectSizerEndDrag();
    if (TControlField* item = FramedItem()) {
        pnTools->setParent(fActivePanel);
        PlaceTools();
        pnTools->show();
        pnTools->raise();
        // In multi-select mode each attach toggles the item's membership in the group; otherwise
        // the group is cleared.
        if (Multisel->MultiSelectMode())
            item->SetSelected(!item->Selected());
        else
            Multisel->ClearSelection();
    } else {
        pnTools->hide();
    }
    // When lvFieldsChange started this attach it holds fListGuard, and the list is left as the
    // user set it.
    if (!fListGuard) {
        fListGuard = true;
        if (QListWidgetItem* entry = EntryOf(FramedItem()); entry && lvFields->currentItem() != entry) {
            const QSignalBlocker quiet(lvFields);
            lvFields->setCurrentItem(entry);
            lvFields->scrollToItem(entry);
        }
        // Recording the item makes a list change that names the same item do nothing.
        fLastItem = FramedItem();
        fListGuard = false;
    }
    ShowProperties();
    UpdateActions();
}

void TfrmReportEdit::ObjectSizerClick()
{
    // A click on an item that is already framed toggles it in multi-select mode, as a fresh attach
    // would.
    if (TControlField* item = FramedItem(); item && Multisel->MultiSelectMode())
        item->SetSelected(!item->Selected());
    FocusKeyboardTarget();
}

void TfrmReportEdit::PlaceTools()
{
    PlaceFloatingTools(pnTools, ObjectSizer->geometry(), fActivePanel);
}

void TfrmReportEdit::ObjectSizerEndDrag()
{
    // fEndDragGuard stops this method from running again while its own SetBounds and Refit calls
    // are under way.
    if (fEndDragGuard || !fActivePanel || !ObjectSizer->Attached())
        return;
    fEndDragGuard = true;
    // Kept inside the panel sideways only: a report item may lie below the band's edge.
    QRect frame = ObjectSizer->geometry();
    const int width = fActivePanel->width();
    // Example: panel width 500, frame at x 450 with width 100, so the frame moves to x 400. A
    // frame wider than the panel gets a negative x and the next test sets it to 0, so the left
    // edge is kept.
    if (frame.x() + frame.width() > width)
        frame.moveLeft(width - frame.width());
    if (frame.x() < 0)
        frame.moveLeft(0);
    if (frame != ObjectSizer->geometry())
        ObjectSizer->SetBounds(frame);
    PlaceTools();
    // One framed item has its lock read again and its frame refitted; an attached group is
    // rescaled instead.
    if (TControlField* item = FramedItem()) {
        ObjectSizer->SetLocked(item->Locked());
        ObjectSizer->Refit();
    } else if (Multisel->IsGroupAttached()) {
        Multisel->ScaleGroup();
    }
    ShowProperties();
    fEndDragGuard = false;
}

void TfrmReportEdit::lvFieldsChange()
{
    // Changes made by the code itself, or made while the report loads, are ignored.
    if (fListGuard || fLoading)
        return;
    TControlField* item = SelectedEntryItem();
    if (!item || item == fLastItem)
        return;
    fLastItem = item;
    fListGuard = true;
    // Selecting can take focus away from the list, so focus goes back to the list if it had it,
    // and the arrow keys keep moving through the entries.
    const bool hadFocus = lvFields->hasFocus();
    SelectItem(item);
    ShowProperties();
    if (hadFocus)
        lvFields->setFocus();
    fListGuard = false;
    UpdateActions();
}

// Drops every pointer this editor keeps to the item. It must be called before the item is
// destroyed.
void TfrmReportEdit::ForgetItem(const TControlField* item)
{
    if (FramedItem() == item)
        ObjectSizer->Detach();
    if (fShownItem == item)
        fShownItem = nullptr;
    if (fLastItem == item)
        fLastItem = nullptr;
}
