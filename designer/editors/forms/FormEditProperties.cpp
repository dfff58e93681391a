// The property panel: the settings of the listed control, written back as they change.
#include "UFormEdit.h"

#include "FormRules.h"
#include "FormStore.h"
#include "EditorParts.h"
#include "MessageBox.h"
#include "ULang.h"
#include "UFieldImages.h"
#include "UObjSizer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using T = TDesignFieldType;

constexpr int ControlRole = Qt::UserRole + 1;

} // namespace

QWidget* TfrmFormEdit::CreateGeometryPage()
{
    auto* page = Named(new QWidget, "tsGeometry");
    auto* form = new QFormLayout(page);
    const auto spin = [&](QSpinBox*& box, const char* name, const char* label) {
        box = Named(new QSpinBox, name);
        box->setRange(-10000, 10000);
        connect(box, &QSpinBox::valueChanged, this, [this] { Run([this] { PropertiesChange(); }); });
        form->addRow(Named(new QLabel, label), box);
    };
    spin(spLeft, "spLeft", "lbLeft");
    spin(spTop, "spTop", "lbTop");
    spin(spWidth, "spWidth", "lbWidth");
    spin(spHeight, "spHeight", "lbHeight");
    for (auto [box, name] : { std::pair { &ckLocked, "ckLocked" }, { &ckVisible, "ckVisible" },
             { &ckEnabled, "ckEnabled" }, { &ckReadOnly, "ckReadOnly" } }) {
        *box = Named(new QCheckBox, name);
        connect(*box, &QCheckBox::clicked, this, [this] { Run([this] { PropertiesChange(); }); });
        form->addRow(*box);
    }
    return page;
}

