/*
 * Exercises the designer's file commands (open, close, save as, new design, new from a template,
 * compaction) and the object list commands against real design files in a temporary folder. The
 * main window is replaced by a fake host that records errors, recent-file changes, the busy count
 * and the page shown. Every dialog and question is replaced by a lambda that records its prompt
 * and returns a preset answer. Deferred tasks run on zero-interval timers, and each helper waits
 * until those timers have fired before the test checks the outcome. Every test starts from a fresh
 * empty design, which it fills through a separate connection closed before the commands open it.
 */
#include "Connection.h"
#include "DesignFile.h"
#include "DesignFiles.h"
#include "EditorTabs.h"
#include "ErrorDisplay.h"
#include "FileCommands.h"
#include "GroupedListView.h"
#include "ObjectListController.h"
#include "Registry.h"
#include "TestSupport.h"
#include "ToolPanels.h"
#include "UApplication.h"
#include "ULang.h"
#include "USimpleBase.h"

#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMainWindow>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Returns an empty array when the file cannot be opened, so a missing file reads the same as an
// empty one; the tests compare these bytes before and after a command to prove the file was not
// touched.
QByteArray Bytes(const QString& fileName)
{
    QFile f(fileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The main window as the file commands see it.
class TFakeHost : public TFileCommandsHost {
public:
    // Keeps a nesting count: a non-empty text adds one and an empty text takes one off, never
    // going below zero. For example, "Opening", then "", then "" gives 1, 0, 0, so a count of 0
    // after a command means it showed no busy state that it left open.
    void SetBusy(const QString& text) override { Busy = text.isEmpty() ? std::max(Busy - 1, 0) : Busy + 1; }
    // Text and details are kept in separate lists so the tests can check that the translated
    // message names the file while the engine's own words appear only in the details.
    void ShowError(const QString& text, const QString& details) override
    {
        Errors << text;
        Details << details;
        // An error ends any busy state, so the count returns to zero whatever busy calls came
        // before it.
        Busy = 0;
    }
    void AddToRecentFiles(const QString& fileName) override { Recent.prepend(fileName); }
    // Removals are recorded apart from Recent instead of being taken out of it, so a test can tell
    // "never added" from "removed".
    void RemoveFromRecentFiles(const QString& fileName) override { Removed << fileName; }
    void ShowDesignPages() override { Page = "design"; }
    void ShowFilePages() override { Page = "file"; }
    void ShowCreateTab() override { Page = "create"; }
    void UpdateCaption() override {}

    int Busy = 0;
    QStringList Errors;
    QStringList Details;
    QStringList Recent;
    QStringList Removed;
    QString Page;
};

// An editor that refuses every close request, so any command that must close the editors first is
// blocked by it.
class TRefusingEditor : public TEditor {
public:
    bool CloseQuery() override { return false; }
    void Activate() override {}
    void Save() override {}
};

class FileCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The language file is set before anything is built, so the messages the tests compare
        // with come from the same translations the commands use.
        Language.SetFileName(StagePath("Langs/English.lng"));
        errors.Silent = [] { return true; };
        // Each action is parented to the window, which therefore owns and frees it.
        for (QAction*& a : actions)
            a = new QAction(&window);
        for (QWidget* page : {home, tools1, tools2})
            ribbon->addTab(page, QString());
        // actions[0] is handed to the tool panels and again to the object list controller as its
        // last action.
        tools = std::make_unique<TToolPanels>(
            TToolPanels::TParts{ribbon, tools1, tools2, home, park, actions[0], nullptr, nullptr});
        tabs = std::make_unique<TEditorTabs>(*pages, *tools);
        // actions[1] to actions[16] go to the object list controller, in the order its
        // TObjectListActions fields take them.
        objects = new TObjectListController(window, *list, connection, *tabs, currentId, errors,
                                            TObjectListActions{actions[1], actions[2], actions[3], actions[4],
                                                               actions[5], actions[6], actions[7], actions[8],
                                                               actions[9], actions[10], actions[11], actions[12],
                                                               actions[13], actions[14], actions[15], actions[16],
                                                               actions[0]});
        // actions[17] to actions[23] go to the file commands; the tests use 17 as Open, 18 as new
        // empty design, 19 as new from a template, 21 as Save As and 23 as Compact.
        commands = new TFileCommands(window, host, connection, projectFileName, *tabs, *objects, errors,
                                     TFileActions{actions[17], actions[18], actions[19], actions[20], actions[21],
                                                  actions[22], actions[23]});
        // HOME is saved before it is redirected so that TearDown can restore it for the tests that
        // follow.
        ownHome = qgetenv("HOME");
        qputenv("HOME", dir.Path("home").toLocal8Bit()); // where the documents folder is made
        // The real open dialog is kept so that a test can put it back when it needs to inspect the
        // QFileDialog itself.
        realAskOpenFile = commands->AskOpenFile;
        // A zero interval makes the deferred open and save-as tasks run on the next pass of the
        // event loop, and the QTRY_VERIFY waits below poll that loop until they have run.
        commands->TimerOpenProject.setInterval(0);
        commands->TimerSaveAs.setInterval(0);
        // Records the path the commands propose and answers with saveAnswer; an empty answer acts
        // as a cancel.
        commands->AskSaveFile = [this](const QString& initial) {
            savePrompts << initial;
            return saveAnswer;
        };
        commands->AskOpenFile = [this](const QString&) { return openAnswer; };
        commands->ChooseTemplate = [this] { return templateAnswer; };
        // Every question is recorded and answered yes, so the tests assert on which questions were
        // asked, not on how they were answered.
        commands->Confirm = [this](const QString& question, bool) {
            questions << question;
            return true;
        };
        commands->Inform = [this](const QString& text) { messages << text; };
        design = dir.Path("Shop.rivo");
        // Each test starts with its own new empty design at the same path.
        WriteNewDesign(design);
    }

    void TearDown() override { qputenv("HOME", ownHome); }

    // Opens a design through the deferred open task.
    void Open(const QString& fileName)
    {
        // The commands hold this same string: they read it on open, and the tests expect it to be
        // emptied when an open fails or a design closes.
        projectFileName = fileName;
        commands->OpenProject();
        // Waits until the deferred open has fired; by then success or failure has already been
        // reported to the host.
        QTRY_VERIFY(!commands->TimerOpenProject.isActive());
    }

    void RunSaveAs(QAction* command)
    {
        command->trigger();
        // Save As may open the new copy through the deferred open task, so both timers are waited
        // for, in that order.
        QTRY_VERIFY(!commands->TimerSaveAs.isActive());
        QTRY_VERIFY(!commands->TimerOpenProject.isActive());
    }

    QAction* SaveAs() { return actions[21]; }
    QAction* NewFromTemplate() { return actions[19]; }
    QAction* Compact() { return actions[23]; }

    TTestDir dir;
    QMainWindow window;
    QTabWidget* ribbon = new QTabWidget(&window);
    // These three pages have no parent when created; addTab in SetUp reparents them into the
    // ribbon, which then owns them.
    QWidget* home = new QWidget;
    QWidget* tools1 = new QWidget;
    QWidget* tools2 = new QWidget;
    QWidget* park = new QWidget(&window);
    QTabWidget* pages = new QTabWidget(&window);
    TGroupedListView* list = new TGroupedListView(&window);
    // 24 actions: index 0 is shared by the tool panels and the object list, 1 to 16 belong to the
    // object list, and 17 to 23 to the file commands.
    QAction* actions[24];
    TErrorDisplay errors;
    TDesignConnection connection;
    QString projectFileName;
    // Stays -1 until an editor opens; the object list controller then sets it to the id of the
    // object being edited.
    int currentId = -1;
    TFakeHost host;
    std::unique_ptr<TToolPanels> tools;
    std::unique_ptr<TEditorTabs> tabs;
    TObjectListController* objects;
    TFileCommands* commands;
    QString design;
    QString saveAnswer, openAnswer, templateAnswer;
    QByteArray ownHome;
    std::function<QString(const QString&)> realAskOpenFile;
    QStringList savePrompts, questions, messages;
};

} // namespace

