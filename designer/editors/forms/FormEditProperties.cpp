// The property panel: the settings of the listed control, written back as they change.
#include "UFormEdit.h"

#include "EditorParts.h"
#include "FormRules.h"
#include "FormStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using T = TDesignFieldType;

// Item data role one above Qt::UserRole. Each cbxViewsField entry stores its control's address
// under it as a quintptr, so it never mixes with the view keys that lvViews keeps under
// Qt::UserRole.
constexpr int ControlRole = Qt::UserRole + 1;

} // namespace

// Builds the General page from panels whose visibility LayoutGeneral later switches by field type
// and list type. Nearly every editor here calls RunPropertiesChange, so an edit is written to the
// control as soon as it is made rather than on a separate apply step.
QWidget* TfrmFormEdit::CreateGeneralPage()
{
    const auto changed = [this] { RunPropertiesChange(); };
    QWidget* caption = CaptionPart();
    QWidget* required = PropertyCheck(ckRequired, "ckRequired");
    QWidget* upperCase = PropertyCheck(ckUpperCase, "ckUpperCase");
    QWidget* unique = PropertyCheck(ckUnique, "ckUnique");

    auto* list = new QVBoxLayout;
    // The radio buttons react to clicked, which Qt emits only on user action, so FillOwnProperties
    // can check them with setChecked without causing a write back.
    for (auto [radio, name] : { std::pair { &rbFixedList, "rbFixedList" }, { &rbAutoList, "rbAutoList" },
             { &rbRelationList, "rbRelationList" }, { &rbProfilList, "rbProfilList" } }) {
        *radio = Named(new QRadioButton, name);
        connect(*radio, &QRadioButton::clicked, this, changed);
        list->addWidget(*radio);
    }
    pnList = NamedPart("pnList", list);

    auto* values = new QVBoxLayout;
    edtValues = Named(new QPlainTextEdit, "edtValues");
    edtValues->setFixedHeight(80);
    // textChanged also fires when FillOwnProperties calls setPlainText, not only on typing.
    connect(edtValues, &QPlainTextEdit::textChanged, this, changed);
    values->addWidget(Named(new QLabel, "lbValues"));
    values->addWidget(edtValues);
    pnValues = NamedPart("pnValues", values);

    auto* relation = new QFormLayout;
    cbxForm = Named(new QComboBox, "cbxForm");
    // Choosing a form only refills cbxFormField and writes nothing. The control's relation changes
    // only once a field of that form is picked below.
    connect(cbxForm, &QComboBox::activated, this, [this] { Run([this] { cbxFormChange(); }); });
    cbxFormField = Named(new QComboBox, "cbxFormField");
    connect(cbxFormField, &QComboBox::activated, this, [this] {
        // The tooltip repeats the caption in case the combo is too narrow to show it.
        cbxFormField->setToolTip(cbxFormField->currentText());
        RunPropertiesChange();
    });
    relation->addRow(Named(new QLabel, "lbForm"), cbxForm);
    relation->addRow(Named(new QLabel, "lbFormField"), cbxFormField);
    relation->addRow(PropertyCheck(ckUseIntegrity, "ckUseIntegrity"));
    pnRelationList = NamedPart("pnRelationList", relation);

    auto* currency = new QFormLayout;
    // Limits the currency string to 4 characters.
    PropertyEdit(edtCurrencyString, "edtCurrencyString")->setMaxLength(4);
    currency->addRow(Named(new QLabel, "lbCurrencyString"), edtCurrencyString);
    currency->addRow(PropertyCheck(ckUseSysCurrencyString, "ckUseSysCurrencyString"));
    pnCurrencyString = NamedPart("pnCurrencyString", currency);

    auto* defValue = new QFormLayout;
    defValue->addRow(Named(new QLabel, "lbDefValue"), PropertyEdit(edtDefValue, "edtDefValue"));
    pnDefValue = NamedPart("pnDefValue", defValue);

    QWidget* picture = PicturePart();

    auto* views = new QVBoxLayout;
    cbxViewsField = Named(new QComboBox, "cbxViewsField");
    connect(cbxViewsField, &QComboBox::activated, this, changed);
    lvViews = Named(new QListWidget, "lvViews");
    lvViews->setFixedHeight(100);
    // Checking several view items in quick succession restarts this single-shot timer each time,
    // so a burst of itemChanged signals within 50 ms ends in one RunPropertiesChange.
    TimerViews = new QTimer(this);
    TimerViews->setSingleShot(true);
    TimerViews->setInterval(50);
    connect(TimerViews, &QTimer::timeout, this, changed);
    connect(lvViews, &QListWidget::itemChanged, this, [this] {
        // FillViewsPanel raises fPropsGuard while it creates checkable items, so filling the list
        // schedules no write back.
        if (!fPropsGuard)
            TimerViews->start();
    });
    views->addWidget(Named(new QLabel, "lbViewsField"));
    views->addWidget(cbxViewsField);
    views->addWidget(Named(new QLabel, "lbViews"));
    views->addWidget(lvViews);
    pnViews = NamedPart("pnViews", views);

    return GeneralPage({ caption, required, upperCase, unique, pnList, pnValues, pnRelationList,
        pnCurrencyString, pnDefValue, picture, pnViews });
}

