/*
 * Fills and completes the view creation dialog; a leading none entry with key -1 lets a view be
 * created without a form.
 */
#include "UViewCreate.h"

#include "DesignObjects.h"
#include "ULang.h"
#include "UViewCreation.h"

#include <QComboBox>
#include <QLineEdit>

// The first form item is none.
void TfrmViewCreate::Fill()
{
    FillCategories(otView, Language.FormText(this, "DefaultCategory"));
    cbxForm->addItem(Language.FormText(this, "DefaultForm"), -1);
    AddForms();
    cbxForm->setCurrentIndex(0);
}

int TfrmViewCreate::Create()
{
    return CreateView(fDesign, edtCaption->text(), cbxCategory->currentText(), cbxForm->currentData().toInt());
}
