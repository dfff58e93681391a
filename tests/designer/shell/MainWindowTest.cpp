/*
 * Tests the designer's main window. It covers which actions are enabled around the splash and an
 * open design, and the start-up sequence: about box, gallery, recent page and a design argument.
 * It also covers the status bar, ribbon folding, window sizes, translation, the busy counter,
 * error display, recent files, and the creation, deletion and renaming of forms on real design
 * files. The fixture clears the settings and loads French. Create() builds a window whose start-up
 * timer fires at once, whose gallery choice returns nothing and whose history hook only counts.
 * Start() shows it and waits for the splash to hide.
 */
#include "DesignFiles.h"
#include "ErrorDisplay.h"
#include "FileCommands.h"
#include "GroupedListView.h"
#include "Errors.h"
#include "MainStatusBar.h"
#include "ObjectListController.h"
#include "Registry.h"
#include "TestSupport.h"
#include "UAbout.h"
#include "ULang.h"
#include "ULangWidgets.h"
#include "UMain.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QMessageBox>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class MainWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        TRegistry().DeleteKey("Software\\Zidoruvi");
        InstallWidgetTranslation(Language);
        Language.SetFileName(StagePath(QString::fromUtf8("Langs/Français.lng")));
        splash.show();
    }

    void TearDown() override { TRegistry().DeleteKey("Software\\Zidoruvi"); }

    std::unique_ptr<TfrmMain> Create(const QString& design = QString())
    {
        auto main = std::make_unique<TfrmMain>(&splash, design, errors);
        main->TimerInit->setInterval(0);
        // The start-up tasks may show the gallery: it is cancelled here.
        main->FileCommands->ChooseTemplate = [] { return QString(); };
        main->Hooks.ShowHistory = [this] { ++historyShown; }; // a first start would show the about box
        errors.SetParent(main.get());
        // Errors are silent only while the window is closing; ClosingAsksTheDesignAndSavesSettings
        // relies on this for its late failure.
        errors.Silent = [m = main.get()] { return m->Closing(); };
        return main;
    }

    // Shows the window and lets the start-up tasks run.
    void Start(TfrmMain& main)
    {
        main.show();
        ASSERT_TRUE(WaitUntil([&] { return !splash.isVisible(); }));
    }

    QWidget splash;
    TErrorDisplay errors;
    int historyShown = 0;
};

// Actions that need only the splash to be gone; DesignActions also need an open design.
QList<QAction*> ReadyActions(const TfrmMain& m)
{
    return { m.actNew, m.actNewEmpty, m.actNewFromTemplate, m.actNewFromCopy, m.actOpen, m.actAbout, m.actQuit,
        m.actChangeSkin, m.actShowTools, m.actUpdateProg, m.actShowStatusBar, m.actViewIcon, m.actViewList,
        m.actViewReport, m.actShowAdvancedMode, m.actShowMagnifier, m.actRecentFiles, m.actHelp, m.actTuto,
        m.actWebSite, m.actAutoRun };
}

// actCreateForm also waits for the form-creation dialog (the object list's rule).
QList<QAction*> DesignActions(const TfrmMain& m)
{
    return { m.actClose, m.actSaveAs, m.actApplicationBuild, m.actApplicationSetup, m.actView,
        m.actRefresh, m.actApplicationSecurity, m.actExpandAll, m.actCollapseAll, m.actDBClean,
        m.actApplicationRun };
}

} // namespace

