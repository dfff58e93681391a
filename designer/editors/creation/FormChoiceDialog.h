#pragma once

#include "Connection.h"
#include "ErrorDisplay.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// A creation dialog of an object on a form (a view, a statistics query): caption, category
// and the form. Until a caption is typed in (or while it is empty), choosing a form puts the
// form's caption there. `Fill` fills the lists when the dialog shows, `Create` writes the
// object on OK and returns its key; the errors of both are shown and keep the dialog open.
class TFormChoiceDialog : public QDialog {
    Q_OBJECT
public:
    TFormChoiceDialog(zdb::TConnection& design, const QString& name, QWidget* parent);

    // Shows the dialog; on OK the new object's key goes into `currentObjectId` and its caption
    // into `caption`.
    bool Run(int& currentObjectId, QString& caption);

    QLineEdit* edtCaption;
    QComboBox *cbxCategory, *cbxForm;
    QPushButton *btnOk, *btnCancel;

protected:
    void showEvent(QShowEvent* event) override;
    virtual void Fill() = 0;
    virtual int Create() = 0;

    // The categories with `defaultCategory` as the text; the form captions, sorted, with their keys.
    void FillCategories(int kind, const QString& defaultCategory);
    void AddForms();

    zdb::TConnection& fDesign;

private:
    TErrorDisplay fErrors;
    bool fTyped = false; // the caption was typed in since a form choice last filled it
    int fObjectId = -1;
    QLabel *lbCaption, *lbCategory, *lbForm;
};
