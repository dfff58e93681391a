/*
 * Hosts a TApplicationBuilder and acts as its TBuildLog. Showing the dialog, or pressing btnBuild,
 * resets the window in FormShow and arms a 100 ms single-shot timer. TimerInitTimer then runs the
 * whole build synchronously. During the run, the builder reports through Log and
 * SetProgressMaximum, and Log pumps events so a Cancel click can reach the builder mid-run. Once
 * Run returns, the buttons are shown or hidden according to the result.
 */
#include "UApplicationBuild.h"

#include "MessageBox.h"
#include "Shell.h"
#include "ULang.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

TfrmApplicationBuild::TfrmApplicationBuild(
    zdb::TConnection& design, TBuildOptions options, QAction* autoRun, QWidget* parent)
    : QDialog(parent)
    , fBuilder(std::make_unique<TApplicationBuilder>(design, *this, std::move(options)))
    , fAutoRun(autoRun)
{
    setObjectName("frmApplicationBuild");
    resize(720, 520);
    ProgressBarMain = new QProgressBar;
    ProgressBarMain->setObjectName("ProgressBarMain");
    lbStatusMain = new QLabel;
    lbStatusMain->setObjectName("lbStatusMain");
    mLog = new QTextEdit;
    mLog->setObjectName("mLog");
    mLog->setReadOnly(true);
    mLog->setLineWrapMode(QTextEdit::NoWrap);
    mLog->setStyleSheet("QTextEdit { background: white; color: black; }");
    const auto button = [](const char* name) {
        auto b = new QPushButton(QString::fromLatin1(name));
        b->setObjectName(name);
        b->setAutoDefault(false);
        return b;
    };
    btnCancel = button("btnCancel");
    btnExec = button("btnExec");
    btnOpenFolder = button("btnOpenFolder");
    btnBuild = button("btnBuild");
    ckAutoRun = new QCheckBox("ckAutoRun");
    ckAutoRun->setObjectName("ckAutoRun");

    auto buttons = new QHBoxLayout;
    buttons->addWidget(ckAutoRun);
    buttons->addStretch();
    for (QPushButton* b : { btnBuild, btnOpenFolder, btnExec, btnCancel })
        buttons->addWidget(b);
    auto layout = new QVBoxLayout(this);
    layout->addWidget(lbStatusMain);
    layout->addWidget(ProgressBarMain);
    layout->addWidget(mLog, 1);
    layout->addLayout(buttons);

    TimerInit = new QTimer(this);
    TimerInit->setObjectName("TimerInit");
    TimerInit->setSingleShot(true);
    TimerInit->setInterval(100);
    connect(TimerInit, &QTimer::timeout, this, &TfrmApplicationBuild::TimerInitTimer);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmApplicationBuild::btnCancelClick);
    connect(btnExec, &QPushButton::clicked, this, &TfrmApplicationBuild::btnExecClick);
    connect(btnOpenFolder, &QPushButton::clicked, this, &TfrmApplicationBuild::btnOpenFolderClick);
    connect(btnBuild, &QPushButton::clicked, this, &TfrmApplicationBuild::FormShow);
    // Mirrors the checkbox into the main window's action, if one was given.
    connect(ckAutoRun, &QCheckBox::toggled, this, [this](bool checked) {
        if (fAutoRun)
            fAutoRun->setChecked(checked);
    });
}

TfrmApplicationBuild::~TfrmApplicationBuild() = default;

void TfrmApplicationBuild::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous shows, such as a restore from the window system, do not start a new build.
    if (!event->spontaneous())
        FormShow();
}

void TfrmApplicationBuild::FormShow()
{
    // Log processes events during Run, so a rebuild request could arrive mid-build. The guard
    // ignores it.
    if (fBuilding)
        return;
    Language.TranslateForm(this);
    // Clears a previous cancel request so a rebuild after Cancel actually runs.
    fBuilder->ClearCancel();
    for (QWidget* w : std::initializer_list<QWidget*> { btnBuild, btnExec, btnOpenFolder, ckAutoRun })
        w->hide();
    mLog->clear();
    lbStatusMain->setText(Language.FormText(this, "msgInit"));
    ProgressBarMain->setValue(0);
    ckAutoRun->setChecked(fAutoRun && fAutoRun->isChecked());
    // The delay lets the reset window paint before the blocking Run starts.
    TimerInit->start();
}

