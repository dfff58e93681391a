#pragma once

#include "FormChoiceDialog.h"

// The dialog that creates a statistics query: caption, category and the form it counts.
class TfrmQStatCreate : public TFormChoiceDialog {
    Q_OBJECT
public:
    explicit TfrmQStatCreate(zdb::TConnection& design, QWidget* parent = nullptr)
        : TFormChoiceDialog(design, QStringLiteral("frmQStatCreate"), parent)
    {
    }

protected:
    void Fill() override;
    int Create() override;
};
