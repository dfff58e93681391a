#include "ApplicationFixture.h"
#include "Connection.h"
#include "ErrorDisplay.h"
#include "RuntimeLanguage.h"
#include "SkinManager.h"
#include "TestSupport.h"
#include "ULang.h"
#include "ULangWidgets.h"
#include "UMain.h"
#include "USimpleBase.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <optional>

namespace {

const TFormDef kClients { "CLIENTS", { { "NAME", 1 }, { "EMAIL", 1, true } } };

// A main window started on an application database of the test folder, with a splash.
class RuntimeWindow : public ::testing::Test {
protected:
    RuntimeWindow()
    {
        fDir.WriteFile("test.lng",
            "[frmMain]\nmsgLoading=loading\nmsgDBUpdate=updating\nmsgLogin=login\nmsgReady=ready\n"
            "msgResDBNotValid=not built\nmsgApplicationInUse=in use\n"
            "msgBackupEnd=backed up\nmsgBackupAbortUser=backup cancelled\nmsgRestoreWarning=restore?\n"
            "msgRestoreAbortUser=restore cancelled\nmsgDBCleanWarning=compact?\nmsgDBCleanEnd=compacted\n"
            "msgDBCleanEndGain=compacted %1\nmsgAdminOnly=admin "
            "only\nmsgGlobalVarName=name\nmsgGlobalVarValue=value\n"
            "msgDBCleanProgress=compacting\nmsgDataFileNotValid=not ours: %1\n");
        Language.SetFileName(fDir.Path("test.lng"));
    }
    ~RuntimeWindow() override { Language.SetFileName(QString()); }

    // The runtime's language as the build writes it from a shipped language file.
    void UseLanguage(const QString& designerFile)
    {
        InstallWidgetTranslation(Language);
        TLanguage designer;
        designer.SetFileName(SourcePath("data/Langs/" + designerFile));
        fDir.WriteFile("runtime-" + designerFile, RuntimeLanguageFile(designer));
        Language.SetFileName(fDir.Path("runtime-" + designerFile));
    }

    // Shows the window on `design`; the start goes on in the event loop.
    TfrmMain& Start(const QString& design)
    {
        fSplash.show();
        fWindow = std::make_unique<TfrmMain>(&fSplash, QStringList { design }, fSkins, fDir.Path("default.asz"),
            fErrors);
        fTerminated = std::make_unique<QSignalSpy>(fWindow.get(), &TfrmMain::Terminated);
        fWindow->show();
        return *fWindow;
    }

    // A run of the application on `forms` that stores `rows` (an INSERT) and ends.
    void RunOnce(const QList<TFormDef>& forms, const QString& rows)
    {
        WriteApplicationDatabase(fDir.Path("app.res"), forms);
        Start(fDir.Path("app.res"));
        ASSERT_TRUE(WaitUntil([&] { return fWindow->LoggedIn(); }));
        fWindow->ADOConnectionData.Execute(rows);
        fWindow->close();
        fWindow.reset();
    }

    bool WaitForStatus(const QString& text)
    {
        return WaitUntil([&] { return fWindow->StatusText() == text; });
    }

    TTestDir fDir;
    QWidget fSplash;
    TSkinManager fSkins;
    TErrorDisplay fErrors;
    TModalWatcher fBoxes;
    std::unique_ptr<TfrmMain> fWindow;
    std::unique_ptr<QSignalSpy> fTerminated;
};

} // namespace

