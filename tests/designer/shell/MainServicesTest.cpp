/*
 * Tests the main window's outside services: the help manual, the language box, the updater, the
 * tutorial and web-site addresses, and the recent page. The MainServices fixture clears both
 * settings keys (the designer's and the one named after the test program), stores a known version,
 * loads the French file and shows the splash. Start() builds a window with zero-interval timers,
 * an empty template choice and a VersionCheck.Start that only records each call in `started`. It
 * then waits for the splash to hide. Errors are silent only while that window is closing.
 */
#include "Corner.h"
#include "DesignFiles.h"
#include "ErrorDisplay.h"
#include "FileCommands.h"
#include "MainOnDesign.h"
#include "Registry.h"
#include "StartupLanguage.h"
#include "TestSupport.h"
#include "UHelp.h"
#include "ULang.h"
#include "ULangWidgets.h"
#include "UMain.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class MainServices : public ::testing::Test {
protected:
    void SetUp() override
    {
        TRegistry().DeleteKey("Software\\Zidoruvi");
        TRegistry().DeleteKey("Software\\" + ProgramName());
        // The stored version V2.3.0.a gives the start-up version check a known value, which the
        // updater test then expects to find in the query it sends.
        TRegistryIniFile("Software\\Zidoruvi").WriteString("", "Version", "V2.3.0.a");
        InstallWidgetTranslation(Language);
        Language.SetFileName(StagePath(QString::fromUtf8("Langs/Français.lng")));
        splash.show();
    }

    void TearDown() override
    {
        TRegistry().DeleteKey("Software\\Zidoruvi");
        TRegistry().DeleteKey("Software\\" + ProgramName());
        // fLocale was taken when the fixture was built, so any change a test makes to the default
        // locale is undone here.
        QLocale::setDefault(fLocale);
    }

    // The test program's base file name: it names the second settings key and is what
    // SelectStartupLanguage is given.
    static QString ProgramName() { return QFileInfo(QCoreApplication::applicationFilePath()).baseName(); }

    std::unique_ptr<TfrmMain> Start(const QString& design = QString())
    {
        auto main = std::make_unique<TfrmMain>(&splash, design, errors);
        main->TimerInit->setInterval(0);
        main->FileCommands->ChooseTemplate = [] { return QString(); };
        main->FileCommands->TimerOpenProject.setInterval(0);
        // Each start of an outside program is recorded as the program followed by its arguments
        // and reported as successful, so no process is launched.
        main->VersionCheck.Start = [this](const QString& program, const QStringList& arguments) {
            started << QStringList { program } + arguments;
            return true;
        };
        errors.SetParent(main.get());
        // The lambda keeps the window's raw pointer, so `errors` must not report after that window
        // is destroyed.
        errors.Silent = [m = main.get()] { return m->Closing(); };
        main->show();
        // EXPECT rather than ASSERT, because gtest's ASSERT cannot be used in a function that
        // returns a value; a timeout is reported and the window is still returned.
        EXPECT_TRUE(WaitUntil([&] { return !splash.isVisible(); }));
        return main;
    }

    QWidget splash;
    TErrorDisplay errors;
    QList<QStringList> started;
    QLocale fLocale;
};

} // namespace

