/*
 * Lays out the exit notice: a 96-pixel information icon beside a read-only text box, with Goto and
 * OK buttons underneath. OK accepts the dialog. Goto opens the maker's web page through ShellOpen
 * and leaves the notice open.
 */
#include "UPub.h"

#include "MakerWebPage.h"
#include "Shell.h"
#include "ULang.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TfrmPub::TfrmPub(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName("frmPub");
    // The fixed size together with MSWindowsFixedSizeDialogHint keeps the user from resizing the
    // notice.
    setFixedSize(647, 212);
    auto image = new QLabel;
    image->setObjectName("Image1");
    image->setPixmap(QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(96, 96));
    image->setAlignment(Qt::AlignCenter);
    mInfo = new QPlainTextEdit;
    mInfo->setObjectName("mInfo");
    mInfo->setReadOnly(true);
    btnOk = new QPushButton("btnOk");
    btnOk->setObjectName("btnOk");
    btnOk->setDefault(true);
    btnGoto = new QPushButton("btnGoto");
    btnGoto->setObjectName("btnGoto");

    auto top = new QHBoxLayout;
    top->addWidget(image);
    // A stretch factor of 1 gives the text box all the width the icon leaves free.
    top->addWidget(mInfo, 1);
    auto buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnGoto);
    buttons->addWidget(btnOk);
    auto layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);

    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    // Goto does not close the dialog; only OK ends exec.
    connect(btnGoto, &QPushButton::clicked, this, [] { ShellOpen(QString::fromLatin1(kMakerWebPage)); });
    Language.TranslateForm(this);
}