TEST_F(RuntimeWindow, StartsOnABuiltDesignCreatesItsDataAndLetsTheUserIn)
{
    WriteApplicationDatabase(fDir.Path("app.res"), { kClients });
    TfrmMain& main = Start(fDir.Path("app.res"));
    EXPECT_FALSE(main.isEnabled());
    EXPECT_FALSE(main.actQuit->isEnabled());
    EXPECT_EQ(main.pcMenubar->height(), 30);
    ASSERT_TRUE(WaitForStatus("ready"));
    EXPECT_TRUE(main.isEnabled());
    EXPECT_TRUE(main.actQuit->isEnabled());
    EXPECT_TRUE(main.actDBExport->isEnabled());
    EXPECT_TRUE(main.actDBBackup->isEnabled());
    // the commands draw the style's pictures, read when first drawn; one that has no picture as
    // large as asked stands centred in the size asked, so the buttons' texts stay in line
    EXPECT_EQ(main.actDBExport->icon().pixmap(32).toImage(),
        QApplication::style()->standardIcon(QStyle::SP_DialogSaveButton).pixmap(32).toImage());
    const QImage backup = main.actDBBackup->icon().pixmap(32).toImage();
    ASSERT_EQ(backup.size(), QSize(32, 32));
    EXPECT_EQ(backup.copy(8, 8, 16, 16),
        QApplication::style()->standardIcon(QStyle::SP_DriveHDIcon).pixmap(16).toImage().convertToFormat(backup.format()));
    EXPECT_EQ(main.actDBBackup->icon().actualSize(QSize(32, 32)), QSize(32, 32));
    EXPECT_EQ(main.pcMenubar->height(), 120);
    EXPECT_FALSE(fSplash.isVisible());
    EXPECT_TRUE(main.ADOConnectionData.Connected());
    EXPECT_EQ(main.ADOConnectionData.DataSource(), fDir.Path("app.db"));
    EXPECT_EQ(main.ADOConnectionData.GetTableNames(), QStringList { "CLIENTS" });
    EXPECT_FALSE(main.pcDebug->isVisible());
    EXPECT_TRUE(fBoxes.Texts.isEmpty()) << fBoxes.Texts.join('\n').toStdString();
    fErrors.Show(std::make_exception_ptr(EZidoError("while running")));
    main.close();
    EXPECT_TRUE(fBoxes.Dialogs.isEmpty()); // no exit notice unless asked for
    fErrors.Show(std::make_exception_ptr(EZidoError("while closing")));
    EXPECT_EQ(fBoxes.Texts, QStringList { "while running" });
}

TEST_F(RuntimeWindow, TheDesignAsksForTheDebugPanelAndTheExitNotice)
{
    WriteApplicationDatabase(fDir.Path("app.res"), { kClients }, "1", { { "Debug", "1" } });
    {
        zdb::TConnection design;
        design.SetDataSource(fDir.Path("app.res"));
        design.Open();
        design.Execute("INSERT INTO T_APPLICATION (PAPPLICATION, PNAME, PVALUE) VALUES (0, 'HvPub', '1')");
    }
    TfrmMain& main = Start(fDir.Path("app.res"));
    ASSERT_TRUE(WaitForStatus("ready"));
    EXPECT_TRUE(main.pcDebug->isVisible());
    const QTreeWidgetItem* headers = main.lvGlobalVars->headerItem();
    EXPECT_EQ(QStringList({ headers->text(0), headers->text(1) }), QStringList({ "name", "value" }));
    EXPECT_EQ(main.lvGlobalVars->columnWidth(0), 150); // the value's column takes the rest
    main.close();
    EXPECT_EQ(fBoxes.Dialogs, QStringList { "frmPub" });
    EXPECT_TRUE(main.AppClosing());
}

TEST_F(RuntimeWindow, ADesignThatWasNotBuiltEndsTheProgram)
{
    WriteApplicationDatabase(fDir.Path("app.res"), { kClients }, "0");
    Start(fDir.Path("app.res"));
    ASSERT_EQ(fTerminated->size(), 1);
    EXPECT_EQ(fTerminated->at(0).at(0).toInt(), 1);
    EXPECT_EQ(fBoxes.Texts, QStringList { "not built" });
    EXPECT_FALSE(fSplash.isVisible());
    EXPECT_FALSE(QFileInfo::exists(fDir.Path("app.db")));
}

