/*
 * Arranges a creation dialog's caller-made widgets: three labelled fields in a form layout, a
 * stretch, then OK and Cancel, all in a vertical layout installed on the dialog.
 */
#include "CreationLayout.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int MaxTextLength = 255; // CAPTION and CATEGORY of the object tables
}

void LayOutCreationDialog(QDialog& dialog, QLabel* lbCaption, QLineEdit* edtCaption, QLabel* lbCategory,
    QComboBox* cbxCategory, QLabel* lbChoice, QComboBox* cbxChoice, QPushButton* btnOk, QPushButton* btnCancel)
{
    edtCaption->setMaxLength(MaxTextLength);
    // The category may be a new one typed in; NoInsert keeps typed text out of the list, so
    // callers read it with currentText.
    cbxCategory->setEditable(true);
    cbxCategory->setInsertPolicy(QComboBox::NoInsert);
    cbxCategory->lineEdit()->setMaxLength(MaxTextLength);
    cbxChoice->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbxChoice->setMinimumContentsLength(30);

    auto* fields = new QFormLayout;
    fields->addRow(lbCaption, edtCaption);
    fields->addRow(lbCategory, cbxCategory);
    fields->addRow(lbChoice, cbxChoice);
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(btnOk, QDialogButtonBox::AcceptRole);
    buttons->addButton(btnCancel, QDialogButtonBox::RejectRole);
    auto* layout = new QVBoxLayout(&dialog);
    // The field rows stay the layout's first item; the report dialog finds them there to add its
    // type row.
    layout->addLayout(fields);
    layout->addStretch(1);
    layout->addWidget(buttons);
    dialog.setMinimumWidth(460);
    btnOk->setDefault(true);
}