void TfrmApplicationBuild::TimerInitTimer()
{
    fBuilding = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TApplicationBuilder& builder = *fBuilder;
    builder.Run();
    btnCancel->setText(Language.FormText(this, "msgClose"));
    btnOpenFolder->setVisible(!builder.OutputFolder.isEmpty() && QDir(builder.OutputFolder).exists());
    // Counts as built only when an executable was named, no error was logged and the run was not
    // cancelled. The run button is clickable only if the file exists.
    const bool built = !builder.ExeFileName.isEmpty() && !builder.BuildFailed() && !builder.Cancelled();
    btnExec->setVisible(built);
    btnExec->setEnabled(built && QFile::exists(builder.ExeFileName));
    btnBuild->show();
    ckAutoRun->setVisible(btnExec->isVisible());
    ProgressBarMain->setValue(ProgressBarMain->maximum());
    QApplication::restoreOverrideCursor();
    fBuilding = false;
    // A cancelled build shows no message and never auto-runs.
    if (builder.Cancelled())
        return;
    if (builder.BuildFailed())
        MessageDlg(this, Language.FormText(this, "msgErrorVerify"), TMsgDlgType::Error, QMessageBox::Ok);
    else if (ckAutoRun->isChecked() && btnExec->isEnabled())
        btnExec->click();
}

void TfrmApplicationBuild::Log(TLogKind kind, const QString& text)
{
    if (!text.isEmpty()) {
        QColor colour = mLog->palette().color(QPalette::Text);
        if (kind == TLogKind::Warning)
            colour = QColor(255, 128, 64);
        else if (kind == TLogKind::Error)
            colour = QColor(255, 0, 0);
        // Strips the time-zone part from the long time format and collapses the doubled space, so
        // "HH:mm:ss t" becomes "HH:mm:ss".
        QString format = QLocale().timeFormat(QLocale::LongFormat);
        format.remove(u't').replace(QStringLiteral("  "), QStringLiteral(" "));
        mLog->moveCursor(QTextCursor::End);
        mLog->setTextColor(colour);
        mLog->append(QLocale().toString(QTime::currentTime(), format.trimmed()) + u' ' + text);
    } else {
        // Empty text adds a blank line with no time stamp. A Step with empty text still advances
        // the progress bar.
        mLog->append(QString());
    }
    if (kind == TLogKind::Step) {
        lbStatusMain->setText(text.trimmed());
        ProgressBarMain->setValue(ProgressBarMain->value() + 1);
    }
    // The build runs on this thread, so repaint and processEvents keep the log visible and let
    // Cancel clicks through.
    repaint();
    QApplication::processEvents();
}

void TfrmApplicationBuild::SetProgressMaximum(int maximum)
{
    ProgressBarMain->setMaximum(maximum);
}

void TfrmApplicationBuild::btnCancelClick()
{
    // Cancel only sets a request. The builder stops at its next step check, and the Escape key and
    // window close take the same path through reject and closeEvent.
    fBuilder->Cancel();
    close();
}

void TfrmApplicationBuild::reject()
{
    fBuilder->Cancel();
    QDialog::reject();
}

void TfrmApplicationBuild::closeEvent(QCloseEvent* event)
{
    fBuilder->Cancel();
    QDialog::closeEvent(event);
}

void TfrmApplicationBuild::btnExecClick()
{
    // Starts the built program with no arguments, then closes the dialog as accepted.
    ExecuteFile(fBuilder->ExeFileName, {});
    accept();
}

void TfrmApplicationBuild::btnOpenFolderClick()
{
    ShellOpen(fBuilder->OutputFolder);
}

void ShowApplicationBuild(
    QWidget* parent, zdb::TConnection& design, const QString& designFile, QAction* autoRun)
{
    TBuildOptions options;
    options.DesignFile = designFile;
    options.Developer = ReadDeveloperSettings();
    // Runs the window modally as a local object, so the builder is destroyed when exec returns.
    TfrmApplicationBuild window(design, options, autoRun, parent);
    window.exec();
}
