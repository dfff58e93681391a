/*
 * Hosts the block editor of actions: a web view showing a page built from a package of files, the
 * design's lists and the editor's controls. BuildPage extracts the package into a temporary
 * folder, produces the page and loads it. When loading ends, the page is zoomed, and after a short
 * timer the page's loadProject runs and the view is shown. GetProject asks the page's saveProject
 * for the workspace and generated script and waits for the answer in a nested event loop, so
 * callers get it as a plain return. Button commands and load errors go through Guard, file names
 * come from AskFileName, and a debug panel holds the developer tools and a read-only view of the
 * generated script.
 */
#include "UAction.h"

#include "DTools.h"
#include "Errors.h"
#include "ProgramFolders.h"
#include "ULang.h"

#include <Qsci/qscilexerjavascript.h>
#include <Qsci/qsciscintilla.h>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLibraryInfo>
#include <QPushButton>
#include <QSaveFile>
#include <QScopeGuard>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <cmath>
#include <memory>
#include <optional>

namespace {

// saveProject(), then the two elements it fills; null when it throws or one is missing.
const char* const kSaveProject = R"((function () {
  try { saveProject(); } catch (e) { return null; }
  var xml = document.getElementById('zXML'), js = document.getElementById('zJS');
  return xml && js ? xml.outerHTML + js.outerHTML : null;
})())";

// loadProject(); what it threw, or "".
const char* const kLoadProject = R"((function () {
  try { loadProject(); return ''; } catch (e) { return String((e && e.message) || e) || 'error'; }
})())";

// pow(1.2, -1.7) gives a zoom factor of about 0.73.
const double kZoomLevel = -1.7; // each level is a factor 1.2

// The page's console messages go to the developer tools, not to the program's output.
class TActionWebPage : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) override { }
};

} // namespace

TfrmAction::TfrmAction(zdb::TConnection& design, TControls controls, QWidget* parent)
    : QWidget(parent), fDesign(design), fControls(std::move(controls))
{
    setObjectName("frmAction");
    PackageFileName = ProgramDataPath("Actions.frp");
    // Guard starts by just running the command, so an exception goes on to the caller; AskFileName
    // opens a dialog filtered to .bly files and returns an empty name when it is cancelled.
    Guard = [](const std::function<void()>& command) { command(); };
    AskFileName = [this](bool save) {
        const QString filter = QStringLiteral("*.bly (*.bly)");
        return save ? QFileDialog::getSaveFileName(this, QString(), QString(), filter)
                    : QFileDialog::getOpenFileName(this, QString(), QString(), filter);
    };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    spDebug = new QSplitter(Qt::Vertical);
    spDebug->setObjectName("spDebug");
    layout->addWidget(spDebug);
    // A view opens no window of its own: pop-ups of the page are refused.
    WB = new QWebEngineView;
    WB->setObjectName("WB");
    WB->setPage(new TActionWebPage(WB));
    // The view stays hidden until a project has been loaded into it.
    WB->hide();
    spDebug->addWidget(WB);
    connect(WB, &QWebEngineView::loadFinished, this, [this](bool ok) { WBLoadEnd(ok); });

    pnDebug = new QWidget;
    pnDebug->setObjectName("pnDebug");
    auto* debug = new QVBoxLayout(pnDebug);
    debug->setContentsMargins(0, 0, 0, 0);
    auto* buttons = new QHBoxLayout;
    btnSaveProject = new QPushButton;
    btnSaveProject->setObjectName("btnSaveProject");
    // Button clicks run through Guard, as load errors do, so exceptions thrown by them reach the
    // same place.
    connect(btnSaveProject, &QPushButton::clicked, this, [this] { Guard([this] { btnSaveProjectClick(); }); });
    btnLoadProject = new QPushButton;
    btnLoadProject->setObjectName("btnLoadProject");
    connect(btnLoadProject, &QPushButton::clicked, this, [this] { Guard([this] { btnLoadProjectClick(); }); });
    buttons->addWidget(btnSaveProject);
    buttons->addWidget(btnLoadProject);
    buttons->addStretch(1);
    debug->addLayout(buttons);
    pcDebug = new QTabWidget;
    pcDebug->setObjectName("pcDebug");
    tsWBDEbug = new QWidget;
    tsWBDEbug->setObjectName("tsWBDEbug");
    WBDebug = new QWebEngineView;
    WBDebug->setObjectName("WBDebug");
    (new QVBoxLayout(tsWBDEbug))->addWidget(WBDebug);
    tsJSActionsDebug = new QWidget;
    tsJSActionsDebug->setObjectName("tsJSActionsDebug");
    mJSActionsDebug = new QsciScintilla;
    mJSActionsDebug->setObjectName("mJSActionsDebug");
    mJSActionsDebug->setLexer(new QsciLexerJavaScript(mJSActionsDebug));
    mJSActionsDebug->setReadOnly(true);
    mJSActionsDebug->setMarginType(0, QsciScintilla::NumberMargin);
    // The number margin is sized for five digits.
    mJSActionsDebug->setMarginWidth(0, QStringLiteral("00000"));
    (new QVBoxLayout(tsJSActionsDebug))->addWidget(mJSActionsDebug);
    pcDebug->addTab(tsWBDEbug, QString());
    pcDebug->addTab(tsJSActionsDebug, QString());
    debug->addWidget(pcDebug, 1);
    spDebug->addWidget(pnDebug);
    // The debug panel starts hidden; ToggleDebug shows it.
    pnDebug->hide();

    TimerLoadProject = new QTimer(this);
    TimerLoadProject->setSingleShot(true);
    // Single-shot with a short delay; WBLoadEnd starts it once the page has loaded.
    TimerLoadProject->setInterval(10);
    connect(TimerLoadProject, &QTimer::timeout, this, [this] { TimerLoadProjectTimer(); });
    Language.TranslateForm(this);
}