TEST_F(MainWindow, ActionRulesBeforeAndAfterTheSplash)
{
    auto main = Create();
    // Replacing IsDesignOpen lets the test switch the design state without opening a file.
    bool designOpen = false;
    main->Hooks.IsDesignOpen = [&] { return designOpen; };
    main->UpdateActions();
    // While the splash is up, every listed action and actSave are disabled.
    for (QAction* a : ReadyActions(*main) + DesignActions(*main) + QList<QAction*> { main->actSave })
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    // actDelOfRecentList does not wait for the splash.
    EXPECT_TRUE(main->actDelOfRecentList->isEnabled());

    designOpen = true;
    main->UpdateActions();
    for (QAction* a : ReadyActions(*main) + DesignActions(*main))
        EXPECT_FALSE(a->isEnabled()) << "splash shown: " << a->objectName().toStdString();

    // The window was never shown, so no start-up ran; the splash is hidden by hand.
    splash.hide();
    main->UpdateActions();
    for (QAction* a : ReadyActions(*main) + DesignActions(*main))
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();

    // With the design closed, only the design actions turn off.
    designOpen = false;
    main->UpdateActions();
    for (QAction* a : ReadyActions(*main))
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
    for (QAction* a : DesignActions(*main))
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
}

// Every command has its feature; those of an object wait for one.
TEST_F(MainWindow, CommandsAreEnabledButTheObjectOnesWaitForAnObject)
{
    auto main = Create();
    // The design counts as open so that the actions depending on it can be checked.
    main->Hooks.IsDesignOpen = [] { return true; };
    Start(*main);
    main->UpdateActions();
    for (QAction* a : { main->actShowAdvancedMode, main->actShowMagnifier })
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
    for (QAction* a : { main->actHelp, main->actTuto, main->actWebSite, main->actUpdateProg })
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_TRUE(main->cbxLang->isEnabled());
    EXPECT_FALSE(main->actEdit->isEnabled()); // no editor yet: a double click edits nothing
    for (QAction* a : { main->actApplicationBuild, main->actApplicationSetup, main->actApplicationSecurity,
             main->actChangeSkin, main->actApplicationRun, main->actAbout })
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString(); // these have landed
    // a picture the style has only small stands centred in a large button's size
    for (QAction* a : { main->actWebSite, main->actApplicationBuild, main->actHelp })
        EXPECT_EQ(a->icon().actualSize(QSize(32, 32)), QSize(32, 32)) << a->objectName().toStdString();
}

TEST_F(MainWindow, FirstStartShowsTheAboutBoxAndSoDoesItsCommand)
{
    TModalWatcher watcher;
    auto main = Create();
    // Replaces Create()'s counting hook with the real about box, as a first start would show it.
    main->Hooks.ShowHistory = [&] { ShowAbout(main.get(), true); };
    Start(*main);
    // Start-up shows the about box, and the watcher records it by object name.
    ASSERT_TRUE(WaitUntil([&] { return watcher.Dialogs.contains("frmAbout"); }));
    // Cleared so that the box shown by the command is counted alone.
    watcher.Dialogs.clear();
    main->actAbout->trigger();
    EXPECT_EQ(watcher.Dialogs, QStringList { "frmAbout" });
    EXPECT_TRUE(main->close());
}

TEST_F(MainWindow, StatusBarCommandHidesItAndTheChoiceIsKept)
{
    {
        auto main = Create();
        Start(*main);
        EXPECT_TRUE(main->StatusBar->isVisible());
        main->actShowStatusBar->trigger();
        EXPECT_FALSE(main->StatusBar->isVisible());
        EXPECT_TRUE(main->close());
    }
    // The second window reads the stored choice: the status bar is hidden and the action
    // unchecked.
    splash.show();
    auto main = Create();
    Start(*main);
    EXPECT_FALSE(main->actShowStatusBar->isChecked());
    EXPECT_FALSE(main->StatusBar->isVisible());
    main->actShowStatusBar->trigger();
    EXPECT_TRUE(main->StatusBar->isVisible());
}