TEST_F(RuntimeWindow, ASynchronisationFailureShowsItsErrorAndEndsTheProgram)
{
    WriteApplicationDatabase(fDir.Path("app.res"), { kClients });
    fDir.WriteFile("app.db", "not a database");
    TfrmMain& main = Start(fDir.Path("app.res"));
    ASSERT_TRUE(WaitUntil([&] { return !fBoxes.Texts.isEmpty(); }));
    EXPECT_TRUE(WaitUntil([&] { return !main.isVisible(); }));
    EXPECT_FALSE(fSplash.isVisible());
    EXPECT_FALSE(main.LoggedIn());
    // a file that is no database is refused naming it
    EXPECT_EQ(fBoxes.Texts.first(), "not ours: " + QDir::toNativeSeparators(fDir.Path("app.db")));
    EXPECT_FALSE(fBoxes.Details.first().isEmpty());
}

// Under the English language the start-up speaks English; the engine's own words wait in the
// details.
TEST_F(RuntimeWindow, StartUpErrorsReadInTheInterfaceLanguage)
{
    UseLanguage("English.lng");
    Start(fDir.Path("missing.res"));
    ASSERT_EQ(fTerminated->size(), 1);
    EXPECT_EQ(fBoxes.Texts,
        QStringList {
            "The file \"" + QDir::toNativeSeparators(fDir.Path("missing.res")) + "\" cannot be found." });

    // a unique flag on a column whose values repeat: the start goes on without the index
    fBoxes.Texts.clear();
    fBoxes.Details.clear();
    fWindow.reset();
    RunOnce({ { "CLIENTS", { { "NAME", 1 }, { "EMAIL", 1 } } } },
        "INSERT INTO CLIENTS (EMAIL) VALUES ('same'), ('same')");
    WriteApplicationDatabase(fDir.Path("app.res"), { kClients });
    Start(fDir.Path("app.res"));
    ASSERT_TRUE(WaitForStatus("Ready"));
    EXPECT_EQ(fBoxes.Texts,
        QStringList { "The field \"EMAIL\" of the table \"CLIENTS\" holds the same value in "
                      "several records: it stays without its unique index." });
    ASSERT_EQ(fBoxes.Details.size(), 1);
    EXPECT_TRUE(fBoxes.Details.first().contains("CREATE UNIQUE INDEX"))
        << fBoxes.Details.first().toStdString();
    fWindow->close();
}

// A newer design grew the data file: the older program keeps a copy before it drops the values.
TEST_F(RuntimeWindow, AStartThatDropsValuesSaysWhereTheirCopyIs)
{
    UseLanguage("English.lng");
    RunOnce({ { "CLIENTS", { { "NAME", 1 }, { "PHONE", 1 } } } },
        "INSERT INTO CLIENTS (NAME, PHONE) VALUES ('Ann', '555')");
    EXPECT_TRUE(fBoxes.Texts.isEmpty());

    WriteApplicationDatabase(fDir.Path("app.res"), { { "CLIENTS", { { "NAME", 1 } } } });
    Start(fDir.Path("app.res"));
    ASSERT_TRUE(WaitForStatus("Ready"));
    const QStringList backups = QDir(fDir.Path()).entryList({ "*.bck" });
    ASSERT_EQ(backups.size(), 1);
    ASSERT_EQ(fBoxes.Texts.size(), 1);
    EXPECT_TRUE(fBoxes.Texts.first().endsWith(
        "was saved as \"" + QDir::toNativeSeparators(fDir.Path(backups.first())) + "\"."))
        << fBoxes.Texts.first().toStdString();
    EXPECT_EQ(fWindow->ADOConnectionData.GetColumns("CLIENTS").size(), 2);
    fWindow->close();
}

