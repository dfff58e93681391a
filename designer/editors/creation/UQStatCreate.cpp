#include "UQStatCreate.h"

#include "DesignObjects.h"
#include "ULang.h"
#include "UQStatCreation.h"

#include <QComboBox>
#include <QLineEdit>

// The first form is chosen and leaves the caption empty.
void TfrmQStatCreate::Fill()
{
    FillCategories(otQStat, Language.FormText(this, "DefaultCategory"));
    AddForms();
    cbxForm->setCurrentIndex(0);
}

int TfrmQStatCreate::Create()
{
    return CreateQStat(fDesign, edtCaption->text(), cbxCategory->currentText(), cbxForm->currentData().toInt());
}
