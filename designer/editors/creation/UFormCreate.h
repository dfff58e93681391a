#pragma once

#include "Connection.h"
#include "ErrorDisplay.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The dialog that creates a form: caption, category and, optionally, a model whose fields,
// size, pages and actions the new form copies. Models are the forms of the model catalogue
// (a database of its own) and those of the open design.
class TfrmFormCreate : public QDialog {
    Q_OBJECT
public:
    // `designFile`: the open design's path (names its models); `catalogueFile`: the model catalogue.
    TfrmFormCreate(zdb::TConnection& design, const QString& designFile, const QString& catalogueFile,
        QWidget* parent = nullptr);
    ~TfrmFormCreate() override;

    // Shows the dialog; on OK the new form's key goes into `currentObjectId` and its caption
    // into `caption`.
    bool Run(int& currentObjectId, QString& caption);

    int CurrentObjectId() const { return fFormId; }

    // The file a catalogue that cannot be read is told by: the one it was copied from; the
    // catalogue file itself unless replaced.
    QString CatalogueSource;

protected:
    void showEvent(QShowEvent* event) override;
    // A caption the model put there stays selected when the edit is clicked into, so typing
    // replaces it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillModelList();
    void cbxModelChange(int index);
    void btnOkClick();

    zdb::TConnection& fDesign;
    QString fDesignFile;
    zdb::TConnection ADOConnection; // the model catalogue
    TErrorDisplay fErrors;
    int fCatalogueCount = 1; // model entries up to the catalogue's last form (entry 0 included)
    bool fModelCaption = false; // the caption is the text a model choice put there
    int fFormId = -1;

    QLabel *lbCaption, *lbCategory, *lbModel;
    QLineEdit* edtCaption;
    QComboBox* cbxCategory;
    QComboBox* cbxModel;
    QPushButton *btnOk, *btnCancel;
};