void TfrmFormEdit::ShowOwnPages(bool shown)
{
    for (QWidget* page : { tsForm, tsTabs })
        pcProperties->setTabVisible(pcProperties->indexOf(page), shown);
}

// Shows the form's own properties. The spin boxes are filled under fPropsGuard so
// FormPropertiesChange returns early instead of marking the form modified and resizing pcForm to
// the same size.
void TfrmFormEdit::ShowObjectProperties()
{
    fPropsGuard = true;
    spFormWidth->setValue(pcForm->width());
    spFormHeight->setValue(pcForm->height());
    fPropsGuard = false;
    // From a control's pages to the form's; the tabs page stays where the user left it.
    const bool formPages = pcProperties->currentWidget() == tsForm || pcProperties->currentWidget() == tsTabs;
    // The current tab is read before ShowPropertyPages(false), since hiding the control pages can
    // move the current tab.
    ShowPropertyPages(false);
    if (!formPages)
        pcProperties->setCurrentWidget(tsForm);
}

// Copies the control's settings into the editors each time it is called. Only when another is set
// does it also rebuild the panel layout, the name lock and the view list.
void TfrmFormEdit::FillOwnProperties(TControlField* control, bool another)
{
    ckVisible->setChecked(!control->isHidden());
    ckEnabled->setChecked(control->FieldEnabled());
    ckReadOnly->setChecked(control->ReadOnly());
    ckRequired->setChecked(control->Required());
    ckUpperCase->setChecked(control->Uppercase());
    ckUnique->setChecked(control->AUnique());
    edtDefValue->setText(control->DefaultValue());
    ckUseSysCurrencyString->setChecked(control->UseSysCurrency());
    edtCurrencyString->setText(control->CurrencyString());
    edtCurrencyString->setEnabled(!control->UseSysCurrency());
    // View controls keep their encoded view list in Values, so that text is kept out of the values
    // box.
    if (control->FieldType() != T::View)
        edtValues->setPlainText(control->Values().join(QLatin1Char('\n')));
    switch (control->ListType()) {
    case TListType::Fixed: rbFixedList->setChecked(true); break;
    case TListType::Automatic: rbAutoList->setChecked(true); break;
    case TListType::Relation: rbRelationList->setChecked(true); break;
    case TListType::Profile: rbProfilList->setChecked(true); break;
    }
    ckUseIntegrity->setChecked(control->UseIntegrity());
    if (control->ListType() == TListType::Relation) {
        // A stored field key of 0 has no form, which gives index -1 and an empty field combo.
        // cbxFormChange must refill the field combo for the chosen form before the field is looked
        // up in it; otherwise findData would search the previous form's fields.
        const int form = TFormStore(*fHost.Connection).FormOfField(control->FkFormField());
        cbxForm->setCurrentIndex(form ? cbxForm->findData(form) : -1);
        cbxFormChange();
        cbxFormField->setCurrentIndex(cbxFormField->findData(control->FkFormField()));
        cbxFormField->setToolTip(cbxFormField->currentText());
    }
    if (another) {
        LayoutGeneral(control);
        // The names of data fields cannot be edited.
        edtName->setReadOnly(IsDataFieldType(control->FieldType()));
        if (control->FieldType() == T::View)
            FillViewsPanel(control);
    }
}

