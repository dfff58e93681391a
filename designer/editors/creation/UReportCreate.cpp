/*
 * Runs the report creation dialog, which adds a report type row under the shared creation layout.
 * Each showing reloads categories and views, picks the first view and type and proposes the first
 * view's caption; choosing a view or type refills the caption only while it is empty or was put
 * there by a choice. OK creates the report and Run hands back its key and caption.
 */
#include "UReportCreate.h"

#include "CreationLayout.h"
#include "DesignObjects.h"
#include "ULang.h"
#include "UObjectCreate.h"
#include "UReportCreation.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TfrmReportCreate::TfrmReportCreate(zdb::TConnection& design, QWidget* parent)
    : QDialog(parent)
    , edtCaption(new QLineEdit(this))
    , cbxCategory(new QComboBox(this))
    , cbxView(new QComboBox(this))
    , cbxReportType(new QComboBox(this))
    , btnOk(new QPushButton(this))
    , btnCancel(new QPushButton(this))
    , fDesign(design)
    , lbCaption(new QLabel(this))
    , lbCategory(new QLabel(this))
    , lbView(new QLabel(this))
    , lbReportType(new QLabel(this))
{
    setObjectName(QStringLiteral("frmReportCreate"));
    for (const auto& [widget, name] : { std::pair<QWidget*, const char*> { edtCaption, "edtCaption" },
             { cbxCategory, "cbxCategory" }, { cbxView, "cbxView" }, { cbxReportType, "cbxReportType" },
             { btnOk, "btnOk" }, { btnCancel, "btnCancel" }, { lbCaption, "lbCaption" },
             { lbCategory, "lbCategory" }, { lbView, "lbView" }, { lbReportType, "lbReportType" } })
        widget->setObjectName(QLatin1String(name));
    fErrors.SetParent(this);
    LayOutCreationDialog(*this, lbCaption, edtCaption, lbCategory, cbxCategory, lbView, cbxView, btnOk, btnCancel);
    // The shared layout's first item is the field rows; if that item is not a QFormLayout the type
    // row is not added.
    if (auto* fields = qobject_cast<QFormLayout*>(layout()->itemAt(0)->layout()))
        fields->addRow(lbReportType, cbxReportType);
    // Empty entries so that indexes 0 to 3 exist; their texts arrive with TranslateForm in
    // showEvent, and the index is what CreateReport receives.
    for (int i = 0; i < 4; ++i) // the four report types: the language file gives their texts
        cbxReportType->addItem(QString());
    connect(btnOk, &QPushButton::clicked, this, [this] { fErrors.Guard([this] { btnOkClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cbxView, &QComboBox::activated, this, [this] { ChoiceChange(); });
    connect(cbxReportType, &QComboBox::activated, this, [this] { ChoiceChange(); });
    connect(edtCaption, &QLineEdit::textEdited, this, [this] { fViewCaption = false; });
}

bool TfrmReportCreate::Run(int& currentObjectId, QString& caption)
{
    if (exec() != QDialog::Accepted)
        return false;
    currentObjectId = fReportId;
    caption = edtCaption->text();
    return true;
}

void TfrmReportCreate::showEvent(QShowEvent* event)
{
    Language.TranslateForm(this);
    edtCaption->clear();
    const QString defaultCategory = Language.FormText(this, "DefaultCategory");
    cbxCategory->clear();
    fErrors.Guard([&] { cbxCategory->addItems(TObjectCreation(fDesign, otReport).Categories(defaultCategory)); });
    cbxCategory->setCurrentText(defaultCategory);
    cbxView->clear();
    fErrors.Guard([&] {
        for (const auto& [key, caption] : ReportViews(fDesign))
            cbxView->addItem(caption, key);
    });
    cbxView->setCurrentIndex(0);
    cbxReportType->setCurrentIndex(0);
    // The first view's caption counts as typed.
    edtCaption->setText(cbxView->currentText());
    // As a result a later view choice keeps this caption unless the user empties it; with no views
    // the caption is empty and the first choice fills it.
    fViewCaption = false;
    QDialog::showEvent(event);
}

void TfrmReportCreate::ChoiceChange()
{
    // A report type choice also lands here, which puts the current view's caption back only under
    // the same rule.
    if (!fViewCaption && !edtCaption->text().isEmpty())
        return;
    edtCaption->setText(cbxView->currentText());
    fViewCaption = true;
}

void TfrmReportCreate::btnOkClick()
{
    fReportId = CreateReport(fDesign, edtCaption->text(), cbxCategory->currentText(), cbxView->currentData().toInt(),
        cbxReportType->currentIndex());
    accept();
}