TEST_F(FileCommands, OpenLoadsTheObjectsAndCloseLeavesTheFileAsItWas)
{
    {
        // The block closes this connection before the bytes are read and before the commands open
        // the file.
        TDesignConnection c;
        OpenForTest(c, design);
        AddTestForm(c, "Clients", "Sales", 1);
        AddTestForm(c, "Items", "Stock", 1);
    }
    const QByteArray before = Bytes(design);
    Open(design);
    EXPECT_TRUE(connection.Connected());
    EXPECT_EQ(host.Recent, QStringList({design}));
    EXPECT_EQ(host.Page, "design");
    EXPECT_EQ(host.Busy, 0);
    // The two forms sit in the categories "Sales" and "Stock", which gives two groups, and the
    // first entry of the first group is selected after the open.
    EXPECT_EQ(list->Model().GroupCount(), 2);
    EXPECT_EQ(list->Selected(), (TEntryRef{0, 0}));

    EXPECT_TRUE(commands->CloseDesign());
    EXPECT_FALSE(connection.Connected());
    EXPECT_EQ(list->Model().EntryCount(), 0);
    EXPECT_EQ(projectFileName, "");
    EXPECT_EQ(host.Page, "file");
    // Opening and closing must leave the file byte for byte as it was.
    EXPECT_EQ(Bytes(design), before);
    Open(design);
    EXPECT_TRUE(connection.Connected());
}