QWidget* TfrmFormEdit::CreateGeneralPage()
{
    const auto changed = [this] { Run([this] { PropertiesChange(); }); };
    const auto check = [&](QCheckBox*& box, const char* name) {
        box = Named(new QCheckBox, name);
        connect(box, &QCheckBox::clicked, this, changed);
        return box;
    };
    const auto edit = [&](QLineEdit*& line, const char* name) {
        line = Named(new QLineEdit, name);
        connect(line, &QLineEdit::textEdited, this, changed);
        return line;
    };
    auto* content = new QWidget;
    auto* parts = new QVBoxLayout(content);
    parts->setContentsMargins(4, 4, 4, 4);

    auto* caption = new QFormLayout;
    caption->addRow(Named(new QLabel, "lbCaption"), edit(edtCaption, "edtCaption"));
    pnCaption = NamedPart("pnCaption", caption);
    parts->addWidget(pnCaption);
    parts->addWidget(check(ckRequired, "ckRequired"));
    parts->addWidget(check(ckUpperCase, "ckUpperCase"));
    parts->addWidget(check(ckUnique, "ckUnique"));

    auto* list = new QVBoxLayout;
    for (auto [radio, name] : { std::pair { &rbFixedList, "rbFixedList" }, { &rbAutoList, "rbAutoList" },
             { &rbRelationList, "rbRelationList" }, { &rbProfilList, "rbProfilList" } }) {
        *radio = Named(new QRadioButton, name);
        connect(*radio, &QRadioButton::clicked, this, changed);
        list->addWidget(*radio);
    }
    pnList = NamedPart("pnList", list);
    parts->addWidget(pnList);

    auto* values = new QVBoxLayout;
    edtValues = Named(new QPlainTextEdit, "edtValues");
    edtValues->setFixedHeight(80);
    connect(edtValues, &QPlainTextEdit::textChanged, this, changed);
    values->addWidget(Named(new QLabel, "lbValues"));
    values->addWidget(edtValues);
    pnValues = NamedPart("pnValues", values);
    parts->addWidget(pnValues);

    auto* relation = new QFormLayout;
    cbxForm = Named(new QComboBox, "cbxForm");
    connect(cbxForm, &QComboBox::activated, this, [this] { Run([this] { cbxFormChange(); }); });
    cbxFormField = Named(new QComboBox, "cbxFormField");
    connect(cbxFormField, &QComboBox::activated, this, [this] {
        cbxFormField->setToolTip(cbxFormField->currentText());
        Run([this] { PropertiesChange(); });
    });
    relation->addRow(Named(new QLabel, "lbForm"), cbxForm);
    relation->addRow(Named(new QLabel, "lbFormField"), cbxFormField);
    relation->addRow(check(ckUseIntegrity, "ckUseIntegrity"));
    pnRelationList = NamedPart("pnRelationList", relation);
    parts->addWidget(pnRelationList);

    auto* currency = new QFormLayout;
    edtCurrencyString = edit(edtCurrencyString, "edtCurrencyString");
    edtCurrencyString->setMaxLength(4);
    currency->addRow(Named(new QLabel, "lbCurrencyString"), edtCurrencyString);
    currency->addRow(check(ckUseSysCurrencyString, "ckUseSysCurrencyString"));
    pnCurrencyString = NamedPart("pnCurrencyString", currency);
    parts->addWidget(pnCurrencyString);

    auto* defValue = new QFormLayout;
    defValue->addRow(Named(new QLabel, "lbDefValue"), edit(edtDefValue, "edtDefValue"));
    pnDefValue = NamedPart("pnDefValue", defValue);
    parts->addWidget(pnDefValue);

    auto* picture = new QVBoxLayout;
    auto* buttons = new QHBoxLayout;
    btnSelectImage = Named(new QToolButton, "btnSelectImage");
    connect(btnSelectImage, &QToolButton::clicked, this, [this] {
        Run([this] {
            if (TControlField* control = SelectedEntryControl())
                SelectFieldPicture(control);
        });
    });
    btnEraseImage = Named(new QToolButton, "btnEraseImage");
    connect(btnEraseImage, &QToolButton::clicked, this, [this] { btnEraseImageClick(); });
    buttons->addWidget(btnSelectImage);
    buttons->addWidget(btnEraseImage);
    buttons->addStretch();
    picture->addLayout(buttons);
    picture->addWidget(check(ckStretch, "ckStretch"));
    picture->addWidget(check(ckProportional, "ckProportional"));
    picture->addWidget(check(ckCenter, "ckCenter"));
    pnFixedImage = NamedPart("pnFixedImage", picture);
    parts->addWidget(pnFixedImage);

    auto* views = new QVBoxLayout;
    cbxViewsField = Named(new QComboBox, "cbxViewsField");
    connect(cbxViewsField, &QComboBox::activated, this, changed);
    lvViews = Named(new QListWidget, "lvViews");
    lvViews->setFixedHeight(100);
    TimerViews = new QTimer(this);
    TimerViews->setSingleShot(true);
    TimerViews->setInterval(50);
    connect(TimerViews, &QTimer::timeout, this, changed);
    connect(lvViews, &QListWidget::itemChanged, this, [this] {
        if (!fPropsGuard)
            TimerViews->start();
    });
    views->addWidget(Named(new QLabel, "lbViewsField"));
    views->addWidget(cbxViewsField);
    views->addWidget(Named(new QLabel, "lbViews"));
    views->addWidget(lvViews);
    pnViews = NamedPart("pnViews", views);
    parts->addWidget(pnViews);
    parts->addStretch(1);

    auto* scroll = Named(new QScrollArea, "tsGeneral");
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    return scroll;
}

void TfrmFormEdit::ShowPropertyPages(bool control)
{
    for (QWidget* page : { tsGeometry, tsInformation, tsGeneral })
        pcProperties->setTabVisible(pcProperties->indexOf(page), control);
    for (QWidget* page : { tsForm, tsTabs })
        pcProperties->setTabVisible(pcProperties->indexOf(page), !control);
}

void TfrmFormEdit::ShowProperties()
{
    TControlField* control = SelectedEntryControl();
    if (control && (!ObjectSizer->Attached() || FramedControl())) {
        TimerShowFormProperties->stop();
        FillProperties(control);
    } else {
        fShownControl = nullptr;
        TimerShowFormProperties->start();
    }
}

