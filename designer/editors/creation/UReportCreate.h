#pragma once

#include "Connection.h"
#include "ErrorDisplay.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The dialog that creates a report: caption, category, the view it prints and its type.
class TfrmReportCreate : public QDialog {
    Q_OBJECT
public:
    explicit TfrmReportCreate(zdb::TConnection& design, QWidget* parent = nullptr);

    // Shows the dialog; on OK the new report's key goes into `currentObjectId` and its caption
    // into `caption`.
    bool Run(int& currentObjectId, QString& caption);

    QLineEdit* edtCaption;
    QComboBox *cbxCategory, *cbxView, *cbxReportType;
    QPushButton *btnOk, *btnCancel;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void btnOkClick();
    void ChoiceChange();

    zdb::TConnection& fDesign;
    TErrorDisplay fErrors;
    bool fViewCaption = false; // the caption is the text a choice put there
    int fReportId = -1;
    QLabel *lbCaption, *lbCategory, *lbView, *lbReportType;
};