TEST_F(MainWindow, RibbonMinimisesAndATabOpensItUntilTheFocusLeaves)
{
    auto main = Create();
    Start(*main);
    // The height once the ribbon timer has run.
    const auto height = [&] {
        // The ribbon height changes through TimerPC, so it is read only once that timer is idle.
        EXPECT_TRUE(WaitUntil([&] { return !main->TimerPC->isActive(); }));
        return main->pcMenubar->height();
    };
    const auto focus = [](QWidget* widget) {
        widget->setFocus();
        EXPECT_TRUE(WaitUntil([widget] { return widget->hasFocus(); }));
    };
    EXPECT_EQ(height(), 30); // the File tab
    main->btnMRibbon->click(); // does nothing on the File tab
    main->pcMenubar->setCurrentWidget(main->tsHome);
    EXPECT_EQ(height(), 120);

    // On a page tab the button minimises the ribbon to its tab strip, 30 pixels.
    main->btnMRibbon->click();
    EXPECT_EQ(height(), 30);
    main->pcMenubar->setCurrentWidget(main->tsTools); // opened for a while
    EXPECT_EQ(height(), 120);
    // While the page is only opened, moving the focus away folds it back to 30.
    focus(main->lvObjects);
    EXPECT_EQ(height(), 30);
    main->btnMRibbon->click(); // pinned again
    EXPECT_EQ(height(), 120);
    focus(main->lvObjects);
    // Once pinned, losing the focus no longer folds it.
    EXPECT_EQ(height(), 120);
}

TEST_F(MainWindow, OpensInsideTheScreenAndWorksDownTo1280By720)
{
    auto main = Create();
    Start(*main);
    const QRect area = main->screen()->availableGeometry();
    ASSERT_LT(area.width(), 1280); // the test screen is smaller than the window's own size
    // The frame, borders and title bar included, lies inside the available area even though the
    // window's own size is larger.
    EXPECT_TRUE(area.contains(main->frameGeometry()));

    const QSize least = main->minimumSizeHint();
    // 1280 less 8 pixels for the borders; 720 less 40 for the title bar and borders.
    EXPECT_LE(least.width(), 1280 - 8) << least.width();
    EXPECT_LE(least.height(), 720 - 40) << least.height(); // a title bar and borders beside
}

// Every page of the ribbon fits a screen 1366 pixels wide in each shipped language: no page
// scrolls, so nothing moves under the mouse.
TEST_F(MainWindow, EveryRibbonPageFitsTheScreenInEachLanguage)
{
    // This is the same French file name SetUp loads, in escaped UTF-8. The literal is split after
    // the escape because a hex escape would otherwise swallow the following 'a'.
    for (const char* language : { "Langs/English.lng",
             "Langs/Fran\xc3\xa7"
             "ais.lng" }) {
        Language.SetFileName(StagePath(QString::fromUtf8(language)));
        auto main = Create();
        Start(*main);
        // 1366 by 768 is the screen each page must fit.
        main->resize(1366, 768);
        for (QWidget* page : { main->tsHome, main->tsCreate, main->tsTools }) {
            main->pcMenubar->setCurrentWidget(page);
            const QScrollArea* scroll = page->findChild<QScrollArea*>();
            ASSERT_NE(scroll, nullptr);
            // The page content's preferred width must fit the viewport, so the page needs no
            // horizontal scrolling.
            EXPECT_LE(scroll->widget()->sizeHint().width(), scroll->viewport()->width())
                << language << ' ' << page->objectName().toStdString();
            // once the page has settled
            EXPECT_TRUE(WaitUntil([&] { return !scroll->horizontalScrollBar()->isVisible(); }, 2000));
        }
    }
}

TEST_F(MainWindow, ShownTranslatedFromTheFrenchFile)
{
    auto main = Create();
    Start(*main);
    EXPECT_EQ(main->pcMenubar->tabText(main->pcMenubar->indexOf(main->tsHome)), "Accueil");
    EXPECT_EQ(main->actOpen->text(), "Ouvrir");
    EXPECT_EQ(main->btnOpen->text(), "Ouvrir");
    // The balloon: the caption in bold above the hint; the status line gets the hint alone.
    EXPECT_EQ(main->actOpen->toolTip(), "<b>Ouvrir</b><br><br>" + main->actOpen->statusTip().toHtmlEscaped());
    EXPECT_FALSE(main->actOpen->statusTip().isEmpty());
    // With no design open, the brackets after the version are empty.
    EXPECT_EQ(main->windowTitle(), "Zidoruvi V2.3.0.a []");
    // Panel 1 shows the version; panel 0 takes the busy and error texts, as
    // BusyCounterNestsAndShowErrorEndsIt checks.
    EXPECT_EQ(main->StatusBar->Panel(1)->text(), "V2.3.0.a");
    EXPECT_EQ(main->pcMaster->currentWidget(), main->tsMasterFile);
}

