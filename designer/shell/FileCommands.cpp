/*
 * Runs the main window's design file commands, each action's handler running inside fErrors.Guard.
 * Opening and save-as are deferred through two single-shot 500 ms timers: the commands set
 * ProjectFileName and the sample flags, and OpenTask or SaveAsTask does the work when its timer
 * fires. The new commands point the connection's data source at the file to copy and then start
 * save-as. SaveAsTask copies that file to the chosen name and opens the copy, and that open may
 * offer the template's sample data. Dialogs are reached through the replaceable function members,
 * so the commands can run without real dialogs.
 */
#include "FileCommands.h"

#include "Connection.h"
#include "DTools.h"
#include "DesignFile.h"
#include "EditorTabs.h"
#include "ErrorDisplay.h"
#include "FileDialogs.h"
#include "MessageBox.h"
#include "ObjectListController.h"
#include "ProgramFolders.h"
#include "ProgressWork.h"
#include "UApplication.h"
#include "UDbErrors.h"
#include "ULang.h"
#include "USelectTemplate.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

TFileCommands::TFileCommands(QWidget& window, TFileCommandsHost& host, zdb::TConnection& connection,
                             QString& projectFileName, TEditorTabs& tabs, TObjectListController& objects,
                             const TErrorDisplay& errors, const TFileActions& actions)
    : QObject(&window), fWindow(window), fHost(host), fConnection(connection), ProjectFileName(projectFileName),
      fTabs(tabs), fObjects(objects), fErrors(errors)
{
    // Qt fires an action's shortcut only when the action belongs to a shown widget, so Ctrl+F4
    // works even when Close sits on no visible bar.
    actions.Close->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
    fWindow.addAction(actions.Close);
    // Each command runs inside fErrors.Guard, so an exception from it does not leave the slot.
    const auto guarded = [this](QAction* action, std::function<void()> command) {
        connect(action, &QAction::triggered, this, [this, command] { fErrors.Guard(command); });
    };
    guarded(actions.Open, [this] { OpenWithDialog(ProjectFileName); });
    guarded(actions.NewEmpty, [this] { NewEmpty(); });
    guarded(actions.NewFromTemplate, [this] { NewFromTemplate(); });
    guarded(actions.NewFromCopy, [this] { NewFromCopy(); });
    guarded(actions.SaveAs, [this] { SaveAs(); });
    guarded(actions.Close, [this] { CloseDesign(); });
    guarded(actions.DBClean, [this] { Compact(); });

    // start() on a running timer restarts it, so requests repeated within 500 ms lead to one open
    // or one save.
    for (QTimer* timer : {&TimerOpenProject, &TimerSaveAs}) {
        timer->setSingleShot(true);
        timer->setInterval(500);
    }
    TimerOpenProject.setObjectName(QStringLiteral("TimerOpenProject"));
    TimerSaveAs.setObjectName(QStringLiteral("TimerSaveAs"));
    connect(&TimerOpenProject, &QTimer::timeout, this, [this] { fErrors.Guard([this] { OpenTask(); }); });
    connect(&TimerSaveAs, &QTimer::timeout, this, [this] { fErrors.Guard([this] { SaveAsTask(); }); });

    AskOpenFile = [this](const QString& initial) {
        QFileDialog dialog(&fWindow, QString(), initial);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setNameFilters(DesignFileFilters());
        dialog.setObjectName(QStringLiteral("odProject"));
        FitFileDialogColumns(dialog);
        // An accepted dialog with no selection also gives an empty name, the same as a cancel.
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    };
    AskSaveFile = [this](const QString& initial) {
        QFileDialog dialog(&fWindow, QString(), initial);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilters(DesignFileFilters());
        // A name typed without a suffix gets ".rivo" appended.
        dialog.setDefaultSuffix(QStringLiteral("rivo"));
        dialog.setObjectName(QStringLiteral("sdProject"));
        FitFileDialogColumns(dialog);
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    };
    ChooseTemplate = [this] {
        TfrmSelectTemplate gallery(ProgramDataPath(QStringLiteral("Templates")), &fWindow);
        return gallery.exec() == QDialog::Accepted ? gallery.ChosenTemplate() : QString();
    };
    Confirm = [this](const QString& question, bool warning) {
        return MessageDlg(&fWindow, question, warning ? TMsgDlgType::Warning : TMsgDlgType::Confirmation,
                          QMessageBox::Yes | QMessageBox::No)
            == QMessageBox::Yes;
    };
    Inform = [this](const QString& text) { MessageDlg(&fWindow, text, TMsgDlgType::Information); };
}