// Help opens our own window at the chapter's page; no page for an unknown topic; a file that
// our window cannot read goes to the outside reader; a missing manual is said so.
TEST_F(MainServices, HelpOpensTheManualAtTheChapterPage)
{
    TTestDir dir;
    // A four-page manual, with a chapter file that maps the topic formedit to page 3.
    WriteTestManual(dir.Path("Manual.pdf"), 4);
    dir.WriteFile("Manual.chp", "[Chapters]\nformedit=3\n");
    auto main = Start();
    // ManualBase has no extension: .pdf and .chp are added to it, as the Broken and Missing cases
    // show.
    main->ManualBase = dir.Path("Manual");
    QStringList outside;
    // Records the file and page sent to the outside reader, so the test can tell which cases reach
    // it.
    main->OutsideReader = [&](const QString& file, int page) { outside << file << QString::number(page); };

    main->ShowHelp("formedit");
    TfrmHelp* help = main->HelpWindow();
    ASSERT_TRUE(help);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->CurrentPage(), 3);
    EXPECT_EQ(help->windowTitle(), "Manuel de Zidoruvi");
    main->actHelp->trigger(); // no topic: the first page, in the same window
    EXPECT_EQ(main->HelpWindow(), help);
    EXPECT_EQ(help->CurrentPage(), 1);
    // A topic absent from Manual.chp gives no chapter page, and the window stays on page 1.
    main->ShowHelp("application.security");
    EXPECT_EQ(help->CurrentPage(), 1);

    dir.WriteFile("Broken.pdf", "not a PDF");
    dir.WriteFile("Broken.chp", "[Chapters]\nformedit=3\n");
    main->ManualBase = dir.Path("Broken");
    main->ShowHelp("formedit");
    // For an unreadable PDF the chapter is still looked up, and the outside reader gets the file
    // with page 3.
    EXPECT_EQ(outside, QStringList({ dir.Path("Broken.pdf"), "3" }));

    TModalWatcher watcher;
    main->ManualBase = dir.Path("Missing");
    main->actHelp->trigger();
    EXPECT_EQ(watcher.Texts, QStringList { Language.SectionText("frmMain", "msgHelpNotFound").arg(dir.Path("Missing.pdf")) });
    // A missing manual is only reported: the outside reader still holds just the two entries from
    // the broken case.
    EXPECT_EQ(outside.size(), 2);
}

// Choosing the loaded language again changes nothing; another language translates the window
// and is kept for the next start.
TEST_F(MainServices, LanguageBoxChangesTheLanguageOnlyWhenAnotherIsChosen)
{
    auto main = Start();
    main->LangsFolder = StagePath("Langs");
    main->FillLanguageBox();
    const auto choose = [&](const QString& name) {
        const int index = main->cbxLang->findText(name);
        ASSERT_GE(index, 0) << name.toStdString();
        main->cbxLang->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, the signal of a user's choice, so it is emitted
        // by hand.
        emit main->cbxLang->activated(index);
    };
    const TRegistryIniFile settings("Software\\Zidoruvi"), startup("Software\\" + ProgramName());
    EXPECT_EQ(main->cbxLang->currentText(), QString::fromUtf8("Français"));
    choose(QString::fromUtf8("Français"));
    EXPECT_EQ(settings.ReadString("Settings", "Lang", "<none>"), "<none>");
    EXPECT_EQ(startup.ReadString("Settings", "Lang", "<none>"), "<none>");

    choose("English");
    EXPECT_EQ(main->actOpen->text(), "Open");
    EXPECT_EQ(main->pcMenubar->tabText(main->pcMenubar->indexOf(main->tsHome)), "Home");
    EXPECT_TRUE(main->actOpen->toolTip().startsWith("<b>Open</b>"));
    // The new language is written to the designer's settings and to the key named after the
    // program, and SelectStartupLanguage then returns it.
    EXPECT_EQ(settings.ReadString("Settings", "Lang", ""), "English");
    EXPECT_EQ(startup.ReadString("Settings", "Lang", ""), "English");
    EXPECT_EQ(SelectStartupLanguage(ProgramName()), "English");
}

// The start-up check finds another version and starts the updater with mode "check"; the
// Update command starts it with mode "Show", or says that it is missing.
TEST_F(MainServices, UpdaterStartedByTheDailyCheckAndByTheCommand)
{
    TTestDir dir;
    dir.WriteFile("wrenmend", "updater");
    // The window is built by hand instead of through Start(), so that Fetch and ProgramFolder are
    // set before show() runs the start-up check.
    splash.show();
    auto main = std::make_unique<TfrmMain>(&splash, QString(), errors);
    main->TimerInit->setInterval(0);
    main->FileCommands->ChooseTemplate = [] { return QString(); };
    QStringList asked;
    main->VersionCheck.ProgramFolder = dir.Path();
    // Fetch answers every request, so this server is only used to build the URL checked below.
    main->VersionCheck.UpdateServer = "127.0.0.1:1";
    main->VersionCheck.Fetch = [&](const QUrl& url) {
        asked << url.toString();
        return QString("V2.4.0.a");
    };
    main->VersionCheck.Start = [this](const QString& program, const QStringList& arguments) {
        started << QStringList { program } + arguments;
        return true;
    };
    main->show();
    ASSERT_TRUE(WaitUntil([&] { return !splash.isVisible(); }));
    // The query carries the program name and the version that SetUp stored.
    EXPECT_EQ(asked, QStringList { "http://127.0.0.1:1/getVersion.php?app=Zidoruvi&version=V2.3.0.a" });
    ASSERT_EQ(started.size(), 1);
    // Index 0 of a recorded call is the program, so value(7) is the seventh argument, the mode;
    // value() gives an empty string on a shorter list, so the comparison fails instead of
    // crashing.
    EXPECT_EQ(started[0].value(7), "check");

    main->actUpdateProg->trigger();
    ASSERT_EQ(started.size(), 2);
    EXPECT_EQ(started[1].value(0), dir.Path("wrenmend"));
    EXPECT_EQ(started[1].value(7), "Show");
    // The command does not fetch the version again: there is still one request.
    EXPECT_EQ(asked.size(), 1);

    // With the updater file gone, the command warns and starts nothing, so `started` keeps its two
    // entries.
    QFile::remove(dir.Path("wrenmend"));
    TModalWatcher watcher;
    main->actUpdateProg->trigger();
    EXPECT_EQ(watcher.Texts, QStringList { Language.SectionText("frmMain", "msgUpdaterMissing").arg(dir.Path("wrenmend")) });
    EXPECT_EQ(started.size(), 2);
}