TEST_F(MainWindow, BusyCounterNestsAndShowErrorEndsIt)
{
    auto main = Create();
    // Each call with text raises the count and shows the text in panel 0; each call with an empty
    // text lowers it.
    main->SetBusy("un");
    main->SetBusy("deux");
    EXPECT_EQ(main->BusyCount(), 2);
    ASSERT_TRUE(QApplication::overrideCursor());
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    EXPECT_EQ(main->StatusBar->Panel(0)->text(), "deux");
    main->SetBusy("");
    EXPECT_EQ(main->BusyCount(), 1);
    EXPECT_TRUE(QApplication::overrideCursor());
    main->SetBusy("");
    main->SetBusy(""); // never below 0
    EXPECT_EQ(main->BusyCount(), 0);
    EXPECT_FALSE(QApplication::overrideCursor());

    main->SetBusy("a");
    main->SetBusy("b");
    TModalWatcher watcher;
    // ShowError brings the count from 2 straight to 0, removes the wait cursor and leaves the
    // message in panel 0.
    main->ShowError("Fichier absent");
    EXPECT_EQ(watcher.Texts, QStringList { "Fichier absent" });
    EXPECT_EQ(main->BusyCount(), 0);
    EXPECT_FALSE(QApplication::overrideCursor());
    EXPECT_EQ(main->StatusBar->Panel(0)->text(), "Fichier absent");
}

TEST_F(MainWindow, FirstStartWithoutDesignShowsHistoryThenTheTemplateGallery)
{
    auto main = Create();
    QStringList order;
    // Each hook records whether the splash was still up: the version check must run under the
    // splash, and the history after it.
    main->Hooks.CheckForUpdate = [&] { order << (splash.isVisible() ? "check, splash shown" : "check"); };
    main->Hooks.ShowHistory = [&] { order << (splash.isVisible() ? "history, splash shown" : "history"); };
    // OpenProject is recorded too; its absence from the order shows that no design is opened
    // without an argument.
    main->Hooks.OpenProject = [&] { order << "open"; };
    QSignalSpy gallery(main->actNewFromTemplate, &QAction::triggered);
    Start(*main);
    // The gallery shows as one trigger of actNewFromTemplate; ChooseTemplate returns nothing, so
    // nothing is created.
    EXPECT_TRUE(WaitUntil([&] { return gallery.count() == 1; }));
    EXPECT_EQ(gallery.count(), 1);
    EXPECT_EQ(order, QStringList({ "check, splash shown", "history" }));
    EXPECT_TRUE(main->actNewFromTemplate->isEnabled());
}

TEST_F(MainWindow, DesignArgumentIsOpened)
{
    // A stored version equal to the running one means no history is shown at start-up.
    TRegistryIniFile("Software\\Zidoruvi").WriteString("", "Version", "V2.3.0.a");
    auto main = Create("/home/user/Stock.rivo");
    QStringList opened;
    bool history = false;
    main->Hooks.OpenProject = [&] { opened << main->ProjectFileName; };
    main->Hooks.ShowHistory = [&] { history = true; };
    Start(*main);
    EXPECT_TRUE(WaitUntil([&] { return opened == QStringList { "/home/user/Stock.rivo" }; }));
    EXPECT_EQ(opened, QStringList { "/home/user/Stock.rivo" });
    EXPECT_FALSE(history); // same version as last time
}

