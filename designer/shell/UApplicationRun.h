#pragma once

#include "ApplicationRunPaths.h"

#include <QDialog>

class QPushButton;
class TErrorDisplay;
namespace zdb {
class TConnection;
}

// Starts the built application (or its installer) of the open design, or opens its folder.
class TfrmApplicationRun : public QDialog {
    Q_OBJECT
public:
    TfrmApplicationRun(zdb::TConnection& connection, const QString& designFile, const TErrorDisplay& errors,
        QWidget* parent = nullptr);

    QPushButton *btnExec, *btnOpenFolder, *btnCancel;
    const TRunPaths& Paths() const { return fPaths; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void btnExecClick();
    void btnOpenFolderClick();

    zdb::TConnection& fConnection;
    const QString& fDesignFile;
    const TErrorDisplay& fErrors;
    TRunPaths fPaths;
};