// Every page of the ribbon fits a screen 1366 pixels wide in each shipped language: no page
// scrolls, so nothing moves under the mouse; no two of its commands have the same caption.
TEST_F(RuntimeWindow, EveryRibbonPageFitsTheScreenInEachLanguage)
{
    WriteApplicationDatabase(fDir.Path("app.res"), { kClients });
    for (const char* language : { "English.lng",
             "Fran\xc3\xa7"
             "ais.lng" }) {
        UseLanguage(QString::fromUtf8(language));
        TfrmMain& main = Start(fDir.Path("app.res"));
        ASSERT_TRUE(WaitUntil([&] { return main.LoggedIn(); }));
        main.resize(1366, 768);
        for (QWidget* page : { main.tsHome, main.tsTools }) {
            main.pcMenubar->setCurrentWidget(page);
            const QScrollArea* scroll = page->findChild<QScrollArea*>();
            ASSERT_NE(scroll, nullptr);
            EXPECT_LE(scroll->widget()->sizeHint().width(), scroll->viewport()->width())
                << language << ' ' << page->objectName().toStdString();
            // once the page has settled
            EXPECT_TRUE(WaitUntil([&] { return !scroll->horizontalScrollBar()->isVisible(); }, 2000));
            QStringList captions;
            for (const QToolButton* button : page->findChildren<QToolButton*>())
                if (button->isVisibleTo(page) && !button->text().isEmpty()) {
                    EXPECT_FALSE(captions.contains(button->text())) << language << ' ' << button->text().toStdString();
                    captions << button->text();
                }
        }
        main.close();
        fWindow.reset();
    }
}

// A disabled command's picture reads as disabled, the Edit command's dark lines on white too:
// it is drawn faint.
TEST_F(RuntimeWindow, DisabledCommandsDrawTheirPictureFaint)
{
    WriteApplicationDatabase(fDir.Path("app.res"), { kClients });
    TfrmMain& main = Start(fDir.Path("app.res"));
    ASSERT_TRUE(WaitUntil([&] { return main.LoggedIn(); }));
    const auto ink = [](const QIcon& icon, QIcon::Mode mode) {
        const QImage image = icon.pixmap(32, mode).toImage().convertToFormat(QImage::Format_ARGB32);
        qint64 sum = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                sum += qAlpha(image.pixel(x, y)) * (255 - qGray(image.pixel(x, y)));
        return sum;
    };
    for (QAction* action : { main.actDataSetEdit, main.actCloseActiveForm, main.actDataSetPost })
        EXPECT_LT(ink(action->icon(), QIcon::Disabled) * 2, ink(action->icon(), QIcon::Normal))
            << action->objectName().toStdString();
}

// A login that raises (security parameters naming a missing field) shows its error; the window
// stays, without objects, the file menu's commands enabled (they touch no data). A cancelled login
// ends.
TEST_F(RuntimeWindow, ALoginThatRaisesLeavesTheWindowWithoutObjects)
{
    WriteApplicationDatabase(fDir.Path("app.res"), { kClients });
    TfrmMain& main = Start(fDir.Path("app.res"));
    main.Login = []() -> bool { throw EZidoError("no such field"); };
    ASSERT_TRUE(WaitUntil([&] { return fBoxes.Texts.size() == 1; }));
    QTest::qWait(50);
    EXPECT_EQ(fBoxes.Texts, QStringList { "no such field" });
    EXPECT_TRUE(main.isVisible());
    EXPECT_FALSE(main.LoggedIn());
    QStringList pages;
    for (int i = 0; i < main.pcMenubar->count(); ++i)
        pages << main.pcMenubar->widget(i)->objectName();
    EXPECT_EQ(pages, QStringList({ "tsFile", "tsHome", "tsTools" }));
    EXPECT_TRUE(main.ObjectButtons().isEmpty());
    EXPECT_EQ(main.pcMenubar->height(), 30);
    for (QAction* action : { main.actQuit, main.actAbout })
        EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();
    for (QAction* action : { main.actDBBackup, main.actDBExport, main.actDataSetInsert })
        EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
    EXPECT_FALSE(main.tsTools->findChild<QWidget*>("pnBackupRestore")->isVisibleTo(main.tsTools));
    main.actQuit->trigger();
    EXPECT_FALSE(main.isVisible());

    fWindow.reset();
    TfrmMain& again = Start(fDir.Path("app.res"));
    again.Login = [] { return false; };
    EXPECT_TRUE(WaitUntil([&] { return !again.isVisible(); }));
}