TEST_F(MainWindow, RecentFilesPageWhenThereAreRecentFiles)
{
    // Recent files are stored as one binary stream of paths, each ended by CR LF.
    TRegistryIniFile("Software\\Zidoruvi").WriteBinaryStream("Settings", "RecentFiles", "/a.rivo\r\n/b.rivo\r\n");
    auto main = Create();
    QSignalSpy gallery(main->actNewFromTemplate, &QAction::triggered);
    Start(*main);
    EXPECT_TRUE(WaitUntil([&] { return main->pcFile->currentWidget() == main->tsRecentFiles; }));
    EXPECT_EQ(main->pcFile->currentWidget(), main->tsRecentFiles);
    EXPECT_EQ(main->RecentFiles.Files(), QStringList({ "/a.rivo", "/b.rivo" }));
    // With recent files present, the recent page replaces the gallery.
    EXPECT_EQ(gallery.count(), 0);
}

TEST_F(MainWindow, ClosingAsksTheDesignAndSavesSettings)
{
    auto main = Create();
    bool designOpen = true;
    int closeAsked = 0;
    main->Hooks.IsDesignOpen = [&] { return designOpen; };
    main->Hooks.CloseDesign = [&] { ++closeAsked; };
    Start(*main);
    EXPECT_EQ(closeAsked, 1); // when shown: brings the file page
    EXPECT_FALSE(main->close()); // an editor refused: the design stays open
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(main->Closing());

    // The comma operator lets this hook both count the request and close the design.
    main->Hooks.CloseDesign = [&] { ++closeAsked, designOpen = false; };
    EXPECT_TRUE(main->close());
    // Three requests: one when shown, one for the refused close and one for the accepted close.
    EXPECT_EQ(closeAsked, 3);
    EXPECT_TRUE(main->Closing());
    const TRegistryIniFile ini("Software\\Zidoruvi");
    // Closing writes the version and the current language to the settings.
    EXPECT_EQ(ini.ReadString("", "Version", ""), "V2.3.0.a");
    EXPECT_EQ(ini.ReadString("Settings", "Lang", ""), QString::fromUtf8("Français"));

    TModalWatcher watcher; // while closing, errors are dropped
    main->Guard([] { throw EZidoError("late failure"); });
    EXPECT_TRUE(watcher.Texts.isEmpty());
}

TEST_F(MainWindow, ErrorsOfCommandsAreShownOnceAbortNever)
{
    auto main = Create();
    TModalWatcher watcher;
    main->Guard([] { throw EZidoError("Échec"); });
    // EAbort shows nothing, while EZidoError and std::runtime_error each show their message once,
    // in order.
    main->Guard([] { throw EAbort(); });
    main->Guard([] { throw std::runtime_error("plain"); });
    EXPECT_EQ(watcher.Texts, QStringList({ QString::fromUtf8("Échec"), "plain" }));
}

