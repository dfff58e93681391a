#pragma once

#include "FormChoiceDialog.h"

// The dialog that creates a view: caption, category and the form whose table, with all its
// fields, makes the first query (or none).
class TfrmViewCreate : public TFormChoiceDialog {
    Q_OBJECT
public:
    explicit TfrmViewCreate(zdb::TConnection& design, QWidget* parent = nullptr)
        : TFormChoiceDialog(design, QStringLiteral("frmViewCreate"), parent)
    {
    }

protected:
    void Fill() override;
    int Create() override;
};