// A second instance of the runtime holds the data file: closing this one leaves its header.
TEST_F(RuntimeWindow, TheDataFileStaysOpenForAnotherInstance)
{
    WriteApplicationDatabase(fDir.Path("app.res"), { kClients });
    QProcess other;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    other.setProcessEnvironment(environment);
    other.start(StagePath("Veruvira"), { fDir.Path("app.res") });
    ASSERT_TRUE(other.waitForStarted());
    ASSERT_TRUE(WaitUntil([&] { return zdb::TConnection::IsFileInUse(fDir.Path("app.db")); }, 20000))
        << "the other instance said: " << other.readAllStandardError().toStdString();

    TfrmMain& main = Start(fDir.Path("app.res"));
    ASSERT_TRUE(WaitForStatus("ready"));
    EXPECT_TRUE(main.SyncStatements.isEmpty()); // the first instance has made the tables
    main.close();
    fWindow.reset();
    EXPECT_FALSE(IsSimpleDatabase(fDir.Path("app.db")));
    EXPECT_FALSE(IsSimpleDatabase(fDir.Path("app.res")));

    other.kill();
    other.waitForFinished();
}

// A killed program leaves its private temporary folder, a start killed during its backup the
// backup's temporary copy beside the data file, a restore or a compaction its copy: the next
// start removes every kind whatever their age, but nothing that only looks alike, nor the copy of
// a backup still being made.
TEST_F(RuntimeWindow, TheNextStartRemovesWhatAKilledOneLeft)
{
    WriteApplicationDatabase(fDir.Path("app.res"), { kClients });
    const QString temp = fDir.Path("tmp");
    ASSERT_TRUE(QDir().mkpath(temp));
    const auto start = [&](QProcess& process) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("TMPDIR", temp);
        process.setProcessEnvironment(environment);
        process.start(StagePath("Veruvira"), { fDir.Path("app.res") });
        EXPECT_TRUE(process.waitForStarted());
        EXPECT_TRUE(WaitUntil([&] { return zdb::TConnection::IsFileInUse(fDir.Path("app.db")); }, 20000))
            << process.readAllStandardError().toStdString();
        return QDir(temp).entryList({ QStringLiteral("zidoruvi-%1-*").arg(process.processId()) }, QDir::Dirs);
    };
    QProcess killed;
    const QStringList killedFolder = start(killed);
    ASSERT_EQ(killedFolder.size(), 1);
    killed.kill();
    killed.waitForFinished();

    const QStringList left { ".app 2020-01-31 10-00-00.bck.part~", ".app 2020-01-31 10-00-00 (2).bck.part~",
        ".app 2020-01-31 10-00-00.bck.part~-journal", ".app.db.part~", ".app.db.compact~" };
    const QStringList alike { "app 2020-01-31 10-00-00.bck", ".app.db.part",
        ".other 2020-01-31 10-00-00.bck.part~", ".app 2020-01-31.bck.part~",
        ".app 2021-02-28 11-00-00.bck.part~" };
    for (const QString& name : left + alike) {
        fDir.WriteFile(name, "a copy");
        QFile file(fDir.Path(name));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.setFileTime(QDateTime(QDate(2020, 1, 31), QTime(10, 0)), QFileDevice::FileModificationTime);
    }
    const TFileHolder backingUp(fDir.Path(alike.last()), fDir.Path()); // another start's backup
    QProcess next;
    const QStringList nextFolder = start(next);
    EXPECT_EQ(nextFolder.size(), 1);
    // the folder goes once the start is over
    EXPECT_TRUE(WaitUntil([&] { return !QFileInfo::exists(temp + '/' + killedFolder[0]); }, 20000));
    for (const QString& name : left)
        EXPECT_FALSE(QFileInfo::exists(fDir.Path(name))) << name.toStdString();
    for (const QString& name : alike)
        EXPECT_TRUE(QFileInfo::exists(fDir.Path(name))) << name.toStdString();
    next.kill();
    next.waitForFinished();
}

