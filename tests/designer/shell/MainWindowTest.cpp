#include "ErrorDisplay.h"
#include "FileCommands.h"
#include "Errors.h"
#include "MainStatusBar.h"
#include "ObjectListController.h"
#include "Registry.h"
#include "TestSupport.h"
#include "ULang.h"
#include "ULangWidgets.h"
#include "UMain.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QLabel>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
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
        errors.SetParent(main.get());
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
};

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
    bool designOpen = false;
    main->Hooks.IsDesignOpen = [&] { return designOpen; };
    main->UpdateActions();
    for (QAction* a : ReadyActions(*main) + DesignActions(*main) + QList<QAction*> { main->actSave })
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_TRUE(main->actDelOfRecentList->isEnabled());

    designOpen = true;
    main->UpdateActions();
    for (QAction* a : ReadyActions(*main) + DesignActions(*main))
        EXPECT_FALSE(a->isEnabled()) << "splash shown: " << a->objectName().toStdString();

    splash.hide();
    main->UpdateActions();
    for (QAction* a : ReadyActions(*main) + DesignActions(*main))
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();

    designOpen = false;
    main->UpdateActions();
    for (QAction* a : ReadyActions(*main))
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
    for (QAction* a : DesignActions(*main))
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
}

TEST_F(MainWindow, ShownTranslatedFromTheFrenchFile)
{
    auto main = Create();
    Start(*main);
    EXPECT_EQ(main->pcMenubar->tabText(main->pcMenubar->indexOf(main->tsHome)), "Accueil");
    EXPECT_EQ(main->actOpen->text(), "Ouvrir");
    EXPECT_EQ(main->btnOpen->text(), "Ouvrir");
    EXPECT_EQ(main->windowTitle(), "Zidoruvi V2.3.0.a []");
    EXPECT_EQ(main->StatusBar->Panel(1)->text(), "V2.3.0.a");
    EXPECT_EQ(main->pcMaster->currentWidget(), main->tsMasterFile);
}

TEST_F(MainWindow, BusyCounterNestsAndShowErrorEndsIt)
{
    auto main = Create();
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
    main->Hooks.CheckForUpdate = [&] { order << (splash.isVisible() ? "check, splash shown" : "check"); };
    main->Hooks.ShowHistory = [&] { order << (splash.isVisible() ? "history, splash shown" : "history"); };
    main->Hooks.OpenProject = [&] { order << "open"; };
    QSignalSpy gallery(main->actNewFromTemplate, &QAction::triggered);
    Start(*main);
    EXPECT_TRUE(WaitUntil([&] { return gallery.count() == 1; }));
    EXPECT_EQ(gallery.count(), 1);
    EXPECT_EQ(order, QStringList({ "check, splash shown", "history" }));
    EXPECT_TRUE(main->actNewFromTemplate->isEnabled());
}

TEST_F(MainWindow, DesignArgumentIsOpened)
{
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
    TRegistryIniFile("Software\\Zidoruvi").WriteBinaryStream("Settings", "RecentFiles", "/a.rivo\r\n/b.rivo\r\n");
    auto main = Create();
    QSignalSpy gallery(main->actNewFromTemplate, &QAction::triggered);
    Start(*main);
    EXPECT_TRUE(WaitUntil([&] { return main->pcFile->currentWidget() == main->tsRecentFiles; }));
    EXPECT_EQ(main->pcFile->currentWidget(), main->tsRecentFiles);
    EXPECT_EQ(main->RecentFiles.Files(), QStringList({ "/a.rivo", "/b.rivo" }));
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

    main->Hooks.CloseDesign = [&] { ++closeAsked, designOpen = false; };
    EXPECT_TRUE(main->close());
    EXPECT_EQ(closeAsked, 3);
    EXPECT_TRUE(main->Closing());
    const TRegistryIniFile ini("Software\\Zidoruvi");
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
    main->Guard([] { throw EAbort(); });
    main->Guard([] { throw std::runtime_error("plain"); });
    EXPECT_EQ(watcher.Texts, QStringList({ QString::fromUtf8("Échec"), "plain" }));
}

TEST_F(MainWindow, AnEmptyDesignOffersTheFormCreationDialog)
{
    TTestDir dir;
    ASSERT_TRUE(QFile::copy(StagePath("Templates/Empty.rivo"), dir.Path("New.rivo")));
    TRegistryIniFile("Software\\Zidoruvi").WriteString("", "Version", "V2.3.0.a");
    auto main = Create(dir.Path("New.rivo"));
    // The dialog runs its own event loop: it is answered from a timer.
    bool offered = false;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog->objectName() != "frmFormCreate")
            return;
        offered = main->pcMenubar->currentWidget() == main->tsCreate;
        QTest::keyClicks(dialog->findChild<QLineEdit*>("edtCaption"), "Clients");
        QTest::mouseClick(dialog->findChild<QPushButton*>("btnOk"), Qt::LeftButton);
    });
    answer.start(10);
    Start(*main);
    ASSERT_TRUE(WaitUntil([&] { return !main->ObjectList->IsEmpty(); }));
    EXPECT_TRUE(offered) << "on the Create tab";
    EXPECT_EQ(main->ADOConnection.Scalar("SELECT TABLE_NAME FROM T_FORM").toString(), "CLIENTS");
    EXPECT_EQ(main->CurrentObjectId, main->ADOConnection.Scalar("SELECT PK_FORM FROM T_FORM").toInt());
    EXPECT_TRUE(main->actCreateForm->isEnabled());
}
