/*
 * Builds the main window and runs its life cycle. The constructor routes the error display to this
 * window, installs Jet file handlers on both connections, creates the actions, ribbon and panels,
 * and sets TimerInit for the start-up. The first show centres the window and runs FormShow under
 * Guard. A close first settles pending edits, then marks the program as closing, stops the timer
 * and closes the object windows. FormDestroy runs at most once, removing the temporary skin file
 * and writing the settings.
 */
#include "UMain.h"

#include "Cp1252.h"
#include "ErrorDisplay.h"
#include "UHTMLExtract.h"
#include "UApplication.h"
#include "UDbErrors.h"
#include "UJetConnection.h"
#include "ULogin.h"
#include "UMDIChild.h"
#include "USQLParameters.h"
#include "ULang.h"
#include "MainTransfer.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

// ADOConnection is declared before fApplication, so it already exists when TdmApplication receives
// it.
TfrmMain::TfrmMain(QWidget* splash, const QStringList& arguments, TSkinManager& skins, const QString& tempSkinFile,
    TErrorDisplay& errors, QWidget* parent)
    : QMainWindow(parent), fSplash(splash), fArguments(arguments), fSkins(skins), fTempSkinFile(tempSkinFile),
      fErrors(errors), fDeveloper(ReadDeveloperSettings()), fApplication(std::make_unique<TdmApplication>(ADOConnection)),
      fSQLParameters(new TfrmSQLParameters(this))
{
    setObjectName("frmMain");
    resize(1119, 705);
    // the program's errors show over this window, and not at all once it closes
    fErrors.SetParent(this);
    // Once fAppClosing is set, by a close or Terminate, errors show nothing.
    fErrors.Silent = [this] { return fAppClosing; };
    // Error messages are described with the data database's source.
    fErrors.Describe = [this](const std::exception& e) { return UserError(e, ADOConnectionData.DataSource()); };
    InstallJetFileHandlers(ADOConnection, fDeveloper);
    InstallJetFileHandlers(ADOConnectionData, fDeveloper);
    CreateActions();
    CreateMaintenanceCommands();
    CreateRibbon();
    CreatePanels();
    ConnectTableTransfer(*this);

    TimerInit = new QTimer(this);
    TimerInit->setObjectName("TimerInit");
    TimerInit->setSingleShot(true);
    TimerInit->setInterval(0); // as soon as the window is shown
    // With interval 0, the start-up runs once the event loop takes over after the show, under
    // Guard.
    connect(TimerInit, &QTimer::timeout, this, [this] { Guard([this] { TimerInitTimer(); }); });
    // The default login, with both connections; it is a replaceable function member.
    Login = [this] { return ::Login(TLoginCheck(ADOConnection, ADOConnectionData), LoginState, this); };
    FormCreate();
}

TfrmMain::~TfrmMain()
{
    // FormDestroy returns at once if it has already run, so settings are written at most once.
    FormDestroy();
    // while the tab bar they leave is still there; closed ones waiting to be deleted too
    qDeleteAll(MdiArea->findChildren<QMdiSubWindow*>());
}

void TfrmMain::FormCreate()
{
    fAppClosing = false;
    pcMenubar->setFixedHeight(30);
    setEnabled(false);
    Language.TranslateForm(this);
    lvGlobalVars->setHeaderLabels(
        { Language.FormText(this, "msgGlobalVarName"), Language.FormText(this, "msgGlobalVarValue") });
    setWindowTitle(QApplication::applicationDisplayName());
    GlobalVars.Clear();
    pcDebug->setCurrentIndex(0);
    ShowDebugPanel(false);
}

void TfrmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // fShown limits centring and FormShow to the first show; later shows after a hide skip them.
    if (fShown)
        return;
    fShown = true;
    CentreOnScreen();
    Guard([this] { FormShow(); });
}

// Centred on the screen, and no larger than it.
void TfrmMain::CentreOnScreen()
{
    const QScreen* screen = this->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // For example, a 1400×900 window on a 1280×800 area becomes 1280×800, centred; a smaller
    // window keeps its size.
    QRect frame(QPoint(), size().boundedTo(area.size()));
    frame.moveCenter(area.center());
    setGeometry(frame);
}

void TfrmMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // Emulated-maximised children refit to the new area; ApplyMaximized returns at once for the
    // others.
    for (QMdiSubWindow* window : MdiArea->subWindowList())
        if (auto child = qobject_cast<TfrmMDIChild*>(window))
            child->ApplyMaximized();
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    // Once closing has begun, pending edits are not asked about again; a refusal keeps the window
    // open.
    if (!fAppClosing && !SaveOrDropEdits()) {
        event->ignore();
        return;
    }
    Guard([this] {
        FormCloseQuery();
        FormClose();
    });
    event->accept();
}

// Once the pending edits are settled, closing is always allowed: the object windows go first,
// then the exit notice.
void TfrmMain::FormCloseQuery()
{
    // Set first, so the error display goes silent and a later closeEvent skips the edit question.
    fAppClosing = true;
    TimerInit->stop();
    CloseAllWindows();
}

void TfrmMain::FormDestroy()
{
    if (fDestroyed)
        return;
    fDestroyed = true;
    QFile::remove(fTempSkinFile);
    WriteSettings();
}

void TfrmMain::Terminate(int exitCode)
{
    // Marking the program as closing keeps closeEvent from asking about edits; the window hides
    // and signals instead of closing.
    fAppClosing = true;
    CloseSplash();
    hide();
    emit Terminated(exitCode);
}

void TfrmMain::CloseSplash()
{
    // The QPointer is null once the splash is deleted, so a splash that is already gone is
    // skipped.
    if (fSplash)
        fSplash->close();
}

bool TfrmMain::event(QEvent* event)
{
    if (event->type() == QEvent::StatusTip) {
        // hints may be HTML: the status line shows their text
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        if (!tip.isEmpty())
            SetStatusText(Cp1252ToString(HTMLToText(StringToCp1252(tip))));
        // The event is consumed even when empty, so an empty tip leaves the status text as it was.
        return true;
    }
    return QMainWindow::event(event);
}

void TfrmMain::SetStatusText(const QString& text)
{
    StatusPanels[0]->setText(text);
    // Painted at once, so the text shows even while long work holds the event loop.
    StatusPanels[0]->repaint();
}

void TfrmMain::ShowRecordPosition(const QWidget* window, const QString& text)
{
    // Climbs to the enclosing sub-window; a widget outside one ends at null, and nothing is shown.
    while (window && !qobject_cast<const QMdiSubWindow*>(window))
        window = window->parentWidget();
    if (window && window->windowState().testFlag(Qt::WindowActive)) // also while it activates
        StatusPanels[1]->setText(text);
}

QString TfrmMain::StatusText() const
{
    return StatusPanels[0]->text();
}

void TfrmMain::Guard(const std::function<void()>& command)
{
    fErrors.Guard(command);
}

void TfrmMain::SetScriptParameter(const QString& name, const QString& value)
{
    // Stored in the single parameter dialog's values, where the next view or report finds it.
    fSQLParameters->ParamValues.Set(name, value);
}
