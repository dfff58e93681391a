/*
 * Shows a picture alone, stretched proportionally and centred in a dialog with no margins;
 * ImageViewerOf keeps one viewer per main window.
 */
#include "UImagePP.h"

#include "TPictureBox.h"
#include "ULang.h"

#include <QVBoxLayout>

TfrmImagePP::TfrmImagePP(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
            | Qt::WindowCloseButtonHint)
{
    setObjectName("frmImagePP");
    resize(381, 444);
    Image = new TPictureBox(QPixmap(), TPictureAttr::Stretch | TPictureAttr::Proportional | TPictureAttr::Center);
    Image->setObjectName("Image");
    auto layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Image);
}

void TfrmImagePP::showEvent(QShowEvent* event)
{
    Language.TranslateForm(this);
    QDialog::showEvent(event);
}

TfrmImagePP& ImageViewerOf(QWidget& main)
{
    // The viewer is found again by the object name its constructor sets, among direct children
    // only, so the first call makes it and later calls reuse it.
    if (auto viewer = main.findChild<TfrmImagePP*>("frmImagePP", Qt::FindDirectChildrenOnly))
        return *viewer;
    return *new TfrmImagePP(&main);
}
