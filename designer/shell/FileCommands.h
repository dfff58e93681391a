#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>

class QAction;
class QWidget;
class TEditorTabs;
class TErrorDisplay;
class TObjectListController;

namespace zdb {
class TConnection;
}

// What the file commands need of the main window.
class TFileCommandsHost {
public:
    virtual ~TFileCommandsHost() = default;
    virtual void SetBusy(const QString& text) = 0;
    virtual void ShowError(const QString& text, const QString& details) = 0;
    virtual void AddToRecentFiles(const QString& fileName) = 0;
    virtual void RemoveFromRecentFiles(const QString& fileName) = 0;
    virtual void ShowDesignPages() = 0; // the main page and the Home ribbon tab
    virtual void ShowFilePages() = 0;   // the file page and the File ribbon tab
    virtual void ShowCreateTab() = 0;
    virtual void UpdateCaption() = 0;
};

// The main window's actions that the file commands run.
struct TFileActions {
    QAction *Open, *NewEmpty, *NewFromTemplate, *NewFromCopy, *SaveAs, *Close, *DBClean;
};

// The design file commands: open, new (empty, from a template, from a copy), save as, close and
// compaction, with the deferred open and save-as tasks behind them.
class TFileCommands : public QObject {
    Q_OBJECT
public:
    // `projectFileName`: the main window's path of the open design, which holds the text
    // "newProject" while a new design waits for its name.
    TFileCommands(QWidget& window, TFileCommandsHost& host, zdb::TConnection& connection, QString& projectFileName,
                  TEditorTabs& tabs, TObjectListController& objects, const TErrorDisplay& errors,
                  const TFileActions& actions);

    // Opens ProjectFileName 500 ms later.
    void OpenProject();
    // Asks every editor, then closes the design; true when no design is open afterwards.
    bool CloseDesign();
    // The open command with its dialog starting in `place` (a file or a folder).
    void OpenWithDialog(QString place);
    // Copies the form catalogue of the current language to TemplateCatalogueFile().
    void PrepareTemplates();
    // The process's own copy of the form catalogue.
    static QString TemplateCatalogueFile();
    // The catalogue of the current language that PrepareTemplates copies.
    static QString TemplateCatalogueSource();
    // The name filters of the file dialogs: designs first, then every file.
    static QStringList DesignFileFilters();
    // Where dialogs propose designs: the user's documents folder, made when it is missing.
    static QString DocumentsFolder();

    // Dialogs, replaceable: an open or save file name (empty: cancelled), the gallery's choice
    // (empty: cancelled), a yes-or-no question, a message.
    std::function<QString(const QString& initial)> AskOpenFile;
    std::function<QString(const QString& initial)> AskSaveFile;
    std::function<QString()> ChooseTemplate;
    std::function<bool(const QString& question, bool warning)> Confirm;
    std::function<void(const QString& text)> Inform;

    QTimer TimerOpenProject;
    QTimer TimerSaveAs;

private:
    void CloseProject();
    void NewEmpty();
    void NewFromTemplate();
    void NewFromCopy();
    void SaveAs();
    void OpenTask();
    void SaveAsTask();
    void Compact();
    void CopySampleDatabase();
    QString NewProjectText() const;

    QWidget& fWindow;
    TFileCommandsHost& fHost;
    zdb::TConnection& fConnection;
    QString& ProjectFileName;
    TEditorTabs& fTabs;
    TObjectListController& fObjects;
    const TErrorDisplay& fErrors;
    bool fCopySample = false;  // set by the new commands from a template or a copy
    bool fOfferSample = false; // the next open offers the sample data of the template
    QString fLastTemplate;     // the template last chosen in the gallery
    QString fLastSaveName;     // the save dialog's file name of its previous use
};