void TfrmFormEdit::TimerShowFormPropertiesTimer()
{
    fPropsGuard = true;
    spFormWidth->setValue(pcForm->width());
    spFormHeight->setValue(pcForm->height());
    fPropsGuard = false;
    // From a control's pages to the form's; the tabs page stays where the user left it.
    const bool formPages = pcProperties->currentWidget() == tsForm || pcProperties->currentWidget() == tsTabs;
    ShowPropertyPages(false);
    if (!formPages)
        pcProperties->setCurrentWidget(tsForm);
}

void TfrmFormEdit::FillProperties(TControlField* control)
{
    const bool wasGuarded = std::exchange(fPropsGuard, true);
    spLeft->setValue(control->x());
    spTop->setValue(control->y());
    spWidth->setValue(control->width());
    spHeight->setValue(control->height());
    ckLocked->setChecked(control->Locked());
    ckVisible->setChecked(!control->isHidden());
    ckEnabled->setChecked(control->FieldEnabled());
    ckReadOnly->setChecked(control->ReadOnly());
    edtCaption->setText(control->GetCaption());
    ckRequired->setChecked(control->Required());
    ckUpperCase->setChecked(control->Uppercase());
    ckUnique->setChecked(control->AUnique());
    edtDefValue->setText(control->DefaultValue());
    ckUseSysCurrencyString->setChecked(control->UseSysCurrency());
    edtCurrencyString->setText(control->CurrencyString());
    edtCurrencyString->setEnabled(!control->UseSysCurrency());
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
        const int form = TFormStore(*fHost.Connection).FormOfField(control->FkFormField());
        cbxForm->setCurrentIndex(form ? cbxForm->findData(form) : -1);
        cbxFormChange();
        cbxFormField->setCurrentIndex(cbxFormField->findData(control->FkFormField()));
        cbxFormField->setToolTip(cbxFormField->currentText());
    }
    edtName->setText(control->FieldName());
    imgFieldType->setPixmap(FieldTypeIcon(control->FieldType(), TIconSize::Big));
    if (control != fShownControl) {
        fShownControl = control;
        LayoutGeneral(control);
        edtName->setReadOnly(IsDataFieldType(control->FieldType()));
        ckStretch->setChecked(control->PictureAttrs().testFlag(TPictureAttr::Stretch));
        ckProportional->setChecked(control->PictureAttrs().testFlag(TPictureAttr::Proportional));
        ckCenter->setChecked(control->PictureAttrs().testFlag(TPictureAttr::Center));
        if (control->FieldType() == T::View)
            FillViewsPanel(control);
    }
    ShowPropertyPages(true);
    fPropsGuard = wasGuarded;
}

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

