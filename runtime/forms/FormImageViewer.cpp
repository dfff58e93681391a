/*
 * Shows MenuImage's picture in the main window's image viewer dialog, doing nothing when there is
 * no picture.
 */
#include "DBControls.h"
#include "UForm.h"
#include "UImagePP.h"
#include "UMain.h"

void TfrmForm::mnuShowImgClick()
{
    if (!MenuImage || !MenuImage->HasPicture())
        return;
    TfrmImagePP& viewer = ImageViewerOf(fMain);
    viewer.Image->SetPicture(MenuImage->Picture());
    viewer.exec();
}
