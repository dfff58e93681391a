#pragma once

#include "Connection.h"
#include "ErrorDisplay.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The dialog that creates a statistics query: caption, category and the form it counts.
class TfrmQStatCreate : public QDialog {
    Q_OBJECT
public:
    explicit TfrmQStatCreate(zdb::TConnection& design, QWidget* parent = nullptr);

    // Shows the dialog; on OK the new query's key goes into `currentObjectId` and its caption
    // into `caption`.
    bool Run(int& currentObjectId, QString& caption);

    QLineEdit* edtCaption;
    QComboBox *cbxCategory, *cbxForm;
    QPushButton *btnOk, *btnCancel;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FillLists();
    void btnOkClick();

    zdb::TConnection& fDesign;
    TErrorDisplay fErrors;
    bool fTyped = false; // the caption was typed in since a form choice last filled it
    int fQStatId = -1;
    QLabel *lbCaption, *lbCategory, *lbForm;
};