// An address that no browser could show is named in a warning.
TEST_F(MainServices, TutorialsAndWebSiteOpenTheirAddressesOrSaySoWhenTheyCannot)
{
    // The web-site command opens the address stored under Settings/WebSiteAddress.
    TRegistryIniFile("Software\\Zidoruvi").WriteString("Settings", "WebSiteAddress", "http://127.0.0.1/site");
    auto main = Start();
    QStringList opened;
    bool browser = true;
    // OpenAddress receives a failure callback; calling it means no browser could show the address,
    // which must end in the warning.
    main->OpenAddress = [&](const QString& address, const std::function<void()>& failed) {
        opened << address;
        if (!browser)
            failed();
    };
    TModalWatcher watcher;
    main->actTuto->trigger();
    main->actWebSite->trigger();
    // The tutorials address is the one a default-constructed TDesignerSettings holds, not one read
    // from the settings key.
    EXPECT_EQ(opened, QStringList({ TDesignerSettings().TutorialsAddress, "http://127.0.0.1/site" }));
    EXPECT_TRUE(watcher.Texts.isEmpty());
    browser = false;
    main->actWebSite->trigger();
    EXPECT_EQ(watcher.Texts,
        QStringList { Language.SectionText("frmMain", "msgAddressNotOpened").arg("http://127.0.0.1/site") });
}

// A design opened in one run is on the recent page of the next, with its folder; the corner
// marker points at the pressed button.
TEST_F(MainServices, RecentPageListsTheDesignOpenedBefore)
{
    TTestDir dir;
    const QString design = dir.Path("Shop.rivo");
    WriteNewDesign(design);
    {
        TModalWatcher watcher; // an empty design offers the form-creation dialog: cancelled
        auto main = Start(design);
        ASSERT_TRUE(WaitUntil([&] { return main->IsDesignOpen(); }));
        // close() returning true means the window accepted the close, and the second window finds
        // the design in its recent list.
        EXPECT_TRUE(main->close());
    }
    // The first start hid the splash, and Start() waits for it to hide, so it is shown again
    // first.
    splash.show();
    auto main = Start();
    ASSERT_TRUE(WaitUntil([&] { return main->pcFile->currentWidget() == main->tsRecentFiles; }));
    QStringList files, folders;
    for (QToolButton* b : main->sbRecentFiles->findChildren<QToolButton*>())
        files << b->text();
    for (QToolButton* b : main->sbRecentFolders->findChildren<QToolButton*>())
        folders << b->text();
    EXPECT_EQ(files, QStringList { design });
    // Folders are listed with a trailing slash.
    EXPECT_EQ(folders, QStringList { dir.Path() + '/' });

    // Processes pending events, layout among them, before the geometries are read.
    QTest::qWait(0);
    const QRect button = main->btnRecentFiles->geometry(), marker = main->Corner->geometry();
    EXPECT_TRUE(main->Corner->isVisible());
    // The marker's right edge sits 2 pixels past the button's, and the marker is centred
    // vertically: a 40-pixel button and a 10-pixel marker give a top 15 pixels below the button's.
    EXPECT_EQ(marker.right(), button.right() + 2);
    EXPECT_EQ(marker.top(), button.top() + (button.height() - marker.height()) / 2);
}