// Files that are not sound designs: each is refused with the translated message naming it, the
// engine's words only as details, and its bytes stay as they were.
TEST_F(FileCommands, AFailedOpenLeavesTheFileAsItWasAndOutOfTheRecentFiles)
{
    {
        TDesignConnection c;
        OpenForTest(c, design);
        // 200 forms with 100-character captions make the file larger than 50000 bytes, so a cut at
        // 50000 falls inside the data rather than inside the header.
        for (int i = 0; i < 200; ++i)
            AddTestForm(c, QString("Form %1").arg(i), QString(100, 'x'), i);
    }
    const QByteArray whole = Bytes(design);
    ASSERT_GT(whole.size(), 50000);
    // The cut at 50000 keeps a readable header and yields the "damaged" message; the first 4096
    // bytes alone, plain text and an empty file all yield the "invalid design" message.
    dir.WriteFile("truncated.rivo", whole.left(50000));
    dir.WriteFile("header.rivo", whole.left(4096));
    dir.WriteFile("text.rivo", "A plain text file, not a design.\n");
    dir.WriteFile("empty.rivo", "");
    const QString invalid = Language.SectionText("frmMain", "msgInvalidDesign");
    const QString damaged = Language.SectionText("DbErrors", "msgDamaged");
    // The message must hold a %1 placeholder, since the expected text below is built by putting
    // the file's path into it.
    ASSERT_TRUE(invalid.contains("%1"));
    for (const auto& [name, told] : {std::pair{"truncated.rivo", damaged}, std::pair{"header.rivo", invalid},
             std::pair{"text.rivo", invalid}, std::pair{"empty.rivo", invalid}}) {
        SCOPED_TRACE(name);
        const QString file = dir.Path(name);
        const QByteArray hash = QCryptographicHash::hash(Bytes(file), QCryptographicHash::Sha256);
        host.Errors.clear();
        host.Details.clear();
        Open(file);
        EXPECT_FALSE(connection.Connected());
        ASSERT_EQ(host.Errors.size(), 1);
        EXPECT_EQ(host.Errors[0], told.arg(file));
        // No SQL text may appear in the message itself; the engine's words belong in the details
        // only.
        EXPECT_FALSE(host.Errors[0].contains("SELECT"));
        EXPECT_EQ(QCryptographicHash::hash(Bytes(file), QCryptographicHash::Sha256), hash);
        EXPECT_EQ(host.Busy, 0);
        EXPECT_EQ(projectFileName, "");
    }
    EXPECT_TRUE(host.Recent.isEmpty());
    EXPECT_TRUE(host.Removed.isEmpty()); // the files are there: their entries stay
}

