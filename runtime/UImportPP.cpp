/*
 * Asks which field one import-file column goes to: a combo of fields under a label that shows the
 * column's name, which the caller sets in ColumnName before each exec.
 */
#include "UImportPP.h"

#include "DialogParts.h"
#include "ULang.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

TfrmImportPP::TfrmImportPP(QWidget* parent) : QDialog(parent, Qt::Tool)
{
    setObjectName("frmImportPP");
    resize(302, 112);
    auto layout = new QVBoxLayout(this);
    cbxFields = new QComboBox;
    cbxFields->setObjectName("cbxFields");
    lbFields = new QLabel("lbFields");
    lbFields->setObjectName("lbFields");
    lbFields->setBuddy(cbxFields);
    layout->addWidget(lbFields);
    layout->addWidget(cbxFields);
    AddOkCancel(this, layout, btnOk, btnCancel);
}

void TfrmImportPP::showEvent(QShowEvent* event)
{
    Language.TranslateForm(this);
    // Set after translation, so the column name replaces the label's translated text.
    lbFields->setText(ColumnName);
    QDialog::showEvent(event);
    cbxFields->setFocus();
}
