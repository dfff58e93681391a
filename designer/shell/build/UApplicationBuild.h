#pragma once

#include "ApplicationBuilder.h"

#include <QDialog>
#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTextEdit;
class QTimer;

// The build window: starts the build of the open design 100 ms after it is shown, logs it in
// colour with the time of each line, and offers to run the program, open the output folder or
// build again once it has ended. Cancel, or closing the window, stops the build at its next step.
class TfrmApplicationBuild : public QDialog, public TBuildLog {
    Q_OBJECT
public:
    // `autoRun`: the main window's action that keeps the auto-run choice.
    TfrmApplicationBuild(
        zdb::TConnection& design, TBuildOptions options, QAction* autoRun, QWidget* parent = nullptr);
    ~TfrmApplicationBuild() override;

    TApplicationBuilder& Builder() { return *fBuilder; }
    bool Building() const { return fBuilding; }

    QProgressBar* ProgressBarMain;
    QLabel* lbStatusMain;
    QTextEdit* mLog;
    QPushButton *btnCancel, *btnExec, *btnOpenFolder, *btnBuild;
    QCheckBox* ckAutoRun;
    QTimer* TimerInit;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void Log(TLogKind kind, const QString& text) override;
    void SetProgressMaximum(int maximum) override;
    void FormShow();
    void TimerInitTimer();
    void btnCancelClick();
    void btnExecClick();
    void btnOpenFolderClick();

    std::unique_ptr<TApplicationBuilder> fBuilder;
    QAction* fAutoRun;
    bool fBuilding = false;
};

// actApplicationBuild: the build window over the open design, shown modally.
void ShowApplicationBuild(
    QWidget* parent, zdb::TConnection& design, const QString& designFile, QAction* autoRun);