TEST_F(FileCommands, OpenRefusalsNameTheFileAndOnlyAMissingOneLeavesTheRecentFiles)
{
    {
        TDesignConnection c;
        OpenForTest(c, design);
        // A design marked with RUNTIME set to 1 is refused with a message that does not name the
        // file.
        TdmApplication(c).SetParamInt(TParamGroup::Windows, "RUNTIME", 1);
    }
    const QByteArray built = Bytes(design);
    Open(design);
    EXPECT_EQ(host.Errors, QStringList({Language.SectionText("frmMain", "msgInvalidDatabase")}));
    EXPECT_EQ(Bytes(design), built);

    const QString missing = dir.Path("missing.rivo");
    host.Errors.clear();
    Open(missing);
    EXPECT_FALSE(connection.Connected());
    EXPECT_EQ(host.Errors, QStringList({Language.SectionText("frmMain", "msgFileNotFound").arg(missing)}));
    // Only a missing file loses its recent entry, and the failed open must not create it.
    EXPECT_EQ(host.Removed, QStringList({missing}));
    EXPECT_TRUE(host.Recent.isEmpty());
    EXPECT_FALSE(QFile::exists(missing));
}

// A design at the empty level whose A1 step cannot make its unique index of statistics
// captions: the A0 step before it is undone too, and the file keeps every byte.
TEST_F(FileCommands, AFailedUpgradeLeavesTheFileAsItWas)
{
    {
        TDesignConnection c;
        OpenForTest(c, design);
        const int form = AddTestForm(c, "Clients", "Sales", 1);
        // Dropping the unique index lets two equal captions be stored; removing DBVERSION makes
        // the open run the upgrade steps from the start.
        c.Execute("DROP INDEX T_QSTAT_CAPTION ON T_QSTAT");
        c.Execute("INSERT INTO T_QSTAT (CAPTION, FK_FORM) VALUES ('Same', :f), ('Same', :f)", {{"f", form}});
        c.Execute("DELETE FROM T_APPLICATION WHERE PNAME='DBVERSION'");
    }
    const QByteArray before = Bytes(design);
    Open(design);
    EXPECT_FALSE(connection.Connected());
    EXPECT_EQ(host.Errors, QStringList({Language.SectionText("dmApplicationUpdate", "msgUpgradeFailed").arg("A1")}));
    // The engine's error is passed on as details.
    EXPECT_FALSE(host.Details.value(0).isEmpty());
    EXPECT_EQ(Bytes(design), before);
}

// A design held in Jet form (as a developer leaves it) comes back in Jet form from a refusal.
TEST_F(FileCommands, ARefusalKeepsTheFormTheHeaderHad)
{
    {
        zdb::TConnection c; // no header handlers: the file stays in Jet form
        c.SetDataSource(design);
        c.SetExclusive(true);
        // The file is restored in Jet form before this connection opens it.
        RestoreJetDatabase(design);
        c.Open();
        TdmApplication(c).SetParamInt(TParamGroup::Windows, "RUNTIME", 1);
    }
    // Confirms that the file really is in Jet form before the open is tried, so the byte
    // comparison below tests that form.
    ASSERT_FALSE(IsSimpleDatabase(design));
    const QByteArray before = Bytes(design);
    Open(design);
    EXPECT_EQ(host.Errors.size(), 1);
    EXPECT_EQ(Bytes(design), before);
}

