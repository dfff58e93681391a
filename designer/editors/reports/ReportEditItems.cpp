// Adding, deleting, locking and stacking the items of the active section.
#include "UReportEdit.h"

#include "EditorParts.h"
#include "ReportFieldButtons.h"
#include "TDesignSurface.h"
#include "ULang.h"
#include "UControlField.h"
#include "UGrid.h"
#include "UObjSizer.h"

#include <QAction>

namespace {

constexpr int Gap = 10; // the grid's step

int NextStep(int v)
{
    return (v + Gap - 1) / Gap * Gap;
}

// A new item goes to the right of the one added before it, or, when it would pass the panel's
// right edge, below every item at the left; the first one stays where new items start.
void PlaceClearOf(TControlField* item, const TControlField* last)
{
    QWidget* panel = item->parentWidget();
    if (!last || last->parentWidget() != panel)
        return;
    int x = NextStep(last->x() + last->width() + Gap);
    int y = last->y();
    if (x + item->width() > panel->width()) {
        int bottom = 0;
        for (const TGraphicControlMultiSel* other : DesignControlsOf(panel))
            if (other != item)
                bottom = qMax(bottom, other->y() + other->height());
        x = item->x();
        y = NextStep(bottom + Gap);
    }
    item->SetBounds(QRect(x, y, item->width(), item->height()));
}

} // namespace

void TfrmReportEdit::AddItem(TDesignFieldType type)
{
    if (!fActivePanel)
        return;
    QString caption;
    if (type == TDesignFieldType::Label) {
        const QString title = Language.FormText(this, "msgAddField") + QLatin1Char(' ') + actAddLabel->text();
        if (!AskLabel(title, Language.FormText(this, "msgFieldLabel"), caption))
            return;
    }
    TControlField* item = NewItem(fActivePanel, type);
    PlaceClearOf(item, fLastAdded);
    fLastAdded = item;
    item->SetDefaultName();
    item->SetCaption(caption);
    RefreshItemList();
    SelectItem(item);
    SetModified();
    if (type == TDesignFieldType::FixedImage)
        SelectItemPicture(item);
}

void TfrmReportEdit::AddFieldItem(const TReportFieldButton& button)
{
    if (!fActivePanel)
        return;
    TControlField* item = NewItem(fActivePanel, FieldTypeFromName(button.TypeName));
    PlaceClearOf(item, fLastAdded);
    fLastAdded = item;
    item->SetCaption(button.Caption);
    item->SetField(button.Hint());
    item->SetUniqueName(QLatin1Char('_') + QString(button.Hint()).replace(QLatin1Char('.'), QLatin1Char('_')));
    RefreshItemList();
    SelectItem(item);
    SetModified();
}

void TfrmReportEdit::SelectItemPicture(TControlField* item)
{
    QByteArray bytes;
    QString type;
    if (!ReadPictureFile(AskPictureFileName(), bytes, type))
        return;
    item->SetPictureFile(bytes); // refuses a file that holds no picture, and keeps the item's own
    item->SetPictureType(type);
    item->update();
    SetModified();
}

void TfrmReportEdit::btnEraseImageClick()
{
    TControlField* item = SelectedEntryItem();
    if (!item)
        return;
    item->SetPictureFile({});
    item->SetPictureType(QString());
    item->update();
    SetModified();
}

void TfrmReportEdit::DeleteItem()
{
    TControlField* item = SelectedEntryItem();
    if (!item || !ZAC->hasFocus())
        return;
    ForgetItem(item);
    delete item;
    RefreshItemList();
    SetModified();
}

void TfrmReportEdit::ToggleLock()
{
    TControlField* item = FramedItem();
    if (!item)
        return;
    item->SetLocked(!item->Locked());
    ObjectSizer->SetLocked(item->Locked());
    SetModified();
    fShownItem = nullptr;
    ShowProperties();
    UpdateActions();
}

void TfrmReportEdit::SendToBack()
{
    TControlField* item = FramedItem();
    if (!item)
        return;
    item->lower();
    Grid->lower();
    SetModified();
    RefreshItemList();
}

void TfrmReportEdit::BringToFront()
{
    TControlField* item = FramedItem();
    if (!item)
        return;
    item->raise();
    SelectItem(item); // the sizer and its panel go above it again
    SetModified();
    RefreshItemList();
}

void TfrmReportEdit::StepItem(bool forward)
{
    TControlField* item = FramedItem();
    if (!item)
        return;
    ObjectSizer->Detach();
    if (StepZOrder(item, forward))
        SetModified();
    SelectItem(item);
    RefreshItemList();
}
