#include "UQStatCreate.h"

#include "CreationLayout.h"
#include "DesignObjects.h"
#include "ULang.h"
#include "UObjectCreate.h"
#include "UQStatCreation.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TfrmQStatCreate::TfrmQStatCreate(zdb::TConnection& design, QWidget* parent)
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
    setObjectName(QStringLiteral("frmQStatCreate"));
    const QList<QPair<QWidget*, QString>> names = { { edtCaption, "edtCaption" }, { cbxCategory, "cbxCategory" },
        { cbxForm, "cbxForm" }, { btnOk, "btnOk" }, { btnCancel, "btnCancel" }, { lbCaption, "lbCaption" },
        { lbCategory, "lbCategory" }, { lbForm, "lbForm" } };
    for (const auto& [widget, name] : names)
        widget->setObjectName(name);
    fErrors.SetParent(this);
    LayOutCreationDialog(*this, lbCaption, edtCaption, lbCategory, cbxCategory, lbForm, cbxForm, btnOk, btnCancel);
    connect(btnOk, &QPushButton::clicked, this, [this] { fErrors.Guard([this] { btnOkClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(edtCaption, &QLineEdit::textEdited, this, [this] { fTyped = true; });
    connect(cbxForm, &QComboBox::activated, this, [this](int index) {
        if (fTyped && !edtCaption->text().isEmpty())
            return;
        edtCaption->setText(cbxForm->itemText(index));
        fTyped = false;
    });
}

bool TfrmQStatCreate::Run(int& currentObjectId, QString& caption)
{
    if (exec() != QDialog::Accepted)
        return false;
    currentObjectId = fQStatId;
    caption = edtCaption->text();
    return true;
}

void TfrmQStatCreate::showEvent(QShowEvent* event)
{
    Language.TranslateForm(this);
    edtCaption->clear();
    fTyped = false;
    fErrors.Guard([this] { FillLists(); });
    QDialog::showEvent(event);
}

// The categories with the default one as the text, and the forms with the first one chosen
// (which leaves the caption empty).
void TfrmQStatCreate::FillLists()
{
    const QString fallback = Language.FormText(this, "DefaultCategory");
    cbxCategory->clear();
    cbxCategory->addItems(TObjectCreation(fDesign, otQStat).Categories(fallback));
    cbxCategory->setCurrentText(fallback);
    cbxForm->clear();
    for (zdb::TStatement forms = fDesign.Prepare(
             QStringLiteral("SELECT CAPTION, MIN(PK_FORM) FROM T_FORM GROUP BY CAPTION ORDER BY CAPTION"));
         forms.Next();)
        cbxForm->addItem(forms.Value(0).toString(), forms.Value(1));
    cbxForm->setCurrentIndex(0);
}

void TfrmQStatCreate::btnOkClick()
{
    fQStatId = CreateQStat(fDesign, edtCaption->text(), cbxCategory->currentText(), cbxForm->currentData().toInt());
    accept();
}