TEST_F(FileCommands, ASecondDesignerGetsTheFileInUseError)
{
    // Not a first start: the other designer opens the design at once, without its about box.
    TRegistryIniFile("Software\\Zidoruvi").WriteString("", "Version", "V2.3.0.a");
    // A second designer process is started on the same design; the test waits up to 20 seconds
    // until the file is reported in use.
    QProcess other;
    other.setProgram(StagePath("Zidoruvi"));
    other.setArguments({design});
    other.start();
    ASSERT_TRUE(other.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(zdb::TConnection::IsFileInUse(design), 20000);

    Open(design);
    // The other process is stopped only after the open has failed, so the file was still held
    // during the attempt.
    other.kill();
    other.waitForFinished();
    EXPECT_FALSE(connection.Connected());
    ASSERT_EQ(host.Errors.size(), 1);
    EXPECT_EQ(host.Errors[0], Language.SectionText("DbErrors", "msgFileInUse").arg(design));
    EXPECT_FALSE(host.Details[0].isEmpty()); // the engine's own words
    // A file that is only busy keeps its recent entry, so it can be picked again once it is free.
    EXPECT_EQ(host.Recent, QStringList({design})); // to be picked once it is free
    EXPECT_TRUE(host.Removed.isEmpty());
}

TEST_F(FileCommands, DialogsOfferDesignsFirstAndStartInTheDocumentsFolder)
{
    const QString documents = dir.Path("home/Documents");
    actions[18]->trigger(); // a new empty design: its name is asked in the documents folder
    QTRY_VERIFY(!commands->TimerSaveAs.isActive());
    ASSERT_EQ(savePrompts.size(), 1);
    // The initial path proposed for a new design lies in the documents folder under the redirected
    // HOME, and that folder is created for it.
    EXPECT_EQ(QFileInfo(savePrompts[0]).absolutePath(), documents);
    EXPECT_TRUE(QFileInfo(documents).isDir());

    QStringList filters;
    QString folder;
    // The real open dialog blocks in its own event loop, so a 10 ms timer finds it as the active
    // modal widget, records what it shows and rejects it.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            filters = dialog->nameFilters();
            folder = dialog->directory().absolutePath();
            dialog->reject();
        }
    });
    watch.start(10);
    commands->AskOpenFile = realAskOpenFile;
    actions[17]->trigger(); // open, with no design before
    // The dialog offers two filters, and designs come first.
    ASSERT_EQ(filters.size(), 2);
    EXPECT_EQ(filters[0], Language.SectionText("frmMain", "msgDesignFilter"));
    EXPECT_TRUE(filters[0].endsWith("(*.rivo)"));
    EXPECT_EQ(folder, documents);
    // A rejected dialog starts no deferred open.
    EXPECT_FALSE(commands->TimerOpenProject.isActive()); // cancelled: nothing opens
}

TEST_F(FileCommands, OpenStartsWhereTheOpenDesignLies)
{
    const QString other = dir.Path("elsewhere/Other.rivo");
    QDir().mkpath(dir.Path("elsewhere"));
    WriteNewDesign(other);
    Open(other);
    ASSERT_TRUE(connection.Connected());
    QString folder, selected;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            folder = dialog->directory().absolutePath();
            selected = dialog->selectedFiles().value(0);
            dialog->reject();
        }
    });
    watch.start(10);
    commands->AskOpenFile = realAskOpenFile;
    actions[17]->trigger(); // open: the design closes first
    EXPECT_FALSE(connection.Connected());
    // The open dialog starts in the folder of the design that was open and preselects its file.
    EXPECT_EQ(folder, dir.Path("elsewhere"));
    EXPECT_EQ(selected, other);
}

TEST_F(FileCommands, SaveAsOntoItselfThroughALinkKeepsTheDesign)
{
    Open(design);
    // The link and the design are the same file, so Save As onto the link must neither copy the
    // design over itself nor replace the link.
    ASSERT_TRUE(QFile::link(design, dir.Path("link.rivo")));
    saveAnswer = dir.Path("link.rivo");
    RunSaveAs(SaveAs());
    // Save As proposes the open design's own path.
    EXPECT_EQ(savePrompts, QStringList({design}));
    EXPECT_TRUE(connection.Connected());
    EXPECT_TRUE(QFileInfo(dir.Path("link.rivo")).isSymLink());
    commands->CloseDesign();
    Open(design);
    EXPECT_TRUE(connection.Connected());
}

