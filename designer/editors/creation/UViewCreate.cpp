#include "UViewCreate.h"

#include "DesignObjects.h"
#include "ULang.h"
#include "UObjectCreate.h"
#include "UViewCreation.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int MaxTextLength = 255; // CAPTION and CATEGORY of T_VIEW
}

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
    edtCaption->setMaxLength(MaxTextLength);
    cbxCategory->setEditable(true);
    cbxCategory->setInsertPolicy(QComboBox::NoInsert);
    cbxCategory->lineEdit()->setMaxLength(MaxTextLength);
    cbxForm->setMinimumContentsLength(30);

    auto* fields = new QFormLayout;
    fields->addRow(lbCaption, edtCaption);
    fields->addRow(lbCategory, cbxCategory);
    fields->addRow(lbForm, cbxForm);
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(btnOk, QDialogButtonBox::AcceptRole);
    buttons->addButton(btnCancel, QDialogButtonBox::RejectRole);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addStretch(1);
    layout->addWidget(buttons);
    setMinimumWidth(460);

    btnOk->setDefault(true);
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
