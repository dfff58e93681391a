/*
 * Runs the main window's lifecycle. Construction creates the skin manager, actions, magnifier,
 * ribbon, pages, design controllers, services and status bar, starts a 100 ms timer that
 * re-evaluates the action rules, and calls FormCreate for the file page, language box and
 * settings. The first show translates the form, closes any design so the file page shows, fits the
 * window to the screen and starts a 1.5 s start-up timer. Closing goes through the CloseDesign
 * hook and is refused while a design stays open; busy state is a nesting counter tied to the wait
 * cursor.
 */
#include "UMain.h"

#include "DTools.h"
#include "EditorTabs.h"
#include "ErrorDisplay.h"
#include "MainFileHost.h"
#include "MainStatusBar.h"
#include "MessageBox.h"
#include "ProgramFolders.h"
#include "SkinManager.h"
#include "ToolPanels.h"
#include "ULang.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusTipEvent>
#include <QTimer>
#include <QWindow>

TfrmMain::TfrmMain(QWidget* splash, const QString& designArgument, TErrorDisplay& errors, QWidget* parent)
    : QMainWindow(parent), fSplash(splash), fDesignArgument(designArgument), fErrors(errors)
{
    setObjectName("frmMain");
    resize(1280, 800);
    SkinManager = new TSkinManager(nullptr, this);
    SkinManager->SetSkinDirectory(ProgramDataPath("Skins"));
    CreateActions();
    CreateMagnifier();
    CreateRibbon();
    CreatePages();
    CreateDesignControllers();
    CreateServices();
    StatusBar = new TMainStatusBar(this);
    setStatusBar(StatusBar);

    TimerInit = new QTimer(this);
    TimerInit->setObjectName("TimerInit");
    TimerInit->setSingleShot(true);
    TimerInit->setInterval(1500);
    // Wrapped in Guard so an exception from the start-up tasks reaches the error display instead
    // of the event loop.
    connect(TimerInit, &QTimer::timeout, this, [this] { Guard([this] { TimerInitTimer(); }); });

    // Stands in for the idle-time update of the actions.
    fActionUpdate = new QTimer(this);
    fActionUpdate->setInterval(100);
    connect(fActionUpdate, &QTimer::timeout, this, &TfrmMain::UpdateActions);
    fActionUpdate->start();

    FormCreate();
}

void TfrmMain::FormCreate()
{
    fClosing = false;
    LangsFolder = ProgramDataPath("Langs");
    actNewExecute();
    FillLanguageBox();
    LoadSettings();
    RegisterDesignFileType();
}

void TfrmMain::FillLanguageBox()
{
    QDir langs(LangsFolder);
    QStringList names;
    // Base names of the .lng files, sorted by name without regard to case; when the loaded
    // language is not among them the box is left with no selection.
    for (const QFileInfo& file : langs.entryInfoList({ "*.lng" }, QDir::Files, QDir::Name | QDir::IgnoreCase))
        names << file.completeBaseName();
    cbxLang->clear();
    cbxLang->addItems(names);
    cbxLang->setCurrentIndex(cbxLang->findText(LanguageName(), Qt::MatchFixedString));
}

void TfrmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // fShown limits FormShow to the first show; later shows, such as after a restore, only run the
    // base class.
    if (fShown)
        return;
    fShown = true;
    Guard([this] { FormShow(); });
}

void TfrmMain::FormShow()
{
    Language.TranslateForm(this);
    ApplyHints();
    if (Hooks.Translated)
        Hooks.Translated();
    if (Hooks.CloseDesign)
        Hooks.CloseDesign(); // nothing is open yet: brings the file page
    FitToScreen();
    if (Hooks.PrepareTemplates)
        Hooks.PrepareTemplates();
    TimerInit->start();
}

// Inside the screen's available area, centred, with room for the frame and title bar that the
// window manager adds (not known before the window is first mapped).
void TfrmMain::FitToScreen()
{
    const QScreen* screen = this->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    // Before the window is mapped the margins may be zero, so a guessed frame of 4, 32, 4 and 4
    // pixels is used.
    if (frame.isNull())
        frame = QMargins(4, 32, 4, 4);
    const QSize room = area.size().shrunkBy(frame);
    // Example: an available area of 1920 by 1040 at the origin leaves room for 1912 by 1004; 1280
    // by 800 fits, the outer size is 1288 by 836, and the corner is (316, 102). A size under the
    // minimum hint grows to it, but never beyond the room.
    const QSize fitted = size().boundedTo(room).expandedTo(minimumSizeHint().boundedTo(room));
    const QSize outer = fitted.grownBy(frame);
    const QPoint corner(area.left() + std::max(0, (area.width() - outer.width()) / 2),
        area.top() + std::max(0, (area.height() - outer.height()) / 2));
    // The inside of the window, placed below its title bar: window managers differ in how they
    // read the position of a frame they have not drawn yet.
    setGeometry(QRect(corner + QPoint(frame.left(), frame.top()), fitted));
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    bool canClose = false;
    // An exception inside leaves canClose false, so the close is refused.
    Guard([&] { canClose = FormCloseQuery(); });
    if (!canClose) {
        event->ignore();
        return;
    }
    FormDestroy();
    event->accept();
}

bool TfrmMain::FormCloseQuery()
{
    if (Hooks.CloseDesign)
        Hooks.CloseDesign();
    // The window closes only if no design is still open after the hook ran.
    fClosing = !IsDesignOpen();
    return fClosing;
}

void TfrmMain::FormDestroy()
{
    SaveSettings();
    // Removes the temporary templates file that Templates.rivo names in the temp directory.
    QFile::remove(GetTempDirectory() + "Templates.rivo");
}

bool TfrmMain::event(QEvent* event)
{
    if (event->type() == QEvent::StatusTip) {
        // Status tips go to the first panel instead of the status bar's own message.
        StatusBar->Panel(0)->setText(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

void TfrmMain::SetBusy(const QString& text)
{
    if (!text.isEmpty()) {
        // Example: two busy texts raise the count to 2; an empty text lowers it to 1 with the wait
        // cursor kept, and a second empty text restores the cursor at 0; an empty text at 0 only
        // clears the line.
        if (fBusyCount == 0)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        ++fBusyCount;
    } else if (fBusyCount > 0) {
        if (--fBusyCount == 0)
            QApplication::restoreOverrideCursor();
    }
    StatusBar->Panel(0)->setText(text);
    // repaint rather than update, so the text shows at once during long work that blocks the event
    // loop.
    StatusBar->repaint();
}

void TfrmMain::ShowError(const QString& text, const QString& details)
{
    StatusBar->Panel(0)->setText(text);
    StatusBar->repaint();
    // The wait cursor is set only once, on the step from 0 to 1, so a single restore removes it
    // whatever the count was.
    if (fBusyCount > 0)
        QApplication::restoreOverrideCursor();
    fBusyCount = 0;
    ErrorBox(this, text, details);
}

void TfrmMain::Guard(const std::function<void()>& command)
{
    fErrors.Guard(command);
}