QStringList TFileCommands::DesignFileFilters()
{
    return {Language.SectionText("frmMain", "msgDesignFilter"), Language.SectionText("frmMain", "msgAllFilesFilter")};
}

QString TFileCommands::DocumentsFolder()
{
    const QString folder = GetSpecialFolderPath(CSIDL_PERSONAL);
    // mkpath also makes missing parent folders and does nothing for an existing folder.
    QDir().mkpath(folder);
    return folder;
}

QString TFileCommands::NewProjectText() const
{
    return Language.SectionText("frmMain", "newProject");
}

QString TFileCommands::TemplateCatalogueFile()
{
    return GetTempDirectory() + QStringLiteral("Templates.rivo");
}

void TFileCommands::OpenProject()
{
    TimerOpenProject.start();
}

void TFileCommands::CloseProject()
{
    // No editor is asked here; CloseDesign asks them first, and a refusal there returns before any
    // of this runs.
    fTabs.CloseEditors();
    ProjectFileName.clear();
    fConnection.Close();
    fHost.ShowFilePages();
    fHost.UpdateCaption();
}

bool TFileCommands::CloseDesign()
{
    // On false nothing is closed, and every caller stops.
    if (!fTabs.CanCloseEditors())
        return false;
    CloseProject();
    fObjects.Clear();
    return true;
}

// By value: the close clears the open design's name, which is the usual place.
void TFileCommands::OpenWithDialog(QString place)
{
    if (!CloseDesign())
        return;
    // A new design's name or a folder gone since is no place to start in.
    const QFileInfo start(place);
    // The "newProject" text and other relative names fail isAbsolute. For example,
    // "C:/Designs/a.rivo" in an existing folder is proposed as it is; anything else starts in the
    // documents folder.
    const QString file = AskOpenFile(start.isAbsolute() && start.dir().exists() ? place : DocumentsFolder());
    if (file.isEmpty())
        return;
    ProjectFileName = file;
    OpenProject();
}

void TFileCommands::NewEmpty()
{
    if (!CloseDesign())
        return;
    // The empty template becomes only the source of the save-as copy, so the template file itself
    // is never opened.
    fConnection.SetDataSource(ProgramDataPath(QStringLiteral("Templates/Empty.rivo")));
    // The new-project text makes SaveAsTask propose the documents folder with the previous save
    // name.
    ProjectFileName = NewProjectText();
    SaveAs();
}

void TFileCommands::NewFromTemplate()
{
    if (!CloseDesign())
        return;
    const QString chosen = ChooseTemplate();
    if (chosen.isEmpty())
        return;
    fLastTemplate = chosen;
    fConnection.SetDataSource(chosen);
    // The template's own file name is proposed in the documents folder, for example
    // Templates/Shop.rivo gives Documents/Shop.rivo.
    ProjectFileName = DocumentsFolder() + QLatin1Char('/') + QFileInfo(chosen).fileName();
    // Only the template and copy commands set this; an empty new design is never offered sample
    // data.
    fCopySample = true;
    SaveAs();
}

void TFileCommands::NewFromCopy()
{
    // Taken before CloseDesign, which clears ProjectFileName.
    const QString remembered = ProjectFileName;
    if (!CloseDesign())
        return;
    const QString source = AskOpenFile(remembered.isEmpty() ? DocumentsFolder() : remembered);
    if (source.isEmpty())
        return;
    fConnection.SetDataSource(source);
    ProjectFileName = NewProjectText();
    fCopySample = true;
    SaveAs();
}

void TFileCommands::SaveAs()
{
    TimerSaveAs.start();
}

void TFileCommands::SaveAsTask()
{
    TimerSaveAs.stop();
    // Read and cleared together, so a later save-as that is not a new design offers no sample.
    const bool copySample = std::exchange(fCopySample, false);
    // The new-project text is no path, so the documents folder and the previous save name are
    // proposed instead. On the first use that name is empty and only the folder is given.
    const QString initial = ProjectFileName != NewProjectText()
        ? ProjectFileName
        : DocumentsFolder() + QLatin1Char('/') + fLastSaveName;
    const QString target = AskSaveFile(initial);
    if (target.isEmpty())
        return;
    fLastSaveName = QFileInfo(target).fileName();
    const QString source = fConnection.DataSource();
    if (IsSameFile(source, target)) {
        // Nothing to copy: an open design stays open; a template is never opened in place.
        ProjectFileName = fConnection.Connected() ? target : QString();
        return;
    }
    // The editors save or drop their changes before the file is copied.
    if (fConnection.Connected() && !CloseDesign())
        return;
    fHost.SetBusy(Language.SectionText("frmMain", "msgReportSaving"));
    fConnection.Close();
    try {
        CopyDesignFile(source, target);
    } catch (const EZidoError& e) {
        fHost.ShowError(e.Message(), e.Details());
        return;
    }
    ProjectFileName = target;
    // Handed on to the open that follows this copy and to no other.
    fOfferSample = copySample;
    OpenProject();
    // The busy text is cleared at once; the open itself runs later in OpenTask, which sets its own
    // busy text.
    fHost.SetBusy(QString());
}

