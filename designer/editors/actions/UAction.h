#pragma once

#include "ActionPage.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class QPushButton;
class QSplitter;
class QTabWidget;
class QTimer;
class QWebEngineView;
class QsciScintilla;

namespace zdb {
class TConnection;
}

// The block editor of a form's actions: a browser showing the action page, filled with the
// names of the design and the workspace, that hands back the workspace and its script.
class TfrmAction : public QWidget {
    Q_OBJECT

public:
    using TControls = std::function<QList<TActionControl>()>;
    TfrmAction(zdb::TConnection& design, TControls controls, QWidget* parent = nullptr);
    ~TfrmAction() override;

    // The private folder the page is extracted into and produced in.
    static QString ActionsFolder();
    // Whether the browser's developer tools can be shown.
    static bool DebugAvailable();

    const QString& Workspace() const { return fPage.Xml; }
    void SetWorkspace(const QString& xml) { fPage.Xml = xml; }
    // Builds the page anew from the design and the workspace, and loads it; also after the
    // design's names changed (global variables...).
    void BuildPage();
    // Asks the page for its workspace and script; false, both left as they were, when it
    // does not answer in time or answers without them.
    bool GetProject(QString& xml, QString& js);
    bool PageShown() const; // the workspace is loaded and shows
    // The language changed: the editor's texts again and, when the page was built in another
    // language, the page anew with the workspace as it stands in it.
    void Translate();

    void ZoomIn();
    void ZoomOut();
    void ZoomToFit();
    void ImportWorkspace();
    void ExportWorkspace();
    void ToggleDebug();

    QString PackageFileName; // "Actions.frp" beside the program unless replaced
    // Runs a command of a button or timer and shows its error; the host's error display.
    std::function<void(const std::function<void()>&)> Guard;
    int AnswerTimeoutMs = 10000;
    // The .bly file to read (open) or write (save); empty when cancelled. Dialogs unless replaced.
    std::function<QString(bool save)> AskFileName;

    QWebEngineView* WB;
    QWebEngineView* WBDebug;
    QSplitter* spDebug;
    QWidget* pnDebug;
    QPushButton *btnSaveProject, *btnLoadProject;
    QTabWidget* pcDebug;
    QWidget *tsWBDEbug, *tsJSActionsDebug;
    QsciScintilla* mJSActionsDebug;
    QTimer* TimerLoadProject;

signals:
    void ProjectLoaded(); // loadProject() ran: the workspace shows

private:
    void WBLoadEnd(bool ok);
    void TimerLoadProjectTimer();
    void btnSaveProjectClick();
    void btnLoadProjectClick();
    void RunInPage(const QString& script);

    zdb::TConnection& fDesign;
    TControls fControls;
    TActionPage fPage;
    bool fDevToolsConnected = false;
    bool fWaiting = false;
    bool fBuilt = false; // a page was produced and loaded
};

// Creates the editor in `tab` the first time (`editor` empty), then gives it the workspace and
// builds its page.
void ShowActionEditor(QWidget* tab, zdb::TConnection& design, TfrmAction::TControls controls,
    QPointer<TfrmAction>& editor, const QString& xml);
