/*
 * Shared base of the dialogs that create an object tied to a form. The constructor names, lays out
 * and wires the widgets; each showing clears the caption and lists and calls the subclass's Fill,
 * and OK calls Create before accepting. Run turns an accepted dialog into the new key and caption.
 */
#include "FormChoiceDialog.h"

#include "CreationLayout.h"
#include "ULang.h"
#include "UObjectCreate.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFormChoiceDialog::TFormChoiceDialog(zdb::TConnection& design, const QString& name, QWidget* parent)
    : QDialog(parent)
    , edtCaption(new QLineEdit(this))
    , cbxCategory(new QComboBox(this))
    , cbxForm(new QComboBox(this))
    , btnOk(new QPushButton(this))
    , btnCancel(new QPushButton(this))
    , fDesign(design)
    , lbCaption(new QLabel(this))
    , lbCategory(new QLabel(this))
    , lbForm(new QLabel(this))
{
    setObjectName(name);
    for (const auto& [widget, name] : { std::pair<QWidget*, const char*> { edtCaption, "edtCaption" },
             { cbxCategory, "cbxCategory" }, { cbxForm, "cbxForm" }, { btnOk, "btnOk" }, { btnCancel, "btnCancel" },
             { lbCaption, "lbCaption" }, { lbCategory, "lbCategory" }, { lbForm, "lbForm" } })
        widget->setObjectName(QLatin1String(name));
    fErrors.SetParent(this);
    LayOutCreationDialog(*this, lbCaption, edtCaption, lbCategory, cbxCategory, lbForm, cbxForm, btnOk, btnCancel);
    connect(btnOk, &QPushButton::clicked, this, [this] {
        // When Create throws, the guard shows the error and accept is skipped, so the dialog stays
        // open with its entries.
        fErrors.Guard([this] {
            fObjectId = Create();
            accept();
        });
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cbxForm, &QComboBox::activated, this, [this](int index) {
        // textEdited fires only on user edits, so the setText below leaves fTyped false: a caption
        // a form choice put there keeps being replaced by the next choice.
        if (fTyped && !edtCaption->text().isEmpty())
            return;
        edtCaption->setText(cbxForm->itemText(index));
        fTyped = false;
    });
    connect(edtCaption, &QLineEdit::textEdited, this, [this] { fTyped = true; });
}

bool TFormChoiceDialog::Run(int& currentObjectId, QString& caption)
{
    if (exec() != QDialog::Accepted)
        return false;
    currentObjectId = fObjectId;
    caption = edtCaption->text();
    return true;
}

void TFormChoiceDialog::showEvent(QShowEvent* event)
{
    Language.TranslateForm(this);
    edtCaption->clear();
    fTyped = false;
    cbxCategory->clear();
    cbxForm->clear();
    fErrors.Guard([this] { Fill(); });
    QDialog::showEvent(event);
}

void TFormChoiceDialog::FillCategories(int kind, const QString& defaultCategory)
{
    cbxCategory->addItems(TObjectCreation(fDesign, kind).Categories(defaultCategory));
    cbxCategory->setCurrentText(defaultCategory);
}

void TFormChoiceDialog::AddForms()
{
    zdb::TStatement q
        = fDesign.Prepare(QStringLiteral("SELECT CAPTION, MIN(PK_FORM) FROM T_FORM GROUP BY CAPTION ORDER BY CAPTION"));
    while (q.Next())
        cbxForm->addItem(q.Value(0).toString(), q.Value(1));
}