// The compaction runs away from the window, which shows its progress and answers meanwhile; its
// Cancel stops it with the data as they were and open again.
TEST_F(RuntimeWindow, CompactionShowsItsProgressAndStopsOnCancel)
{
    WriteApplicationDatabase(fDir.Path("app.res"), { kClients });
    TfrmMain& main = Start(fDir.Path("app.res"));
    ASSERT_TRUE(WaitForStatus("ready"));
    main.ADOConnectionData.Execute("INSERT INTO CLIENTS (NAME, EMAIL) VALUES ('Ann', 'ann@example.org')");
    fBoxes.Answer = QMessageBox::Yes;
    // what the progress window shows, looked at as the user would while the command runs
    int looks = 0;
    bool busyBar = false;
    std::optional<TLoopPauses> pauses;
    QTimer look;
    look.setInterval(10);
    QObject::connect(&look, &QTimer::timeout, [&] {
        QWidget* shown = QApplication::activeModalWidget();
        if (!shown || shown->objectName() != "frmProgress")
            return;
        if (!pauses)
            pauses.emplace();
        auto* bar = shown->findChild<QProgressBar*>("pbProgress");
        busyBar = busyBar || (bar && bar->maximum() == 0);
        EXPECT_EQ(shown->findChild<QLabel*>("lbProgress")->text(), "compacting");
        if (++looks == 30)
            shown->findChild<QPushButton*>("btnCancel")->click();
    });
    look.start();
    {
        zdb::TConnection other; // another user: the compaction waits for it to let go
        other.SetDataSource(fDir.Path("app.db"));
        other.Open();
        main.actDBClean->trigger();
    }
    EXPECT_GE(looks, 30);
    EXPECT_TRUE(busyBar) << "waiting for the other user, it cannot tell how far it is";
    ASSERT_TRUE(pauses);
    EXPECT_LT(pauses->LongestMs(), 100);
    EXPECT_EQ(fBoxes.Texts, QStringList { "compact?" }) << "a Cancel says nothing more";
    EXPECT_TRUE(main.ADOConnectionData.Connected());
    EXPECT_EQ(main.ADOConnectionData.Scalar("SELECT NAME FROM CLIENTS").toString(), "Ann");
    EXPECT_EQ(QDir(fDir.Path()).entryList({ ".app.db*" }, QDir::Files | QDir::Hidden), QStringList());

    fBoxes.Texts.clear();
    looks = -1000; // no Cancel this time
    main.actDBClean->trigger();
    ASSERT_EQ(fBoxes.Texts.size(), 2);
    EXPECT_TRUE(fBoxes.Texts[1].startsWith("compacted"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(main.ADOConnectionData.Scalar("SELECT NAME FROM CLIENTS").toString(), "Ann");
    main.close();
}

TEST_F(RuntimeWindow, TheDataCommandsAskTheUserAndLeaveTheDataOpen)
{
    WriteApplicationDatabase(fDir.Path("app.res"), { kClients });
    TfrmMain& main = Start(fDir.Path("app.res"));
    ASSERT_TRUE(WaitForStatus("ready"));
    main.ADOConnectionData.Execute("INSERT INTO CLIENTS (NAME, EMAIL) VALUES ('Ann', 'ann@example.org')");
    const auto run = [&](QAction* action, QMessageBox::StandardButton answer) {
        fBoxes.Texts.clear();
        fBoxes.Answer = answer;
        action->trigger();
        EXPECT_TRUE(main.ADOConnectionData.Connected()) << action->objectName().toStdString();
        return fBoxes.Texts;
    };

    EXPECT_EQ(run(main.actDBBackup, QMessageBox::Ok), QStringList { "backup cancelled" });
    EXPECT_EQ(run(main.actDBRestore, QMessageBox::Ok), QStringList { "restore cancelled" });
    EXPECT_EQ(fBoxes.Dialogs, (QStringList { "dlgDBBackup", "dlgDBRestore" }));
    const QStringList compacted = run(main.actDBClean, QMessageBox::Yes);
    ASSERT_EQ(compacted.size(), 2);
    EXPECT_TRUE(compacted[1].startsWith("compacted"));
    EXPECT_EQ(main.ADOConnectionData.Scalar("SELECT NAME FROM CLIENTS").toString(), "Ann");

    main.LoginState.AllRights = false;
    EXPECT_EQ(run(main.actDBClean, QMessageBox::Yes), QStringList { "admin only" });
    main.close();
}
