/*
 * Builds the pieces that small dialogs share. Each button and label gets its object name as its
 * initial text as well.
 */
#include "DialogParts.h"

#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

QLineEdit* AddLabelledEdit(QBoxLayout* layout, const char* editName, const char* labelName)
{
    auto edit = new QLineEdit;
    edit->setObjectName(editName);
    // The label is added first, so in a vertical layout it stands above the edit.
    layout->addWidget(BuddyLabel(labelName, edit));
    layout->addWidget(edit);
    return edit;
}

void AddOkCancel(QDialog* dialog, QBoxLayout* layout, QPushButton*& ok, QPushButton*& cancel)
{
    ok = new QPushButton("btnOk");
    ok->setObjectName("btnOk");
    // As the default button, OK is pressed by Enter.
    ok->setDefault(true);
    cancel = new QPushButton("btnCancel");
    cancel->setObjectName("btnCancel");
    AddButtonRow(layout, ok, cancel);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
}

QLabel* BuddyLabel(const char* name, QWidget* buddy)
{
    auto label = new QLabel(QString::fromLatin1(name));
    label->setObjectName(name);
    label->setBuddy(buddy);
    return label;
}

void AddButtonRow(QBoxLayout* layout, QPushButton* ok, QPushButton* cancel)
{
    auto buttons = new QHBoxLayout;
    // The stretch comes first, which pushes both buttons to the right.
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
}

void SetSingleBorder(QDialog* dialog)
{
    // setWindowFlags replaces every flag, so only these remain and there is no minimize or
    // maximize button; setting flags hides a shown widget, so this belongs before show.
    dialog->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
        | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}