TEST_F(FileCommands, SaveAsAsksTheEditorsFirstThenOpensTheCopy)
{
    Open(design);
    // An editor that refuses to close, opened for object 1 of the first kind.
    tabs->OpenEditor(0, 1, "Clients", [] { return std::make_unique<TRefusingEditor>(); });
    saveAnswer = dir.Path("Copy.rivo");
    RunSaveAs(SaveAs());
    // Save As asks the editors before it copies anything, so one refusal stops it without creating
    // a file.
    EXPECT_FALSE(QFile::exists(saveAnswer)); // the editor refused: nothing copied
    EXPECT_EQ(connection.DataSource(), design);

    // Once the editors are closed, the same answer goes through: the copy is made and opened in
    // place of the source.
    tabs->CloseEditors();
    RunSaveAs(SaveAs());
    EXPECT_TRUE(connection.Connected());
    EXPECT_EQ(projectFileName, saveAnswer);
    EXPECT_EQ(connection.DataSource(), saveAnswer);
    commands->CloseDesign();
    Open(design); // the source is still a valid design
    EXPECT_TRUE(connection.Connected());
    // A plain Save As asks no question about sample data.
    EXPECT_TRUE(questions.isEmpty()); // no template chosen: no sample offer
}

TEST_F(FileCommands, NewFromATemplateOffersItsSampleDataOnce)
{
    const QString stock = dir.Path("Templates/Stock.rivo");
    QDir().mkpath(dir.Path("Templates"));
    WriteNewDesign(stock);
    // Sample data lies beside the template under the template's base name.
    dir.WriteFile("Templates/Stock.db", "sample data");
    templateAnswer = stock;
    const QByteArray templateBytes = Bytes(stock);

    saveAnswer.clear(); // cancelled: nothing is made, and the offer is forgotten
    RunSaveAs(NewFromTemplate());
    EXPECT_FALSE(connection.Connected());
    // The name proposed for a new design made from a template is the template's file name.
    EXPECT_EQ(QFileInfo(savePrompts.last()).fileName(), "Stock.rivo");
    Open(design);
    saveAnswer = dir.Path("Other.rivo");
    RunSaveAs(SaveAs());
    // After the cancelled run, a later Save As does not offer the template's sample data.
    EXPECT_TRUE(questions.isEmpty());

    saveAnswer = dir.Path("My Shop.rivo");
    RunSaveAs(NewFromTemplate());
    EXPECT_TRUE(connection.Connected());
    EXPECT_EQ(projectFileName, saveAnswer);
    EXPECT_EQ(questions, QStringList({Language.SectionText("frmMain", "msgConfirmCopyDBSample")}));
    // The sample is copied into a folder named after the new design, under Windows, as a lowercase
    // name with an underscore: "My Shop.rivo" gives "My Shop/Windows/my_shop.db".
    EXPECT_EQ(Bytes(dir.Path("My Shop/Windows/my_shop.db")), "sample data");
    EXPECT_EQ(messages, QStringList({Language.SectionText("frmMain", "msgDBSampleIsCopied")}));
    // The new design is made from a copy; the template file keeps its bytes.
    EXPECT_EQ(Bytes(stock), templateBytes); // the template itself is never opened
}

TEST_F(FileCommands, CompactionReportsTheGainAndReopens)
{
    {
        TDesignConnection c;
        OpenForTest(c, design);
        // 300 forms with 200-character captions, all deleted at once, leave free space for the
        // compaction to reclaim.
        for (int i = 0; i < 300; ++i)
            AddTestForm(c, QString("Form %1").arg(i), QString(200, 'x'), i);
        c.Execute("DELETE FROM T_FORM");
    }
    Open(design);
    Compact()->trigger();
    // The compaction reopens the design through the deferred open task, so the test waits for it.
    QTRY_VERIFY(!commands->TimerOpenProject.isActive());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("The application has been compacted: ")) << messages[0].toStdString();
    // A backup named after the design, with the .bak extension, is left beside it.
    EXPECT_TRUE(QFile::exists(dir.Path("Shop.bak")));
    EXPECT_TRUE(connection.Connected());
    EXPECT_EQ(projectFileName, design);
}

