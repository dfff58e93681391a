#include "UViewCreate.h"

#include "CreationLayout.h"
#include "DesignObjects.h"
#include "ULang.h"
#include "UObjectCreate.h"
#include "UViewCreation.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TfrmViewCreate::TfrmViewCreate(zdb::TConnection& design, QWidget* parent)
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
    setObjectName(QStringLiteral("frmViewCreate"));
    for (const auto& [widget, name] : { std::pair<QWidget*, const char*> { edtCaption, "edtCaption" },
             { cbxCategory, "cbxCategory" }, { cbxForm, "cbxForm" }, { btnOk, "btnOk" }, { btnCancel, "btnCancel" },
             { lbCaption, "lbCaption" }, { lbCategory, "lbCategory" }, { lbForm, "lbForm" } })
        widget->setObjectName(QLatin1String(name));
    fErrors.SetParent(this);
    LayOutCreationDialog(*this, lbCaption, edtCaption, lbCategory, cbxCategory, lbForm, cbxForm, btnOk, btnCancel);
    connect(btnOk, &QPushButton::clicked, this, [this] { fErrors.Guard([this] { btnOkClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cbxForm, &QComboBox::activated, this, [this](int index) {
        if (!fFormCaption && !edtCaption->text().isEmpty())
            return;
        edtCaption->setText(cbxForm->itemText(index));
        fFormCaption = true;
    });
    connect(edtCaption, &QLineEdit::textEdited, this, [this] { fFormCaption = false; });
}

bool TfrmViewCreate::Run(int& currentObjectId, QString& caption)
{
    if (exec() != QDialog::Accepted)
        return false;
    currentObjectId = fViewId;
    caption = edtCaption->text();
    return true;
}

void TfrmViewCreate::showEvent(QShowEvent* event)
{
    Language.TranslateForm(this);
    edtCaption->clear();
    fFormCaption = true;
    const QString defaultCategory = Language.FormText(this, "DefaultCategory");
    cbxCategory->clear();
    fErrors.Guard([&] { cbxCategory->addItems(TObjectCreation(fDesign, otView).Categories(defaultCategory)); });
    cbxCategory->setCurrentText(defaultCategory);
    cbxForm->clear();
    cbxForm->addItem(Language.FormText(this, "DefaultForm"), -1);
    fErrors.Guard([&] {
        zdb::TStatement q = fDesign.Prepare(
            QStringLiteral("SELECT CAPTION, MIN(PK_FORM) FROM T_FORM GROUP BY CAPTION ORDER BY CAPTION"));
        while (q.Next())
            cbxForm->addItem(q.Value(0).toString(), q.Value(1));
    });
    cbxForm->setCurrentIndex(0);
    QDialog::showEvent(event);
}

void TfrmViewCreate::btnOkClick()
{
    fViewId = CreateView(fDesign, edtCaption->text(), cbxCategory->currentText(), cbxForm->currentData().toInt());
    accept();
}