void TFileCommands::OpenTask()
{
    TimerOpenProject.stop();
    // Cleared at once, so a failed open or any later one does not offer the sample again.
    const bool offerSample = std::exchange(fOfferSample, false);
    const QString file = ProjectFileName;
    fHost.SetBusy(Language.SectionText("frmMain", "msgProjectLoading"));
    try {
        OpenDesign(fConnection, file);
        fHost.ShowDesignPages();
        fObjects.LoadObjects(-1, -1);
        fHost.UpdateCaption();
    } catch (const std::exception& e) {
        // No half-open design: whatever failed, the design is closed and the error shown once.
        CloseProject();
        fObjects.Clear();
        // An EAbort shows no error; only the busy text is cleared.
        if (!dynamic_cast<const EAbort*>(&e)) {
            const EZidoError shown = UserError(e, file);
            fHost.ShowError(shown.Message(), shown.Details());
        }
        else
            fHost.SetBusy(QString());
        // A file that no longer exists leaves the recent files; a design that is in use stays in
        // them.
        if (!QFileInfo(file).isFile())
            fHost.RemoveFromRecentFiles(file);
        else if (dynamic_cast<const EDesignInUse*>(&e))
            fHost.AddToRecentFiles(file); // to be picked once it is free
        return;
    }
    // A design that opened joins the recent files, and one held elsewhere (above).
    fHost.AddToRecentFiles(file);
    fHost.SetBusy(QString());
    if (offerSample)
        CopySampleDatabase();
    // An empty design whose form creation is enabled opens straight on the Create tab with a new
    // form started.
    if (fObjects.IsEmpty() && fObjects.Actions.CreateForm->isEnabled()) {
        fHost.ShowCreateTab();
        fObjects.Actions.CreateForm->trigger();
    }
}

void TFileCommands::CopySampleDatabase()
{
    const TdmApplication application(fConnection);
    const TSampleDataCopy copy = PlanSampleDataCopy(fLastTemplate, ProjectFileName, application);
    // Nothing is asked when the plan has nothing to copy.
    if (copy.IsEmpty() || !Confirm(Language.SectionText("frmMain", "msgConfirmCopyDBSample"), false))
        return;
    CopyFileTo(copy.Source, copy.Target);
    // The outcome is judged only by whether the target file exists afterwards.
    Inform(QFileInfo::exists(copy.Target) ? Language.SectionText("frmMain", "msgDBSampleIsCopied")
                                          : Language.SectionText("frmMain", "msgDBSampleNotCopied"));
}

void TFileCommands::Compact()
{
    if (!Confirm(Language.SectionText("frmMain", "msgDBCleanWarning"), true))
        return;
    Delay(true, 250);
    // Taken before CloseDesign closes the connection and clears ProjectFileName.
    const QString file = fConnection.DataSource();
    if (!CloseDesign())
        return;
    qint64 gain = 0;
    try {
        gain = CompactDesign(
            file, ProgressRunner(&fWindow, Language.SectionText("frmMain", "msgDBCleanProgress")));
    } catch (const EAbort&) {
        ProjectFileName = file; // stopped: the design as it was, open again
        OpenProject();
        return;
    }
    // Only a gain over 99 is reported with its amount: 4096 gives "msgDBCleanEndGain" with 4096,
    // while 99 or less gives the plain end message.
    Inform(gain > 99 ? Language.SectionText("frmMain", "msgDBCleanEndGain").arg(gain)
                     : Language.SectionText("frmMain", "msgDBCleanEnd"));
    ProjectFileName = file;
    // The compacted design is reopened through the deferred open.
    OpenProject();
}

QString TFileCommands::TemplateCatalogueSource()
{
    // The global function of the same name; without the :: qualifier this static member would call
    // itself. The language is the base name of the language file, for example "English" from
    // English.lng.
    return ::TemplateCatalogueSource(
        ProgramDataPath(QStringLiteral("Templates")), QFileInfo(Language.GetFileName()).completeBaseName());
}

void TFileCommands::PrepareTemplates()
{
    // The same templates folder and language name as TemplateCatalogueSource, copied to this
    // process's own file.
    PrepareTemplateCatalogue(ProgramDataPath(QStringLiteral("Templates")),
        QFileInfo(Language.GetFileName()).completeBaseName(), TemplateCatalogueFile());
}