// Shows only the panels that fit the type. Example: a List with the Relation list type shows
// pnList, pnRelationList, pnDefValue, ckRequired and ckReadOnly. It hides pnValues (the list type
// is not Fixed), ckUpperCase (the list type is not Automatic) and ckUnique.
void TfrmFormEdit::LayoutGeneral(TControlField* control)
{
    const T type = control->FieldType();
    const TListType list = control->ListType();
    const bool data = IsDataFieldType(type);
    const bool entry = OneOf(type, { T::Text, T::Numeric, T::Currency, T::Password, T::List, T::Date, T::Memo });
    pnCaption->setVisible(data || type == T::Label || type == T::Button);
    pnList->setVisible(type == T::List);
    pnValues->setVisible(type == T::RadioButton || (type == T::List && list == TListType::Fixed));
    pnRelationList->setVisible(type == T::List && list == TListType::Relation);
    pnCurrencyString->setVisible(type == T::Currency);
    pnDefValue->setVisible(OneOf(type, { T::Text, T::Numeric, T::List, T::Memo }));
    ckUpperCase->setVisible(OneOf(type, { T::Text, T::Memo }) || (type == T::List && list == TListType::Automatic));
    ckRequired->setVisible(entry);
    ckReadOnly->setVisible(entry);
    ckUnique->setVisible(OneOf(type, { T::Text, T::Numeric, T::Date }));
    pnFixedImage->setVisible(type == T::FixedImage);
    pnViews->setVisible(type == T::View);
}

// Writes every editor's value back to the control, whatever the type; LayoutGeneral decides which
// of them the user can see.
void TfrmFormEdit::ApplyOwnProperties(TControlField* control)
{
    control->setVisible(ckVisible->isChecked());
    control->SetFieldEnabled(ckEnabled->isChecked());
    control->SetReadOnly(ckReadOnly->isChecked());
    control->SetRequired(ckRequired->isChecked());
    control->SetAUnique(ckUnique->isChecked());
    control->SetUppercase(ckUpperCase->isChecked());
    control->SetDefaultValue(edtDefValue->text());
    control->SetCurrencyString(edtCurrencyString->text());
    control->SetUseSysCurrency(ckUseSysCurrencyString->isChecked());
    // After the system-currency flag is set, the box is refilled from the control so that it shows
    // the string the control now reports.
    edtCurrencyString->setEnabled(!ckUseSysCurrencyString->isChecked());
    edtCurrencyString->setText(control->CurrencyString());
    control->SetUseIntegrity(ckUseIntegrity->isChecked());
    // The checks run in this order; with no radio button checked the list type falls through to
    // Profile.
    const TListType list = rbAutoList->isChecked() ? TListType::Automatic
        : rbFixedList->isChecked()                 ? TListType::Fixed
        : rbRelationList->isChecked()              ? TListType::Relation
                                                   : TListType::Profile;
    control->SetListType(list);
    // Only relation lists keep a field key. With no field chosen, currentData is invalid and toInt
    // gives 0.
    control->SetFkFormField(list == TListType::Relation ? cbxFormField->currentData().toInt() : 0);
    // Rerun because the list type may have just changed, for example Fixed to Relation, which
    // shows pnRelationList and hides pnValues.
    LayoutGeneral(control);
    if (control->FieldType() == T::View) {
        // The link is held to the control: a field not stored yet gets its key at the save.
        auto* linked = reinterpret_cast<TControlField*>(cbxViewsField->currentData(ControlRole).value<quintptr>());
        // The stored address is used only if it is still one of Controls(); otherwise the link is
        // cleared, and FkFormField follows the linked field's key, or 0.
        control->SetLinkedField(Controls().contains(linked) ? linked : nullptr);
        control->SetFkFormField(control->LinkedField() ? control->LinkedField()->PkFormField() : 0);
        QList<int> views;
        // The keys of the checked views are collected in list order and stored through ViewValues
        // as a single value.
        for (int i = 0; i < lvViews->count(); ++i)
            if (lvViews->item(i)->checkState() == Qt::Checked)
                views << lvViews->item(i)->data(Qt::UserRole).toInt();
        control->SetValues({ ViewValues(views) });
    } else {
        // Every other type takes the values box text, split by TextLines.
        control->SetValues(TextLines(edtValues->toPlainText()));
    }
}