// Through the real recent-files page, in English: a gone file's entry goes after its message;
// a file that is not a design keeps its place, its bytes and no French; only a design that
// opened comes to the top.
TEST_F(MainWindow, RecentFilesKeepOnlyWhatOpened)
{
    Language.SetFileName(StagePath("Langs/English.lng"));
    TTestDir dir;
    const QString gone = dir.Path("gone.rivo"), text = dir.Path("notes.rivo"), design = dir.Path("Shop.rivo");
    dir.WriteFile("notes.rivo", "Shopping list\n");
    WriteNewDesign(design);
    // gone.rivo is never created and notes.rivo is plain text; only these two are listed, not the
    // design.
    TRegistryIniFile("Software\\Zidoruvi").WriteBinaryStream("Settings", "RecentFiles", (gone + "\r\n" + text + "\r\n").toUtf8());
    auto main = Create();
    // Opening from the list goes through this timer; click() waits until it is idle before
    // checking.
    main->FileCommands->TimerOpenProject.setInterval(0);
    Start(*main);
    ASSERT_TRUE(WaitUntil([&] { return main->pcFile->currentWidget() == main->tsRecentFiles; }));
    TModalWatcher watcher;
    const auto click = [&](const QString& path) {
        QToolButton* button = nullptr;
        for (QToolButton* b : main->sbRecentFiles->findChildren<QToolButton*>())
            if (b->text() == path)
                button = b;
        ASSERT_TRUE(button) << path.toStdString();
        button->click();
        ASSERT_TRUE(WaitUntil([&] { return !main->FileCommands->TimerOpenProject.isActive(); }));
    };

    click(gone);
    EXPECT_EQ(watcher.Texts, QStringList({ Language.SectionText("frmMain", "msgFileNotFound").arg(gone) }));
    // The missing file's entry is removed once its message is shown.
    EXPECT_EQ(main->RecentFiles.Files(), QStringList({ text }));

    click(text);
    ASSERT_EQ(watcher.Texts.size(), 2);
    EXPECT_EQ(watcher.Texts[1], Language.SectionText("frmMain", "msgInvalidDesign").arg(text));
    // The English file is loaded, so no French accented letter appears in the message.
    EXPECT_FALSE(watcher.Texts[1].contains(QString::fromUtf8("é")));
    EXPECT_FALSE(watcher.Details[1].isEmpty()); // the engine's words wait behind the details button
    // The invalid file keeps its place in the list.
    EXPECT_EQ(main->RecentFiles.Files(), QStringList({ text }));
    EXPECT_FALSE(main->IsDesignOpen());

    main->ProjectFileName = design;
    // The design is opened directly, not from the list, and it then heads the list.
    main->OpenProject();
    ASSERT_TRUE(WaitUntil([&] { return main->IsDesignOpen(); }));
    EXPECT_EQ(main->RecentFiles.Files(), QStringList({ design, text }));
    // no error of the open; the empty design offers the form creation dialog, which tells
    // that the test program has no model catalogue
    EXPECT_EQ(watcher.Texts.mid(2), QStringList({ Language.SectionText("frmFormCreate", "msgCatalogueUnreadable")
                                                      .arg(QDir::toNativeSeparators(TFileCommands::TemplateCatalogueSource())) }));
    main->FileCommands->CloseDesign();
}

TEST_F(MainWindow, EngineErrorsOfCommandsReadInTheInterfaceLanguage)
{
    Language.SetFileName(StagePath("Langs/English.lng"));
    auto main = Create();
    // The translated message names this data source, not the engine's own text.
    main->ADOConnection.SetDataSource("/data/Shop.rivo");
    TModalWatcher watcher;
    main->Guard([] {
        throw zdb::EDatabaseError(zdb::TDbErrorKind::FileInUse, QString::fromUtf8("Impossible d'ouvrir : fichier en cours"));
    });
    // The error kind picks the message in the DbErrors section, which is filled with the data
    // source path; the engine's French words go to the details.
    EXPECT_EQ(watcher.Texts, QStringList({ Language.SectionText("DbErrors", "msgFileInUse").arg("/data/Shop.rivo") }));
    EXPECT_EQ(watcher.Details, QStringList({ QString::fromUtf8("Impossible d'ouvrir : fichier en cours") }));
}

