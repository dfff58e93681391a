#pragma once

#include "Connection.h"
#include "ErrorDisplay.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The dialog that creates a view: caption, category and the form whose table, with all its
// fields, makes the first query (or none).
class TfrmViewCreate : public QDialog {
    Q_OBJECT
public:
    explicit TfrmViewCreate(zdb::TConnection& design, QWidget* parent = nullptr);

    // Shows the dialog; on OK the new view's key goes into `currentObjectId` and its caption
    // into `caption`.
    bool Run(int& currentObjectId, QString& caption);

    QLineEdit* edtCaption;
    QComboBox *cbxCategory, *cbxForm;
    QPushButton *btnOk, *btnCancel;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void btnOkClick();

    zdb::TConnection& fDesign;
    TErrorDisplay fErrors;
    bool fFormCaption = true; // the caption is empty or the text a form choice put there
    int fViewId = -1;
    QLabel *lbCaption, *lbCategory, *lbForm;
};