// Fills cbxForm with the forms OtherForms returns for this form's id, each keyed by its form key
// for findData in FillOwnProperties.
void TfrmFormEdit::FillFormList()
{
    cbxForm->clear();
    for (const TKeyCaption& form : TFormStore(*fHost.Connection).OtherForms(fHost.ObjectId))
        cbxForm->addItem(form.Caption, form.Key);
    cbxForm->setCurrentIndex(-1); // no form until one is chosen
}

// Refills cbxFormField with the data fields of the chosen form. It leaves it empty when no form is
// chosen (index -1), as after FillFormList.
void TfrmFormEdit::cbxFormChange()
{
    cbxFormField->clear();
    cbxForm->setToolTip(cbxForm->currentText());
    if (cbxForm->currentIndex() < 0)
        return;
    for (const TKeyCaption& field : TFormStore(*fHost.Connection).DataFields(cbxForm->currentData().toInt()))
        cbxFormField->addItem(field.Caption, field.Key);
}

void TfrmFormEdit::FillViewsPanel(TControlField* view)
{
    // std::exchange keeps the earlier guard value, so a fill inside an already guarded section
    // leaves fPropsGuard raised at the end.
    const bool wasGuarded = std::exchange(fPropsGuard, true);
    QList<TControlField*> fields;
    for (TControlField* control : Controls())
        if (IsDataFieldType(control->FieldType()))
            fields << control;
    // A stable sort keeps controls with equal captions in the stacking order given by Controls().
    std::stable_sort(fields.begin(), fields.end(),
        [](TControlField* a, TControlField* b) { return a->GetCaption() < b->GetCaption(); });
    cbxViewsField->clear();
    int chosen = -1;
    for (TControlField* field : fields) {
        cbxViewsField->addItem(field->GetCaption());
        cbxViewsField->setItemData(cbxViewsField->count() - 1, QVariant::fromValue(quintptr(field)), ControlRole);
        // A match is found either by the linked pointer, for a field not yet stored, or by the
        // stored key. A key of 0 is skipped so it cannot match every field whose own key is also
        // 0; when several entries match, the last one wins.
        if (field == view->LinkedField() || (view->FkFormField() != 0 && field->PkFormField() == view->FkFormField()))
            chosen = cbxViewsField->count() - 1;
    }
    cbxViewsField->setCurrentIndex(chosen);
    lvViews->clear();
    // The stored values are joined into one string, in which HasView looks for each view key.
    const QString values = view->Values().join(QString());
    for (const TKeyCaption& v : TFormStore(*fHost.Connection).Views()) {
        auto* item = new QListWidgetItem(v.Caption, lvViews);
        item->setData(Qt::UserRole, v.Key);
        item->setCheckState(HasView(values, v.Key) ? Qt::Checked : Qt::Unchecked);
    }
    fPropsGuard = wasGuarded;
}