TEST_F(MainWindow, AnEmptyDesignOffersTheFormCreationDialog)
{
    TTestDir dir;
    // Works on a copy, so the staged template is never changed.
    ASSERT_TRUE(QFile::copy(StagePath("Templates/Empty.rivo"), dir.Path("New.rivo")));
    TRegistryIniFile("Software\\Zidoruvi").WriteString("", "Version", "V2.3.0.a");
    auto main = Create(dir.Path("New.rivo"));
    // The dialog runs its own event loop: it is answered from a timer.
    bool offered = false;
    QTimer answer;
    QStringList told;
    // Every 10 ms a message box is accepted and its text kept. The form-creation dialog, once up,
    // gets the caption Clients and OK. Any other modal window is left alone.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            told << box->text(); // no catalogue beside the test program
            box->accept();
            return;
        }
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog->objectName() != "frmFormCreate")
            return;
        // Checks that the ribbon shows the Create tab while the dialog is open.
        offered = main->pcMenubar->currentWidget() == main->tsCreate;
        QTest::keyClicks(dialog->findChild<QLineEdit*>("edtCaption"), "Clients");
        QTest::mouseClick(dialog->findChild<QPushButton*>("btnOk"), Qt::LeftButton);
    });
    answer.start(10);
    Start(*main);
    ASSERT_TRUE(WaitUntil([&] { return !main->ObjectList->IsEmpty(); }));
    EXPECT_TRUE(offered) << "on the Create tab";
    EXPECT_EQ(told, QStringList({ Language.SectionText("frmFormCreate", "msgCatalogueUnreadable")
                                      .arg(QDir::toNativeSeparators(TFileCommands::TemplateCatalogueSource())) }));
    // The caption Clients becomes the table name CLIENTS.
    EXPECT_EQ(main->ADOConnection.Scalar("SELECT TABLE_NAME FROM T_FORM").toString(), "CLIENTS");
    // The new form becomes the current object.
    EXPECT_EQ(main->CurrentObjectId, main->ADOConnection.Scalar("SELECT PK_FORM FROM T_FORM").toInt());
    EXPECT_TRUE(main->actCreateForm->isEnabled());
    // Stopped before the deletion loop, whose question boxes this timer would otherwise accept.
    answer.stop();

    // the delete question: Enter keeps the object, Yes deletes it
    for (const QMessageBox::StandardButton reply : { QMessageBox::NoButton, QMessageBox::Yes }) {
        // NoButton marks the Enter case, which keeps the form, so the count stays 1; Yes leaves 0.
        QTimer::singleShot(10, [reply] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            if (reply == QMessageBox::NoButton)
                QTest::keyClick(box, Qt::Key_Return);
            else
                box->button(reply)->click();
        });
        main->actDelete->trigger();
        EXPECT_EQ(main->ADOConnection.Scalar("SELECT COUNT(*) FROM T_FORM").toInt(), reply == QMessageBox::Yes ? 0 : 1);
    }
}

// Deleting a form whose fields other forms' relation lists take their values from names those
// forms in the question, and the statistics queries that go with it; a form that none uses
// gets the plain question.
TEST_F(MainWindow, DeletingAFormThatRelationListsUseNamesThemInTheQuestion)
{
    TTestDir dir;
    const QString design = dir.Path("Shop.rivo");
    int customers = 0, orders = 0, invoices = 0;
    WriteNewDesign(design, [&](zdb::TConnection& c) {
        // Adds a field and returns its key, read back as the highest PK_FORM_FIELD.
        const auto field = [&](int form, const char* caption, int type, int listType, int source) {
            c.Execute("INSERT INTO T_FORM_FIELDS (FK_FORM, CAPTION, FIELD_TYPE, LIST_TYPE, FK_FORM_FIELD) "
                      "VALUES (:F, :C, :T, :L, :S)",
                { { "F", form }, { "C", caption }, { "T", type }, { "L", listType }, { "S", source } });
            return c.Scalar("SELECT MAX(PK_FORM_FIELD) FROM T_FORM_FIELDS").toInt();
        };
        customers = AddTestForm(c, "Customers", "Sales", 1);
        orders = AddTestForm(c, "Orders", "Sales", 2);
        invoices = AddTestForm(c, "Invoices", "Sales", 3);
        // Customers' Name is the source that the relation lists below take their values from.
        const int name = field(customers, "Name", 1, 0, 0);
        field(customers, "Sponsor", 5, 2, name); // its own list goes with it
        field(orders, "Customer", 5, 2, name);
        field(invoices, "Customer", 5, 2, name);
        field(invoices, "Payer", 5, 2, name);
        field(invoices, "Kind", 5, 0, name); // a fixed list takes nothing from it
        // Customers gets one statistics query, Orders two and Invoices none.
        for (const auto& [caption, form] : { std::pair { "Customers by town", customers },
                 { "Orders by status", orders }, { "Orders by day", orders } })
            c.Execute("INSERT INTO T_QSTAT (CAPTION, CATEGORY, NORDER, FK_FORM) VALUES (:C, 'Stats', 1, :F)",
                { { "C", caption }, { "F", form } });
    });
    TRegistryIniFile("Software\\Zidoruvi").WriteString("", "Version", "V2.3.0.a");
    auto main = Create(design);
    Start(*main);
    ASSERT_TRUE(WaitUntil([&] { return !main->ObjectList->IsEmpty(); }));
    QStringList asked;
    // Records each question and refuses it, so no form is deleted.
    main->ObjectList->Confirm = [&](const QString& question) {
        asked << question;
        return false;
    };
    // Customers: only Invoices and Orders are named, each once and sorted, while its own Sponsor
    // list is not named; its one statistic follows. Orders: no list uses its fields, so only its
    // two statistics are named, sorted. Invoices: the plain question.
    const struct {
        int Form;
        QString Question;
    } cases[] = {
        { customers,
            Language.SectionText("frmMain", "msgDeleteFormRelationLists").arg("\"Invoices\", \"Orders\"") + ' '
                + Language.SectionText("frmMain", "msgDeleteFormQStats").arg("\"Customers by town\"") + ' '
                + Language.SectionText("frmMain", "msgDeleteAllTheSame") },
        { orders,
            Language.SectionText("frmMain", "msgDeleteFormQStats").arg("\"Orders by day\", \"Orders by status\"") + ' '
                + Language.SectionText("frmMain", "msgDeleteAllTheSame") },
        { invoices, Language.SectionText("frmMain", "msgDeleteConfirm") },
    };
    for (const auto& c : cases) {
        asked.clear();
        // Selects the form, then focuses the object list and updates the actions so that Delete
        // applies to it.
        main->LoadObjects(0, c.Form);
        main->lvObjects->setFocus();
        main->UpdateActions();
        ASSERT_TRUE(main->actDelete->isEnabled());
        main->actDelete->trigger();
        EXPECT_EQ(asked, QStringList { c.Question });
    }
    EXPECT_EQ(main->ADOConnection.Scalar("SELECT COUNT(*) FROM T_FORM").toInt(), 3); // refused: all stay
    main->FileCommands->CloseDesign();
}

