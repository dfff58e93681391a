// Adding, deleting, hiding and retyping the controls of the form.
#include "UFormEdit.h"

#include "DesignObjects.h"
#include "EditorParts.h"
#include "FormRules.h"
#include "MessageBox.h"
#include "QStatStore.h"
#include "ULang.h"
#include "UObjSizer.h"

#include <QAction>
#include <QListWidget>

bool TfrmFormEdit::PlaceNewField(TDesignFieldType type, const QString& label, const QString& name)
{
    // The control is created and typed before it is named, because naming can throw; either
    // failure deletes it, so no unnamed control stays on the surface.
    TControlField* control = NewControl(fSurface);
    control->SetFieldType(type);
    try {
        // Data fields that ask for a label take the checked name with a leading underscore, e.g.
        // name Price gives _Price; other types get a generated name.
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
    PlaceNew(control, Qt::Vertical);
    control->SetCaption(label);
    RefreshFieldList();
    SelectControl(control);
    SetModified();
    // A fixed image opens the picture choice right after it is placed.
    if (type == TDesignFieldType::FixedImage)
        SelectFieldPicture(control);
    return true;
}

void TfrmFormEdit::AddField(TDesignFieldType type)
{
    if (!fSurface)
        return;
    // Types that ask for no label are placed at once with empty caption and name.
    if (!AsksForLabel(type)) {
        PlaceNewField(type, QString(), QString());
        return;
    }
    ObjectSizer->Detach();
    const QString title = Language.FormText(this, "msgAddField") + QLatin1Char(' ') + FieldAction(type)->text();
    QString label;
    // Asks again after each rejected label or failed placement, keeping the last text typed;
    // cancelling the prompt ends without adding anything.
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
        // A name already in use makes PlaceNewField return false, so the loop asks for another
        // label.
        if (PlaceNewField(type, label, name))
            return;
    }
}

// The question names the statistics queries that group on the field.
bool TfrmFormEdit::MayDelete(TControlField* control)
{
    // Controls that hold no data are deleted without a question.
    if (!IsDataFieldType(control->FieldType()))
        return true;
    // The lookup of grouping statistics queries runs only for a stored field (nonzero key) and
    // with a connection; otherwise the plain confirmation is asked.
    const QStringList stats = control->PkFormField() && fHost.Connection
        ? TQStatStore(*fHost.Connection).GroupingOn(control->PkFormField())
        : QStringList();
    const QString question = stats.isEmpty()
        ? Language.FormText(this, "msgFieldDeleteConfirm")
        : Language.FormText(this, "msgFieldDeleteQStatConfirm").arg(QuotedCaptions(stats));
    // No is the default button, so Enter keeps the field.
    return MessageDlg(this, question, TMsgDlgType::Confirmation, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

void TfrmFormEdit::ShowEntryState(QListWidgetItem* entry, const TControlField* control)
{
    entry->setCheckState(control->isHidden() ? Qt::Unchecked : Qt::Checked);
    // The flags leave out ItemIsUserCheckable, so the user cannot toggle the check box; it only
    // mirrors the state set by the hide and show commands.
    entry->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
}

void TfrmFormEdit::SetFieldShown(TControlField* control, bool shown)
{
    control->setVisible(shown);
    if (QListWidgetItem* entry = ListEntryOf(lvFields, control))
        ShowEntryState(entry, control);
    // Showing selects the control; hiding detaches the sizer instead.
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
    // isHidden is passed as the new shown state, so a hidden field is shown and a shown one is
    // hidden.
    if (TControlField* control = SelectedEntryControl())
        SetFieldShown(control, control->isHidden());
}

void TfrmFormEdit::ChangeType(TDesignFieldType type)
{
    TControlField* control = FramedControl();
    if (!control)
        return;
    ObjectSizer->Detach();
    fShownControl = nullptr;
    // The width is read before SetFieldType and set back after it, so retyping keeps the control
    // as wide as before.
    const int width = control->width();
    control->SetFieldType(type);
    control->SetWidth(width);
    SetModified();
    SelectControl(control);
    RefreshFieldList();
}