// The compaction shows its progress away from the window; a Cancel leaves the design as it was
// and opens it again.
TEST_F(FileCommands, ACompactionShowsItsProgressAndACancelReopensTheDesign)
{
    Open(design);
    // another program takes the design as soon as it is closed: the compaction waits for it
    zdb::TConnection other;
    other.SetDataSource(design);
    // The existing hook is kept so that it still runs and can be restored after the compaction.
    const auto hide = connection.AfterDisconnect;
    // As soon as the commands close the design, the other connection takes it, so the compaction
    // has to wait and show its progress window.
    connection.AfterDisconnect = [&](zdb::TConnection& closed) {
        if (hide)
            hide(closed);
        if (!other.Connected())
            other.Open();
    };
    int looks = 0;
    QTimer look;
    look.setInterval(10);
    QObject::connect(&look, &QTimer::timeout, [&] {
        QWidget* shown = QApplication::activeModalWidget();
        // After the progress window has been seen on 20 ticks of 10 ms, the file is released and
        // Cancel is clicked.
        if (shown && shown->objectName() == "frmProgress" && ++looks == 20) {
            other.Close();
            shown->findChild<QPushButton*>("btnCancel")->click();
        }
    });
    look.start();
    Compact()->trigger();
    // The hook is restored before the reopen, so the other connection does not take the design
    // again.
    connection.AfterDisconnect = hide;
    EXPECT_GE(looks, 20);
    QTRY_VERIFY(connection.Connected());
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    // A cancelled compaction leaves no backup and reports no gain.
    EXPECT_FALSE(QFile::exists(dir.Path("Shop.bak")));
    EXPECT_EQ(projectFileName, design);
}

TEST_F(FileCommands, ObjectCommandsFollowTheListAndTheOpenEditors)
{
    int formId = 0;
    {
        TDesignConnection c;
        OpenForTest(c, design);
        formId = AddTestForm(c, "Clients", "Sales", 1);
        AddTestForm(c, "Orders", "Sales", 2);
    }
    // The creation handler reports that nothing was created.
    const auto created = [](QString&) { return false; };
    // Every editor of these kinds refuses to close, so an open editor stays open for the rest of
    // the test.
    for (int kind : {otForm, otView, otReport, otQStat})
        objects->SetKindHandlers(kind, {[] { return std::make_unique<TRefusingEditor>(); }, created});
    Open(design);
    QAction *edit = actions[1], *createForm = actions[2], *createView = actions[3], *createReport = actions[4],
            *rename = actions[6], *del = actions[7], *up = actions[8], *down = actions[9];
    EXPECT_TRUE(createForm->isEnabled());
    EXPECT_TRUE(createView->isEnabled());
    // Creating a report needs a view, and this design has forms only.
    EXPECT_FALSE(createReport->isEnabled()); // forms but no view
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_FALSE(up->isEnabled()); // the first of its group
    EXPECT_TRUE(down->isEnabled());

    edit->trigger(); // the editor of the selected form: rename and delete wait until it goes
    // Editing sets currentId to the selected form, and rename and delete stay disabled while its
    // editor is open.
    EXPECT_EQ(currentId, formId);
    EXPECT_EQ(pages->count(), 1);
    EXPECT_FALSE(rename->isEnabled());
    EXPECT_FALSE(del->isEnabled());
    // Editing an object that already has an editor opens no second page.
    edit->trigger();
    EXPECT_EQ(pages->count(), 1);

    // {0, 1} is "Orders", the last entry of the Sales group, so Up becomes enabled and Down
    // disabled.
    list->Select({0, 1});
    EXPECT_TRUE(rename->isEnabled());
    EXPECT_TRUE(up->isEnabled());
    EXPECT_FALSE(down->isEnabled());
    // QAction::trigger does nothing while the action is disabled, so the selection stays on
    // "Orders".
    down->trigger(); // disabled: nothing happens
    EXPECT_EQ(list->SelectedEntry()->Caption, "Orders");
}
