/*
 * Builds the debug panel's tool dialog for one global variable, with two labelled edits over OK
 * and Cancel, and translates it again each time it shows.
 */
#include "UGlobalVar.h"

#include "DialogParts.h"
#include "ULang.h"

#include <QVBoxLayout>

TfrmGlobalVar::TfrmGlobalVar(QWidget* parent) : QDialog(parent, Qt::Tool)
{
    setObjectName("frmGlobalVar");
    resize(302, 112);
    auto layout = new QVBoxLayout(this);
    edtName = AddLabelledEdit(layout, "edtName", "lbName");
    edtValue = AddLabelledEdit(layout, "edtValue", "lbValue");
    AddOkCancel(this, layout, btnOk, btnCancel);
}

void TfrmGlobalVar::showEvent(QShowEvent* event)
{
    Language.TranslateForm(this);
    QDialog::showEvent(event);
}
