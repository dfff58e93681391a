#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class TFileNameEdit;
class TfrmMain;

// The export of form tables: the forms checked, a format and a file; the work is
// TTableExport's. Runs its export once and closes.
class TfrmExport : public QDialog {
    Q_OBJECT
public:
    explicit TfrmExport(TfrmMain& main);

    QListWidget* lbxForms;
    QComboBox* cbxFormat;
    TFileNameEdit* edtFileName;
    QProgressBar *pbMain, *pbDetail;
    QPushButton *btnOk, *btnCancel;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void cbxFormatChange();
    void actExportUpdate();
    void actExportExecute();
    void ExportTables();

    TfrmMain& fMain;
};
