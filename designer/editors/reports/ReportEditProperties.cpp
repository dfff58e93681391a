// The property pages: the listed item's settings, written back as they change, and the
// report's and the section's own when no item is listed.
#include "UReportEdit.h"

#include "EditorParts.h"
#include "MessageBox.h"
#include "TColorButton.h"
#include "TDesignSurface.h"
#include "ULang.h"
#include "UControlField.h"
#include "UFieldImages.h"
#include "UObjSizer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using T = TDesignFieldType;

} // namespace

QWidget* TfrmReportEdit::CreateGeometryPage()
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
    for (auto [box, name] : { std::pair { &ckLocked, "ckLocked" }, { &ckHeader, "ckHeader" },
             { &ckShowLabel, "ckShowLabel" } }) {
        *box = Named(new QCheckBox, name);
        connect(*box, &QCheckBox::clicked, this, [this] { Run([this] { PropertiesChange(); }); });
        form->addRow(*box);
    }
    return page;
}

QWidget* TfrmReportEdit::CreateGeneralPage()
{
    const auto changed = [this] { Run([this] { PropertiesChange(); }); };
    const auto check = [&](QCheckBox*& box, const char* name) {
        box = Named(new QCheckBox, name);
        connect(box, &QCheckBox::clicked, this, changed);
        return box;
    };
    const auto color = [&](TColorButton*& button, const char* name) {
        button = Named(new TColorButton, name);
        connect(button, &TColorButton::ColorChanged, this, changed);
        return button;
    };
    auto* content = new QWidget;
    auto* parts = new QVBoxLayout(content);
    parts->setContentsMargins(4, 4, 4, 4);

    auto* caption = new QFormLayout;
    edtCaption = Named(new QLineEdit, "edtCaption");
    connect(edtCaption, &QLineEdit::textEdited, this, changed);
    caption->addRow(Named(new QLabel, "lbCaption"), edtCaption);
    pnCaption = NamedPart("pnCaption", caption);
    parts->addWidget(pnCaption);

    auto* picture = new QVBoxLayout;
    auto* buttons = new QHBoxLayout;
    btnSelectImage = Named(new QToolButton, "btnSelectImage");
    connect(btnSelectImage, &QToolButton::clicked, this, [this] {
        Run([this] {
            if (TControlField* item = SelectedEntryItem())
                SelectItemPicture(item);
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

    auto* attributes = new QFormLayout;
    spFontSize = Named(new QSpinBox, "spFontSize");
    spFontSize->setRange(4, 200);
    spFontSize->setValue(12);
    connect(spFontSize, &QSpinBox::valueChanged, this, changed);
    attributes->addRow(Named(new QLabel, "lbFontSize"), spFontSize);
    attributes->addRow(Named(new QLabel, "lbFontColor"), color(scFontColor, "scFontColor"));
    auto* style = new QHBoxLayout;
    style->addWidget(check(ckBold, "ckBold"));
    style->addWidget(check(ckItalic, "ckItalic"));
    attributes->addRow(style);
    pnAttributs = NamedPart("pnAttributs", attributes);
    parts->addWidget(pnAttributs);

    auto* background = new QFormLayout;
    background->addRow(Named(new QLabel, "lbColor"), color(scColor, "scColor"));
    background->addRow(check(ckBGFill, "ckBGFill"));
    pnColor = NamedPart("pnColor", background);
    parts->addWidget(pnColor);

    auto* line = new QFormLayout;
    line->addRow(Named(new QLabel, "lbLineColor"), color(scLineColor, "scLineColor"));
    pnLineColor = NamedPart("pnLineColor", line);
    parts->addWidget(pnLineColor);
    parts->addStretch(1);

    auto* scroll = Named(new QScrollArea, "tsGeneral");
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    return scroll;
}

QWidget* TfrmReportEdit::CreateReportPage()
{
    auto* page = Named(new QWidget, "tsReport");
    auto* form = new QFormLayout(page);
    lbPageSize = Named(new QLabel, "lbPageSize");
    lbPageSizeMM = Named(new QLabel, "lbPageSizeMM");
    form->addRow(Named(new QLabel, "lbPage"), lbPageSize);
    form->addRow(QString(), lbPageSizeMM);
    cbxReportType = Named(new QComboBox, "cbxReportType");
    for (int i = 0; i < 4; ++i) // the four report types: the language file gives their texts
        cbxReportType->addItem(QString());
    connect(cbxReportType, &QComboBox::activated, this, [this] { Run([this] { cbxReportTypeChange(); }); });
    form->addRow(Named(new QLabel, "lbReportType"), cbxReportType);
    cbxCategory = Named(new QComboBox, "cbxCategory");
    cbxCategory->setEditable(true);
    connect(cbxCategory, &QComboBox::editTextChanged, this, [this] {
        if (fPropsGuard)
            return;
        SetModified();
        fRefreshObjects = true;
    });
    form->addRow(Named(new QLabel, "lbCategory"), cbxCategory);
    imgIcon = Named(new QLabel, "imgIcon");
    imgIcon->setFixedSize(34, 34);
    imgIcon->setFrameShape(QFrame::Box);
    imgIcon->setAlignment(Qt::AlignCenter);
    btnSelectIcon = Named(new QToolButton, "btnSelectIcon");
    connect(btnSelectIcon, &QToolButton::clicked, this, [this] { Run([this] { btnSelectIconClick(); }); });
    btnEraseIcon = Named(new QToolButton, "btnEraseIcon");
    connect(btnEraseIcon, &QToolButton::clicked, this, [this] { btnEraseIconClick(); });
    form->addRow(Named(new QLabel, "lbIcon"), imgIcon);
    auto* icon = new QHBoxLayout;
    icon->addWidget(btnSelectIcon);
    icon->addWidget(btnEraseIcon);
    icon->addStretch();
    form->addRow(QString(), icon);
    return page;
}

QWidget* TfrmReportEdit::CreateSectionPropertiesPage()
{
    auto* page = Named(new QWidget, "tsSection");
    auto* form = new QFormLayout(page);
    spSectionHeight = Named(new QSpinBox, "spSectionHeight");
    spSectionHeight->setRange(5, 10000);
    spSectionHeight->setValue(300);
    connect(spSectionHeight, &QSpinBox::valueChanged, this, [this] { Run([this] { spSectionHeightChange(); }); });
    form->addRow(Named(new QLabel, "lbSectionHeight"), spSectionHeight);
    edtSectionHeightMM = Named(new QLineEdit, "edtSectionHeightMM");
    edtSectionHeightMM->setReadOnly(true);
    form->addRow(Named(new QLabel, "lbSectionHeightMM"), edtSectionHeightMM);
    edtRowCount = Named(new QLineEdit, "edtRowCount");
    edtRowCount->setReadOnly(true);
    form->addRow(Named(new QLabel, "lbRowCount"), edtRowCount);
    ckFillTable = Named(new QCheckBox, "ckFillTable");
    connect(ckFillTable, &QCheckBox::clicked, this, [this] { SetModified(); });
    form->addRow(ckFillTable);
    return page;
}

void TfrmReportEdit::ShowPropertyPages(bool item)
{
    for (QWidget* page : { tsGeometry, tsInformation, tsGeneral })
        pcProperties->setTabVisible(pcProperties->indexOf(page), item);
    pcProperties->setTabVisible(pcProperties->indexOf(tsReport), !item);
    pcProperties->setTabVisible(pcProperties->indexOf(tsSection), !item && IsTableReport(ReportType()));
}

void TfrmReportEdit::ShowProperties()
{
    TControlField* item = SelectedEntryItem();
    if (item && (!ObjectSizer->Attached() || FramedItem())) {
        TimerShowFormProperties->stop();
        FillProperties(item);
    } else {
        fShownItem = nullptr;
        TimerShowFormProperties->start();
    }
}

void TfrmReportEdit::TimerShowFormPropertiesTimer()
{
    ShowPropertyPages(false);
    pcProperties->setCurrentWidget(tsReport);
    UpdateSectionFigures();
}

void TfrmReportEdit::UpdateSectionFigures()
{
    if (!fActivePanel)
        return;
    const bool wasGuarded = std::exchange(fPropsGuard, true);
    spSectionHeight->setValue(fActivePanel->height());
    fPropsGuard = wasGuarded;
    edtSectionHeightMM->setText(QString::number(PixelsToMillimetres(spSectionHeight->value())));
    edtRowCount->setText(QString::number(RowsPerPage(
        ReportPage(ReportType()).Height, pnReportHeader->height(), pnReportFooter->height(), pnReportBody->height())));
}

void TfrmReportEdit::spSectionHeightChange()
{
    if (fPropsGuard || !fActivePanel)
        return;
    fActivePanel->setFixedHeight(spSectionHeight->value());
    UpdateSectionFigures();
    SetModified();
}

void TfrmReportEdit::cbxReportTypeChange()
{
    ApplyReportType();
    if (!IsTableReport(ReportType()))
        fShownItem = nullptr;
    ShowProperties();
}

void TfrmReportEdit::FillProperties(TControlField* item)
{
    const bool wasGuarded = std::exchange(fPropsGuard, true);
    spLeft->setValue(item->x());
    spTop->setValue(item->y());
    spWidth->setValue(item->width());
    spHeight->setValue(item->height());
    ckLocked->setChecked(item->Locked());
    ckHeader->setChecked(item->AHeader());
    scColor->SetColor(item->Color());
    ckBGFill->setChecked(item->BgFill());
    scLineColor->SetColor(item->LineColor());
    scFontColor->SetColor(item->FontColor());
    spFontSize->setValue(item->FontSize());
    ckBold->setChecked(item->FontStyle().testFlag(TFontStyle::Bold));
    ckItalic->setChecked(item->FontStyle().testFlag(TFontStyle::Italic));
    ckShowLabel->setChecked(item->ShowLabel());
    edtCaption->setText(item->GetCaption());
    edtName->setText(item->FieldName());
    imgFieldType->setPixmap(FieldTypeIcon(item->FieldType(), TIconSize::Big));
    if (item != fShownItem) {
        fShownItem = item;
        LayoutGeneral(item->FieldType());
        ckStretch->setChecked(item->PictureAttrs().testFlag(TPictureAttr::Stretch));
        ckProportional->setChecked(item->PictureAttrs().testFlag(TPictureAttr::Proportional));
        ckCenter->setChecked(item->PictureAttrs().testFlag(TPictureAttr::Center));
    }
    ShowPropertyPages(true);
    fPropsGuard = wasGuarded;
}

void TfrmReportEdit::LayoutGeneral(TDesignFieldType type)
{
    const bool attributes
        = OneOf(type, { T::Text, T::Numeric, T::Currency, T::List, T::Date, T::RadioButton, T::Label, T::Memo });
    pnCaption->setVisible(IsDataFieldType(type) || type == T::Label);
    pnFixedImage->setVisible(type == T::FixedImage);
    pnAttributs->setVisible(attributes);
    pnColor->setVisible(attributes || type == T::Shape);
    pnLineColor->setVisible(type == T::Shape);
}

void TfrmReportEdit::PropertiesChange()
{
    TControlField* item = SelectedEntryItem();
    if (!item || fPropsGuard)
        return;
    // A rename is checked before anything is applied: a refused name changes nothing.
    if (const QString name = edtName->text(); !name.isEmpty() && QLatin1Char('_') + name != item->Name()) {
        try {
            item->SetName(QLatin1Char('_') + name);
        } catch (const EZidoError& e) {
            const bool wasGuarded = std::exchange(fPropsGuard, true);
            fShownItem = nullptr;
            FillProperties(item);
            fPropsGuard = wasGuarded;
            ErrorBox(this, e.Message());
            return;
        }
    }
    fPropsGuard = true;
    SetModified();
    const QRect bounds = item->geometry();
    item->SetBounds(QRect(spLeft->value(), spTop->value(), spWidth->value(), spHeight->value()));
    item->SetLocked(ckLocked->isChecked());
    item->SetAHeader(ckHeader->isChecked());
    item->SetColor(scColor->Color());
    item->SetBgFill(ckBGFill->isChecked());
    item->SetLineColor(scLineColor->Color());
    item->SetFontColor(scFontColor->Color());
    item->SetFontSize(spFontSize->value());
    TFontStyles style;
    style.setFlag(TFontStyle::Bold, ckBold->isChecked());
    style.setFlag(TFontStyle::Italic, ckItalic->isChecked());
    item->SetFontStyle(style);
    item->SetShowLabel(ckShowLabel->isChecked());
    item->SetCaption(edtCaption->text());
    if (QListWidgetItem* entry = EntryOf(item))
        entry->setText(edtCaption->text().isEmpty() ? edtName->text() : edtCaption->text());
    TPictureAttrs attrs;
    attrs.setFlag(TPictureAttr::Stretch, ckStretch->isChecked());
    attrs.setFlag(TPictureAttr::Proportional, ckProportional->isChecked());
    attrs.setFlag(TPictureAttr::Center, ckCenter->isChecked());
    item->SetPictureAttrs(attrs);
    if (item->geometry() != bounds) {
        ObjectSizer->Refit();
        PlaceTools();
    }
    if (ObjectSizer->Attached())
        ObjectSizer->SetLocked(item->Locked());
    else
        SelectItem(item);
    item->update();
    ObjectSizer->update();
    fPropsGuard = false;
    UpdateActions();
}
