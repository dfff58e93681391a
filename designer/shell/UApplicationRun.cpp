/*
 * Offers to start the built program of the open design or to open its base folder. Each time the
 * dialog is shown it recomputes the paths through ApplicationRunPaths from the connection's
 * application data and the design file, and enables the two buttons from the result. A failed
 * start is reported through the error display and leaves the dialog open; a successful start or
 * opening the folder closes it with accept.
 */
#include "UApplicationRun.h"

#include "ErrorDisplay.h"
#include "Shell.h"
#include "ULang.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>

TfrmApplicationRun::TfrmApplicationRun(
    zdb::TConnection& connection, const QString& designFile, const TErrorDisplay& errors, QWidget* parent)
    : QDialog(parent, Qt::Tool)
    , btnExec(new QPushButton(this))
    , btnOpenFolder(new QPushButton(this))
    , btnCancel(new QPushButton(this))
    , fConnection(connection)
    , fDesignFile(designFile)
    , fErrors(errors)
{
    setObjectName("frmApplicationRun");
    setFixedSize(536, 51);
    btnExec->setObjectName("btnExec");
    btnOpenFolder->setObjectName("btnOpenFolder");
    btnCancel->setObjectName("btnCancel");
    auto layout = new QHBoxLayout(this);
    for (QPushButton* button : { btnExec, btnOpenFolder, btnCancel })
        layout->addWidget(button);
    btnExec->setDefault(true);
    connect(btnExec, &QPushButton::clicked, this, &TfrmApplicationRun::btnExecClick);
    connect(btnOpenFolder, &QPushButton::clicked, this, &TfrmApplicationRun::btnOpenFolderClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmApplicationRun::showEvent(QShowEvent* event)
{
    Language.TranslateForm(this);
    // Recomputed on each show, so a build made between openings is picked up.
    fPaths = ApplicationRunPaths(TdmApplication(fConnection), fDesignFile);
    btnExec->setEnabled(fPaths.CanRun);
    btnOpenFolder->setEnabled(fPaths.CanOpenFolder);
    if (QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
}

void TfrmApplicationRun::btnExecClick()
{
    // On failure the error is shown and the dialog stays open, so the folder or Cancel can still
    // be chosen.
    if (!ExecuteFileEx(fPaths.Program, {}, false)) {
        fErrors.Show(std::make_exception_ptr(EZidoError(Language.FormText(this, "msgCannotRun").arg(fPaths.Program))));
        return;
    }
    accept();
}

void TfrmApplicationRun::btnOpenFolderClick()
{
    // The dialog is accepted whatever ShellOpen does, since its result is not checked.
    ShellOpen(fPaths.BaseFolder);
    accept();
}