void TfrmFormEdit::PropertiesChange()
{
    TControlField* control = SelectedEntryControl();
    if (!control || fPropsGuard)
        return;
    fPropsGuard = true;
    SetModified();
    const QRect bounds = control->geometry();
    control->SetBounds(QRect(spLeft->value(), spTop->value(), spWidth->value(), spHeight->value()));
    control->setVisible(ckVisible->isChecked());
    control->SetLocked(ckLocked->isChecked());
    control->SetFieldEnabled(ckEnabled->isChecked());
    control->SetReadOnly(ckReadOnly->isChecked());
    control->SetCaption(edtCaption->text());
    if (!edtName->text().isEmpty() && QLatin1Char('_') + edtName->text() != control->Name()) {
        try {
            control->SetName(QLatin1Char('_') + edtName->text());
        } catch (const EZidoError& e) {
            edtName->setText(control->FieldName());
            ErrorBox(this, e.Message());
        }
    }
    QListWidgetItem* item = ItemOf(control);
    if (item)
        item->setText(control->FieldType() == T::FixedImage || edtCaption->text().isEmpty() ? control->FieldName()
                                                                                          : edtCaption->text());
    control->SetRequired(ckRequired->isChecked());
    control->SetAUnique(ckUnique->isChecked());
    control->SetUppercase(ckUpperCase->isChecked());
    control->SetDefaultValue(edtDefValue->text());
    control->SetCurrencyString(edtCurrencyString->text());
    control->SetUseSysCurrency(ckUseSysCurrencyString->isChecked());
    edtCurrencyString->setEnabled(!ckUseSysCurrencyString->isChecked());
    edtCurrencyString->setText(control->CurrencyString());
    control->SetUseIntegrity(ckUseIntegrity->isChecked());
    const TListType list = rbAutoList->isChecked() ? TListType::Automatic
        : rbFixedList->isChecked()                 ? TListType::Fixed
        : rbRelationList->isChecked()              ? TListType::Relation
                                                   : TListType::Profile;
    control->SetListType(list);
    control->SetFkFormField(list == TListType::Relation ? cbxFormField->currentData().toInt() : 0);
    LayoutGeneral(control);
    TPictureAttrs attrs;
    attrs.setFlag(TPictureAttr::Stretch, ckStretch->isChecked());
    attrs.setFlag(TPictureAttr::Proportional, ckProportional->isChecked());
    attrs.setFlag(TPictureAttr::Center, ckCenter->isChecked());
    control->SetPictureAttrs(attrs);
    if (control->geometry() != bounds) {
        ObjectSizer->Refit();
        PlaceTools();
    }
    if (!control->isHidden()) {
        if (item)
            item->setCheckState(Qt::Checked);
        if (ObjectSizer->Attached())
            ObjectSizer->SetLocked(control->Locked());
        else
            SelectControl(control);
        control->update();
        ObjectSizer->update();
    } else {
        if (item)
            item->setCheckState(Qt::Unchecked);
        ObjectSizer->Detach();
    }
    if (control->FieldType() == T::View) {
        // The link is held to the control: a field not stored yet gets its key at the save.
        auto* linked = reinterpret_cast<TControlField*>(cbxViewsField->currentData(ControlRole).value<quintptr>());
        control->SetLinkedField(Controls().contains(linked) ? linked : nullptr);
        control->SetFkFormField(control->LinkedField() ? control->LinkedField()->PkFormField() : 0);
        QList<int> views;
        for (int i = 0; i < lvViews->count(); ++i)
            if (lvViews->item(i)->checkState() == Qt::Checked)
                views << lvViews->item(i)->data(Qt::UserRole).toInt();
        control->SetValues({ ViewValues(views) });
    } else {
        control->SetValues(TextLines(edtValues->toPlainText()));
    }
    fPropsGuard = false;
    UpdateActions();
}

void TfrmFormEdit::FillFormList()
{
    cbxForm->clear();
    for (const TKeyCaption& form : TFormStore(*fHost.Connection).OtherForms(fHost.ObjectId))
        cbxForm->addItem(form.Caption, form.Key);
    cbxForm->setCurrentIndex(-1); // no form until one is chosen
}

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
    const bool wasGuarded = std::exchange(fPropsGuard, true);
    QList<TControlField*> fields;
    for (TControlField* control : Controls())
        if (IsDataFieldType(control->FieldType()))
            fields << control;
    std::stable_sort(fields.begin(), fields.end(),
        [](TControlField* a, TControlField* b) { return a->GetCaption() < b->GetCaption(); });
    cbxViewsField->clear();
    int chosen = -1;
    for (TControlField* field : fields) {
        cbxViewsField->addItem(field->GetCaption());
        cbxViewsField->setItemData(cbxViewsField->count() - 1, QVariant::fromValue(quintptr(field)), ControlRole);
        if (field == view->LinkedField() || (view->FkFormField() != 0 && field->PkFormField() == view->FkFormField()))
            chosen = cbxViewsField->count() - 1;
    }
    cbxViewsField->setCurrentIndex(chosen);
    lvViews->clear();
    const QString values = view->Values().join(QString());
    for (const TKeyCaption& v : TFormStore(*fHost.Connection).Views()) {
        auto* item = new QListWidgetItem(v.Caption, lvViews);
        item->setData(Qt::UserRole, v.Key);
        item->setCheckState(HasView(values, v.Key) ? Qt::Checked : Qt::Unchecked);
    }
    fPropsGuard = wasGuarded;
}

void TfrmFormEdit::btnEraseImageClick()
{
    TControlField* control = SelectedEntryControl();
    if (!control)
        return;
    control->SetPictureFile({});
    control->SetPictureType(QString());
    SetModified();
}
