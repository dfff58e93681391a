// Adding, deleting, hiding, locking, stacking and retyping the controls of the form.
#include "UFormEdit.h"

#include "EditorParts.h"
#include "FormRules.h"
#include "MessageBox.h"
#include "TDesignSurface.h"
#include "ULang.h"
#include "UControlField.h"
#include "UGrid.h"
#include "UObjSizer.h"

#include <QAction>
#include <QListWidget>

bool TfrmFormEdit::PlaceNewField(TDesignFieldType type, const QString& label, const QString& name)
{
    TControlField* control = NewControl(fCurrentPage);
    control->SetFieldType(type);
    try {
        if (IsDataFieldType(type) && AsksForLabel(type))
            control->SetName(QLatin1Char('_') + name);
        else
            control->SetDefaultName();
    } catch (const EDuplicateName&) {
        delete control;
        ErrorBox(this, Language.FormText(this, "msgNameAlreadyInUse").arg(name));
        return false;
    } catch (const EZidoError& e) {
        delete control;
        ErrorBox(this, e.Message());
        return false;
    }
    control->SetCaption(label);
    RefreshFieldList();
    SelectControl(control);
    SetModified();
    if (type == TDesignFieldType::FixedImage)
        SelectFieldPicture(control);
    return true;
}

void TfrmFormEdit::AddField(TDesignFieldType type)
{
    if (!fCurrentPage)
        return;
    if (!AsksForLabel(type)) {
        PlaceNewField(type, QString(), QString());
        return;
    }
    ObjectSizer->Detach();
    const QString title = Language.FormText(this, "msgAddField") + QLatin1Char(' ') + FieldAction(type)->text();
    QString label;
    for (;;) {
        if (!AskLabel(title, Language.FormText(this, "msgFieldLabel"), label))
            return;
        QString name;
        switch (CheckFieldLabel(type, label, name)) {
        case TLabelError::TooShort:
            ErrorBox(this, Language.FormText(this, "msgFieldLengthError"));
            continue;
        case TLabelError::Reserved:
            ErrorBox(this, Language.FormText(this, "msgFieldReservedNameError"));
            continue;
        case TLabelError::None:
            break;
        }
        if (PlaceNewField(type, label, name))
            return;
    }
}

void TfrmFormEdit::SelectFieldPicture(TControlField* control)
{
    QByteArray bytes;
    QString type;
    if (!ReadPictureFile(AskPictureFileName(), bytes, type))
        return;
    control->SetPictureFile(bytes);
    control->SetPictureType(type);
    SetModified();
}

void TfrmFormEdit::ForgetControl(const TControlField* control)
{
    if (FramedControl() == control)
        ObjectSizer->Detach();
    if (fShownControl == control)
        fShownControl = nullptr;
    if (fLastItem == control)
        fLastItem = nullptr;
}

void TfrmFormEdit::DeleteField()
{
    TControlField* control = SelectedEntryControl();
    if (!control)
        return;
    if (IsDataFieldType(control->FieldType())
        && MessageDlg(this, Language.FormText(this, "msgFieldDeleteConfirm"), TMsgDlgType::Confirmation,
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            != QMessageBox::Yes)
        return;
    ForgetControl(control);
    delete control;
    RefreshFieldList();
    SetModified();
}

void TfrmFormEdit::SetFieldShown(TControlField* control, bool shown)
{
    control->setVisible(shown);
    if (QListWidgetItem* item = ItemOf(control))
        item->setCheckState(shown ? Qt::Checked : Qt::Unchecked);
    if (shown)
        SelectControl(control);
    else
        ObjectSizer->Detach();
    SetModified();
    ShowProperties();
    UpdateActions();
}

void TfrmFormEdit::HideField()
{
    if (TControlField* control = SelectedEntryControl())
        SetFieldShown(control, false);
}

void TfrmFormEdit::ShowField()
{
    if (TControlField* control = SelectedEntryControl())
        SetFieldShown(control, true);
}

void TfrmFormEdit::ToggleField()
{
    if (TControlField* control = SelectedEntryControl())
        SetFieldShown(control, control->isHidden());
}

void TfrmFormEdit::ToggleLock()
{
    TControlField* control = FramedControl();
    if (!control)
        return;
    control->SetLocked(!control->Locked());
    ObjectSizer->SetLocked(control->Locked());
    SetModified();
    ShowProperties();
    UpdateActions();
}

void TfrmFormEdit::SendToBack()
{
    TControlField* control = FramedControl();
    if (!control)
        return;
    control->lower();
    Grid->lower();
    SetModified();
    RefreshFieldList();
}

void TfrmFormEdit::BringToFront()
{
    TControlField* control = FramedControl();
    if (!control)
        return;
    control->raise();
    SelectControl(control); // the sizer and its panel go above it again
    SetModified();
    RefreshFieldList();
}

void TfrmFormEdit::StepField(bool forward)
{
    TControlField* control = FramedControl();
    if (!control)
        return;
    ObjectSizer->Detach();
    if (StepZOrder(control, forward))
        SetModified();
    SelectControl(control);
    RefreshFieldList();
}

void TfrmFormEdit::ChangeType(TDesignFieldType type)
{
    TControlField* control = FramedControl();
    if (!control)
        return;
    ObjectSizer->Detach();
    fShownControl = nullptr;
    const int width = control->width();
    control->SetFieldType(type);
    control->SetWidth(width);
    SetModified();
    SelectControl(control);
    RefreshFieldList();
}