TfrmAction::~TfrmAction() = default;

QString TfrmAction::ActionsFolder()
{
    return GetTempDirectory() + QStringLiteral("ActionsZidoruvi");
}

// Checks for the developer tools' resource file in Qt's data folder.
bool TfrmAction::DebugAvailable()
{
    return QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::DataPath)
        + QStringLiteral("/resources/qtwebengine_devtools_resources.pak"));
}

void TfrmAction::BuildPage()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The scope guard restores the cursor even when a step below throws.
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    ExtractActionPackage(PackageFileName, ActionsFolder());
    // Without a controls callback the page gets the design's lists and no controls.
    fPage.Lists = TActionPage::BuildLists(fDesign, fControls ? fControls() : QList<TActionControl>());
    // Remembering the language file lets Translate tell when a rebuild is needed.
    fPage.LanguageFileName = Language.GetFileName();
    const QString page = fPage.Produce(ActionsFolder());
    // Hidden again until the new page has loaded its project.
    WB->hide();
    WB->load(QUrl::fromLocalFile(page));
    fBuilt = true;
}

bool TfrmAction::PageShown() const
{
    return !WB->isHidden();
}

void TfrmAction::Translate()
{
    Language.TranslateForm(this);
    // Nothing to rebuild before the first build or while the page's language is still current.
    if (!fBuilt || fPage.LanguageFileName == Language.GetFileName())
        return;
    // xml starts as the stored workspace; GetProject updates it and fPage.Xml only when the page
    // answers.
    QString xml = fPage.Xml, js;
    GetProject(xml, js); // keeps the blocks placed since the page was built
    BuildPage();
}

void TfrmAction::WBLoadEnd(bool ok)
{
    // A failed load leaves the view hidden and loads no project.
    if (!ok)
        return;
    WB->setZoomFactor(std::pow(1.2, kZoomLevel));
    TimerLoadProject->start();
}

void TfrmAction::TimerLoadProjectTimer()
{
    TimerLoadProject->stop();
    // The view is shown before the script runs and hidden again if the script reports a failure.
    WB->show();
    QPointer<TfrmAction> self(this);
    WB->page()->runJavaScript(QString::fromLatin1(kLoadProject), [self](const QVariant& failure) {
        // The QPointer guards against an answer arriving after the form is gone.
        if (!self)
            return;
        // The script returns an empty string on success and the error text otherwise.
        if (failure.toString().isEmpty()) {
            emit self->ProjectLoaded();
            return;
        }
        // A workspace the page cannot show is not taken back: the stored one stays.
        self->WB->hide();
        // The error is thrown inside Guard, so the current Guard decides how it is reported.
        self->Guard([&] {
            throw EZidoError(
                Language.SectionText("frmAction", "msgLoadProjectError"), failure.toString());
        });
    });
}

void TfrmAction::RunInPage(const QString& script)
{
    // Scripts are dropped while the view is hidden: before a project has loaded, or after loading
    // failed.
    if (PageShown())
        WB->page()->runJavaScript(script);
}

