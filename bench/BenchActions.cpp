// The action editor on a workspace of 600 blocks, offscreen: GetProject (saveProject() and the
// two elements it fills) against saveProject() with the whole page source, and the first visit
// of the actions tab (package extracted, page produced and loaded, workspace shown) against a
// plain browser loading the produced page from its folder. Fails when the workspace does not
// come back equal.
#include "BenchOptions.h"
#include "DesignFiles.h"
#include "DTools.h"
#include "ULang.h"
#include "UAction.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <unistd.h>

namespace {

// `blocks` blocks: pairs of a print and its text.
QString Workspace(int blocks)
{
    // Each loop pass adds two blocks, a print holding a text, so an odd count comes out one short:
    // Workspace(5) makes 2 pairs, 4 blocks. The y attribute steps by 40 per pair (0, 40, 80, ...),
    // and every text carries a non-ASCII letter.
    QString xml = "<xml>";
    for (int i = 0; i < blocks / 2; ++i)
        xml += QString(R"(<block type="text_print" x="20" y="%1"><value name="TEXT"><block type="text">)"
                       R"(<field name="TEXT">line %2 é</field></block></value></block>)")
                   .arg(i * 40)
                   .arg(i);
    return xml + "</xml>";
}

// Spins the event loop in slices of at most 5 ms until the predicate holds, so that the web
// engine's callbacks and signals are delivered while the caller waits synchronously.
void RunEventsUntil(const std::function<bool()>& done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// runJavaScript answers through a callback on the event loop. The optional separates "no answer
// yet" from an answer that is itself an invalid QVariant, so the wait ends on the first callback,
// whatever it carries.
QVariant Eval(QWebEnginePage* page, const QString& script)
{
    std::optional<QVariant> result;
    page->runJavaScript(script, [&](const QVariant& v) { result = v; });
    RunEventsUntil([&] { return result.has_value(); });
    return *result;
}

// Waits for the editor's ProjectLoaded signal or 120,000 ms, whichever comes first. The connection
// is dropped before returning, so the lambda's reference to the local flag does not outlive it and
// a later wait does not see this one's signal.
bool WaitForProject(TfrmAction& editor)
{
    bool loaded = false;
    const auto watch = QObject::connect(&editor, &TfrmAction::ProjectLoaded, [&] { loaded = true; });
    QElapsedTimer timer;
    timer.start();
    RunEventsUntil([&] { return loaded || timer.elapsed() > 120000; });
    QObject::disconnect(watch);
    return loaded;
}

// Takes the vector by value, so sorting leaves the caller's samples untouched. With an even count
// the upper of the two middle values is taken: {1, 2, 3, 4} gives 3.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    // These variables are set before QApplication is built, because the platform plugin and the
    // web engine read them at start; a value the user already gave is kept. The web engine's
    // sandbox will not run as root, so it is turned off only in that case.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Qt WebEngine needs AA_ShareOpenGLContexts to be set before the QApplication exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    const TBenchOptions options(argc, argv);
    const int blocks = options.Size(600, 60), runs = options.Size(11, 3);
    const QString stage = QCoreApplication::applicationDirPath() + "/../stage/";
    Language.SetFileName(stage + "Langs/English.lng");
    QTemporaryDir dir;
    WriteNewDesign(dir.filePath("d.rivo"));
    TDesignConnection design;
    OpenForTest(design, dir.filePath("d.rivo"));
    AddTestForm(design, "Clients", "", 1);

    // Warm the browser up, so that neither side pays its start.
    QWebEngineView plain;
    plain.resize(1000, 700);
    plain.show();
    bool warm = false;
    QObject::connect(&plain, &QWebEngineView::loadFinished, [&] { warm = true; });
    plain.setHtml("<p>warm</p>");
    RunEventsUntil([&] { return warm; });

    // First visit: nothing extracted yet.
    DeleteDirectory(TfrmAction::ActionsFolder());
    QWidget tab;
    tab.resize(1000, 700);
    tab.show();
    // A QPointer becomes null if the widget is deleted, which a plain pointer would not show.
    QPointer<TfrmAction> editor;
    QElapsedTimer timer;
    // The timer starts before the editor is constructed, so firstShow covers construction,
    // building the page and the project load, up to ProjectLoaded.
    timer.start();
    editor = new TfrmAction(design, {}, &tab); // as the first visit makes it, on the staged package
    editor->PackageFileName = stage + "Actions.frp";
    editor->resize(tab.size());
    editor->show();
    editor->SetWorkspace(Workspace(blocks));
    editor->BuildPage();
    if (!WaitForProject(*editor)) {
        std::puts("the page did not load");
        return 1;
    }
    // Nanoseconds divided by 1e6 give milliseconds with a fraction: 1,234,500 ns prints as 1.2 ms.
    const double firstShow = timer.nsecsElapsed() / 1e6;
    std::printf("first show of the actions tab: %.1f ms\n", firstShow);

    // The same produced page in a plain browser.
    const QStringList pages = QDir(TfrmAction::ActionsFolder()).entryList({ "*.html" }, QDir::Files, QDir::Time);
    bool loaded = false;
    // Drops the warm-up lambda, so this load sets only the new flag.
    QObject::disconnect(&plain, nullptr, nullptr, nullptr);
    QObject::connect(&plain, &QWebEngineView::loadFinished, [&] { loaded = true; });
    timer.restart();
    plain.load(QUrl::fromLocalFile(QDir(TfrmAction::ActionsFolder()).filePath(pages.value(0))));
    RunEventsUntil([&] { return loaded; });
    // The plain side also runs loadProject(), so its figure, like firstShow, ends with the
    // workspace in place.
    Eval(plain.page(), "loadProject(); true");
    const double plainShow = timer.nsecsElapsed() / 1e6;
    std::printf("plain load of the produced page: %.1f ms\n", plainShow);

    std::vector<double> ours, reference;
    QString xml, js;
    // Both sides are timed in the same iteration, so the load of the machine weighs about the same
    // on each.
    for (int i = 0; i < runs; ++i) {
        timer.restart();
        if (!editor->GetProject(xml, js)) {
            std::puts("GetProject failed");
            return 1;
        }
        ours.push_back(timer.nsecsElapsed() / 1e6);
        timer.restart();
        // The reference makes two round trips, saveProject() and then toHtml, and the second
        // brings the whole page source back.
        Eval(editor->WB->page(), "saveProject(); true");
        std::optional<QString> source;
        editor->WB->page()->toHtml([&](const QString& html) { source = html; });
        RunEventsUntil([&] { return source.has_value(); });
        reference.push_back(timer.nsecsElapsed() / 1e6);
        if (i == 0)
            std::printf("page source: %lld bytes, workspace: %lld bytes\n", qint64(source->size()),
                qint64(xml.size()));
    }
    std::printf("GetProject on %d blocks: %.1f ms (median of %d)\n", blocks, Median(ours), runs);
    std::printf("saveProject() and the page source: %.1f ms\n", Median(reference));

    // Feeds the xml from the last GetProject back to the editor and reads it again. The text must
    // match, with blocks / 2 text blocks, so 300 for 600.
    ShowActionEditor(&tab, design, {}, editor, xml);
    QString again;
    if (!WaitForProject(*editor) || !editor->GetProject(again, js) || again != xml
        || again.count("<block type=\"text\"") != blocks / 2) {
        std::puts("the workspace did not come back equal");
        return 1;
    }
    // The targets are only printed beside the ratios; the exit code does not depend on them.
    std::printf("ratio get_project: %.2f (target < 0.6)\n", Median(ours) / Median(reference));
    std::printf("ratio first_show: %.2f (target < 1.5)\n", firstShow / plainShow);
    return 0;
}