TEST_F(MainWindow, ARefusedRenameIsShownAndAsksAgainWithTheTypedCaption)
{
    TTestDir dir;
    const QString design = dir.Path("Shop.rivo");
    int customers = 0;
    WriteNewDesign(design, [&](zdb::TConnection& c) {
        customers = AddTestForm(c, "Customers", "Sales", 1);
        AddTestForm(c, "Orders", "Sales", 2);
    });
    TRegistryIniFile("Software\\Zidoruvi").WriteString("", "Version", "V2.3.0.a");
    auto main = Create(design);
    Start(*main);
    ASSERT_TRUE(WaitUntil([&] { return !main->ObjectList->IsEmpty(); }));
    QStringList offered;
    const QStringList typed { "Orders", "x", "Clients" };
    // Each call records the caption offered and answers with the next entry of `typed`, indexed by
    // offered.size() - 1: Orders, then x, then Clients.
    main->ObjectList->AskCaption = [&](QString& caption) {
        offered << caption;
        caption = typed.value(offered.size() - 1);
        return true;
    };
    main->LoadObjects(0, customers);
    main->lvObjects->setFocus();
    main->UpdateActions();
    TModalWatcher watcher;
    main->actRename->trigger();
    // After each refusal the question is asked again with the rejected caption: Orders after the
    // name clash, x after the length error.
    EXPECT_EQ(offered, QStringList({ "Customers", "Orders", "x" }));
    EXPECT_EQ(watcher.Texts,
        QStringList({ Language.SectionText("frmMain", "msgFormAlreadyExist").arg("Orders"),
            Language.SectionText("frmMain", "msgCaptionLengthError") }));
    // Only the third answer, Clients, is stored.
    EXPECT_EQ(main->ADOConnection.Scalar("SELECT CAPTION FROM T_FORM WHERE PK_FORM=:P", { { "P", customers } })
                  .toString(),
        "Clients");
    main->FileCommands->CloseDesign();
}