bool TfrmAction::GetProject(QString& xml, QString& js)
{
    // fWaiting keeps a second request out while the nested loop runs, since its events could call
    // GetProject again.
    if (fWaiting || !PageShown())
        return false;
    fWaiting = true;
    // This request's own answer: a late one lands in an answer nobody reads any more.
    auto answer = std::make_shared<std::optional<QString>>();
    QEventLoop loop;
    QPointer<QEventLoop> waiting(&loop);
    QPointer<TfrmAction> self(this);
    // The callback holds the shared answer and a guarded pointer to the loop, so an answer after
    // the timeout writes only into the shared answer.
    WB->page()->runJavaScript(QString::fromLatin1(kSaveProject), [answer, waiting](const QVariant& markup) {
        *answer = markup.toString();
        if (waiting)
            waiting->quit();
    });
    // The wait ends on the answer, after AnswerTimeoutMs, or when the form is destroyed.
    QTimer::singleShot(AnswerTimeoutMs, &loop, &QEventLoop::quit);
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    // User input is held back while waiting, so no click can act during the pending request.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // If the form was destroyed during the wait, none of its members is touched.
    if (!self)
        return false;
    fWaiting = false;
    // After a timeout there is no answer; otherwise ReadProject splits the markup into workspace
    // and script.
    if (!answer->has_value() || !TActionPage::ReadProject(**answer, xml, js))
        return false;
    fPage.Xml = xml;
    return true;
}

void TfrmAction::ZoomIn()
{
    // The last argument is the number of zoom steps, positive to zoom in and negative to zoom out.
    RunInPage(QStringLiteral("Blockly.mainWorkspace.zoom(-1,-1,1)"));
}

void TfrmAction::ZoomOut()
{
    RunInPage(QStringLiteral("Blockly.mainWorkspace.zoom(-1,-1,-1)"));
}

void TfrmAction::ZoomToFit()
{
    RunInPage(QStringLiteral("Blockly.mainWorkspace.zoomToFit()"));
}

void TfrmAction::ImportWorkspace()
{
    const QString fileName = AskFileName(false);
    // An empty name means the dialog was cancelled.
    if (fileName.isEmpty())
        return;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EZidoError(fileName + ": " + file.errorString());
    // The file's UTF-8 text replaces the stored workspace before the page is rebuilt.
    fPage.Xml = QString::fromUtf8(file.readAll());
    BuildPage();
}

void TfrmAction::ExportWorkspace()
{
    const QString fileName = AskFileName(true);
    if (fileName.isEmpty())
        return;
    QString xml = fPage.Xml, js;
    // When the page can't answer, the stored workspace is written.
    GetProject(xml, js);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any existing file as it was.
    QSaveFile file(fileName);
    const QByteArray bytes = xml.toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw EZidoError(fileName + ": " + file.errorString());
}

void TfrmAction::ToggleDebug()
{
    pnDebug->setVisible(!pnDebug->isVisible());
    if (!pnDebug->isVisible())
        return;
    // The developer tools are connected once, the first time the panel is shown.
    if (!fDevToolsConnected) {
        WBDebug->setUrl(QUrl(QStringLiteral("about:blank")));
        WB->page()->setDevToolsPage(WBDebug->page());
        fDevToolsConnected = true;
    }
    // Two thirds for the page, one third for the panel: a form 600 high gives 400 and 200.
    spDebug->setSizes({ height() * 2 / 3, height() / 3 });
    // The script view is emptied each time the panel opens; the save button fills it.
    mJSActionsDebug->clear();
}

void TfrmAction::btnSaveProjectClick()
{
    QString xml = fPage.Xml, js;
    // Shows the script the page generated; nothing changes when the page can't answer.
    if (GetProject(xml, js))
        mJSActionsDebug->setText(js);
}

void TfrmAction::btnLoadProjectClick()
{
    // The extracted folder is removed so BuildPage extracts the package afresh before loading.
    DeleteDirectory(ActionsFolder());
    BuildPage();
}

void ShowActionEditor(QWidget* tab, zdb::TConnection& design, TfrmAction::TControls controls,
    QPointer<TfrmAction>& editor, const QString& xml)
{
    // The editor is created once for the tab and reused through the QPointer, so controls is used
    // only then; every call sets the workspace and rebuilds the page.
    if (!editor) {
        editor = new TfrmAction(design, std::move(controls), tab);
        // A tab without a layout gets one, so the editor can be added to it.
        if (!tab->layout())
            new QVBoxLayout(tab);
        tab->layout()->setContentsMargins(0, 0, 0, 0);
        tab->layout()->addWidget(editor);
        editor->show();
    }
    editor->SetWorkspace(xml);
    editor->BuildPage();
}
