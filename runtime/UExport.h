#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class TFileNameEdit;
class TfrmMain;
class TReportJob;
enum class TExportPhase;

// The export of form tables: the forms checked, a format and a file; the work is
// TTableExport's, run away from the window (TExportWork): the bars tell its phases, Cancel stops
// it, leaving no file of the table being written. Runs its export once and closes.
class TfrmExport : public QDialog {
    Q_OBJECT
public:
    explicit TfrmExport(TfrmMain& main);

    QListWidget* lbxForms;
    QComboBox* cbxFormat;
    TFileNameEdit* edtFileName;
    QProgressBar *pbMain, *pbDetail;
    QLabel* lbPhase; // what the export is doing
    QPushButton *btnOk, *btnCancel;

    bool Exporting() const;
    void reject() override; // during an export: stops it first

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void cbxFormatChange();
    void actExportUpdate();
    void actExportExecute();
    void ExportTables();
    void ShowPhase(TExportPhase phase, int percent);
    void ExportFinished(bool done);

    TfrmMain& fMain;
    TReportJob* fJob = nullptr;
    qsizetype fUnmapped = 0;
};
