#include "UGlobalVar.h"

#include "ULang.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TfrmGlobalVar::TfrmGlobalVar(QWidget* parent) : QDialog(parent, Qt::Tool)
{
    setObjectName("frmGlobalVar");
    resize(302, 112);
    edtName = new QLineEdit;
    edtName->setObjectName("edtName");
    edtValue = new QLineEdit;
    edtValue->setObjectName("edtValue");
    auto lbName = new QLabel("lbName");
    lbName->setObjectName("lbName");
    lbName->setBuddy(edtName);
    auto lbValue = new QLabel("lbValue");
    lbValue->setObjectName("lbValue");
    lbValue->setBuddy(edtValue);
    btnOk = new QPushButton("btnOk");
    btnOk->setObjectName("btnOk");
    btnOk->setDefault(true);
    btnCancel = new QPushButton("btnCancel");
    btnCancel->setObjectName("btnCancel");

    auto form = new QFormLayout;
    form->addRow(lbName, edtName);
    form->addRow(lbValue, edtValue);
    auto buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmGlobalVar::showEvent(QShowEvent* event)
{
    Language.TranslateForm(this);
    QDialog::showEvent(event);
}
