// The property pages: the listed item's settings, written back as they change, and the
// report's and the section's own when no item is listed.
#include "UReportEdit.h"

#include "EditorParts.h"
#include "TColorButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using T = TDesignFieldType;

} // namespace

QWidget* TfrmReportEdit::CreateGeneralPage()
{
    // Each colour button writes its change back through RunPropertiesChange.
    const auto color = [&](TColorButton*& button, const char* name) {
        button = Named(new TColorButton, name);
        connect(button, &TColorButton::ColorChanged, this, &TfrmReportEdit::RunPropertiesChange);
        return button;
    };
    QWidget* caption = CaptionPart();
    QWidget* picture = PicturePart();

    auto* attributes = new QFormLayout;
    spFontSize = Named(new QSpinBox, "spFontSize");
    // The size is limited to 4 to 200, and 12 is the starting value before any item is shown.
    spFontSize->setRange(4, 200);
    spFontSize->setValue(12);
    connect(spFontSize, &QSpinBox::valueChanged, this, &TfrmReportEdit::RunPropertiesChange);
    attributes->addRow(Named(new QLabel, "lbFontSize"), spFontSize);
    attributes->addRow(Named(new QLabel, "lbFontColor"), color(scFontColor, "scFontColor"));
    auto* style = new QHBoxLayout;
    style->addWidget(PropertyCheck(ckBold, "ckBold"));
    style->addWidget(PropertyCheck(ckItalic, "ckItalic"));
    attributes->addRow(style);
    pnAttributs = NamedPart("pnAttributs", attributes);

    auto* background = new QFormLayout;
    background->addRow(Named(new QLabel, "lbColor"), color(scColor, "scColor"));
    background->addRow(PropertyCheck(ckBGFill, "ckBGFill"));
    pnColor = NamedPart("pnColor", background);

    auto* line = new QFormLayout;
    line->addRow(Named(new QLabel, "lbLineColor"), color(scLineColor, "scLineColor"));
    pnLineColor = NamedPart("pnLineColor", line);

    return GeneralPage({ caption, picture, pnAttributs, pnColor, pnLineColor });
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
    // activated fires only when the user picks an entry, not on the setCurrentIndex in LoadReport.
    connect(cbxReportType, &QComboBox::activated, this, [this] { Run([this] { cbxReportTypeChange(); }); });
    form->addRow(Named(new QLabel, "lbReportType"), cbxReportType);
    form->addRow(Named(new QLabel, "lbCategory"), CreateCategoryBox());
    CreateIconButtons();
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
    // valueChanged also fires on setValue in code, which is why spSectionHeightChange checks
    // fPropsGuard and UpdateSectionFigures sets it.
    connect(spSectionHeight, &QSpinBox::valueChanged, this, [this] { Run([this] { spSectionHeightChange(); }); });
    form->addRow(Named(new QLabel, "lbSectionHeight"), spSectionHeight);
    edtSectionHeightMM = Named(new QLineEdit, "edtSectionHeightMM");
    edtSectionHeightMM->setReadOnly(true);
    form->addRow(Named(new QLabel, "lbSectionHeightMM"), edtSectionHeightMM);
    edtRowCount = Named(new QLineEdit, "edtRowCount");
    edtRowCount->setReadOnly(true);
    form->addRow(Named(new QLabel, "lbRowCount"), edtRowCount);
    ckFillTable = Named(new QCheckBox, "ckFillTable");
    // clicked fires only on user action, so setChecked during loading does not mark the report
    // modified.
    connect(ckFillTable, &QCheckBox::clicked, this, [this] { SetModified(); });
    form->addRow(ckFillTable);
    return page;
}

void TfrmReportEdit::ShowOwnPages(bool shown)
{
    pcProperties->setTabVisible(pcProperties->indexOf(tsReport), shown);
    // The section page is never shown for a non-table report, even when the report's own pages
    // are.
    pcProperties->setTabVisible(pcProperties->indexOf(tsSection), shown && IsTableReport(ReportType()));
}

void TfrmReportEdit::ShowObjectProperties()
{
    ShowPropertyPages(false);
    pcProperties->setCurrentWidget(tsReport);
    UpdateSectionFigures();
}

void TfrmReportEdit::UpdateSectionFigures()
{
    if (!fSurface)
        return;
    // Setting the spin box would otherwise resize the panel and mark the report modified. The old
    // guard value is restored rather than cleared, so a caller that had already set it stays
    // guarded.
    const bool wasGuarded = std::exchange(fPropsGuard, true);
    spSectionHeight->setValue(fSurface->height());
    fPropsGuard = wasGuarded;
    edtSectionHeightMM->setText(QString::number(PixelsToMillimetres(spSectionHeight->value())));
    // The row count is derived from the page height of the current type and the heights of all
    // three sections.
    edtRowCount->setText(QString::number(RowsPerPage(
        ReportPage(ReportType()).Height, pnReportHeader->height(), pnReportFooter->height(), pnReportBody->height())));
}

void TfrmReportEdit::spSectionHeightChange()
{
    // Ignored during loading or updates, or when there is no active section.
    if (fPropsGuard || !fSurface)
        return;
    fSurface->setFixedHeight(spSectionHeight->value());
    UpdateSectionFigures();
    SetModified();
}

void TfrmReportEdit::cbxReportTypeChange()
{
    ApplyReportType();
    // For non-table reports the shown control is forgotten before ShowProperties runs.
    if (!IsTableReport(ReportType()))
        fShownControl = nullptr;
    ShowProperties();
}

void TfrmReportEdit::FillOwnProperties(TControlField* item, bool another)
{
    ckHeader->setChecked(item->AHeader());
    scColor->SetColor(item->Color());
    ckBGFill->setChecked(item->BgFill());
    scLineColor->SetColor(item->LineColor());
    scFontColor->SetColor(item->FontColor());
    spFontSize->setValue(item->FontSize());
    ckBold->setChecked(item->FontStyle().testFlag(TFontStyle::Bold));
    ckItalic->setChecked(item->FontStyle().testFlag(TFontStyle::Italic));
    ckShowLabel->setChecked(item->ShowLabel());
    // The page layout is redone only when a different item is listed; the same item keeps its
    // layout.
    if (another)
        LayoutGeneral(item->FieldType());
}

void TfrmReportEdit::LayoutGeneral(TDesignFieldType type)
{
    // Text-like types get font attributes; colour also applies to shapes, and line colour only to
    // shapes.
    const bool attributes
        = OneOf(type, { T::Text, T::Numeric, T::Currency, T::List, T::Date, T::RadioButton, T::Label, T::Memo });
    pnCaption->setVisible(IsDataFieldType(type) || type == T::Label);
    pnFixedImage->setVisible(type == T::FixedImage);
    pnAttributs->setVisible(attributes);
    pnColor->setVisible(attributes || type == T::Shape);
    pnLineColor->setVisible(type == T::Shape);
}

void TfrmReportEdit::ApplyOwnProperties(TControlField* item)
{
    item->SetAHeader(ckHeader->isChecked());
    item->SetColor(scColor->Color());
    item->SetBgFill(ckBGFill->isChecked());
    item->SetLineColor(scLineColor->Color());
    item->SetFontColor(scFontColor->Color());
    item->SetFontSize(spFontSize->value());
    // The style is built from scratch with only bold and italic, so any other flag on the item is
    // dropped.
    TFontStyles style;
    style.setFlag(TFontStyle::Bold, ckBold->isChecked());
    style.setFlag(TFontStyle::Italic, ckItalic->isChecked());
    item->SetFontStyle(style);
    item->SetShowLabel(ckShowLabel->isChecked());
}
