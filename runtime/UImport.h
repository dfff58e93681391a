#pragma once

#include "TableImport.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class TFileNameEdit;
class TfrmImportPP;
class TfrmMain;

// The import of a text or CSV file into the table of one form: the choices on the first page,
// the column mapping on the second; the work is TTableImport's. Runs its import once and
// closes.
class TfrmImport : public QDialog {
    Q_OBJECT
public:
    explicit TfrmImport(TfrmMain& main);

    QTabWidget* pcMain;
    QWidget *sTabSheet1, *sTabSheet2;
    QComboBox *cbxForm, *cbxFormat;
    TFileNameEdit* edtFileName;
    QTreeWidget* lvColumns;
    QPushButton *btnAuto, *btnLinear, *btnClear, *btnManual;
    QCheckBox* ckClearTable;
    QProgressBar* pbDetail;
    QPushButton *btnOk, *btnCancel;
    TfrmImportPP* frmImportPP;

    const TImportMapping& Mapping() const { return fMapping; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void cbxFormatChange();
    void actImportUpdate();
    void actImportExecute();
    void ShowMapping();
    void ImportFile();
    void btnManualClick();
    void ShowTargets();
    QString TableName() const;
    TImportFormat Format() const;

    TfrmMain& fMain;
    QStringList fFields; // of the chosen form's table, in order
    TImportMapping fMapping;
};
