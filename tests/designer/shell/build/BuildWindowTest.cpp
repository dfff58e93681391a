/*
 * Drives the build window with targets that the tests supply. Run creates the window over the
 * fixture's design, replaces the Windows target and waits until the Build button shows again,
 * which marks the end of the run. The target from Builds logs a warning and names a shell script
 * as the built program. When the window runs that script, the script leaves a file, and Ran checks
 * for it. fAutoRun is the main window's action that the window's auto-run box mirrors.
 */
#include "BuildFixture.h"
#include "UApplicationBuild.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

namespace {

class TBuildWindowTest : public TBuildTest {
protected:
    TBuildWindowTest()
    {
        fAutoRun.setCheckable(true);
        // The "program" a target builds: it leaves a mark when it runs.
        fProgram = fDir.Path("app.sh");
        // The script's only effect is to create "ran", so Ran shows whether the window started the
        // program.
        fDir.WriteFile("app.sh", ("#!/bin/sh\ntouch '" + fDir.Path("ran") + "'\n").toUtf8());
        QFile::setPermissions(fProgram, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Shows the window with `target` as the Windows target and waits for the end of the run.
    void Run(const TTargetProc& target)
    {
        fWindow = std::make_unique<TfrmApplicationBuild>(fDesign, Options(), &fAutoRun);
        // The target is replaced before show, so the run that show starts uses it.
        fWindow->Builder().Targets[TParamGroup::Windows] = target;
        fWindow->show();
        // The Build button is hidden while a run is going on, so its return means the run has
        // ended.
        ASSERT_TRUE(WaitUntil([&] { return fWindow->btnBuild->isVisibleTo(fWindow.get()); }));
    }
    TTargetProc Builds()
    {
        return [this](TApplicationBuilder& b) {
            // A warning shows how warnings are coloured, and ExeFileName is the file the window
            // starts when auto-run is on.
            b.LogWarning("look out");
            b.ExeFileName = fProgram;
        };
    }
    bool Ran() const { return QFile::exists(fDir.Path("ran")); }

    QAction fAutoRun;
    QString fProgram;
    std::unique_ptr<TfrmApplicationBuild> fWindow;
};

} // namespace

TEST_F(TBuildWindowTest, EndedBuildOffersItsResults)
{
    TModalWatcher watcher;
    Run(Builds());
    TfrmApplicationBuild& w = *fWindow;
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(watcher.Texts.isEmpty());
    EXPECT_TRUE(w.btnExec->isVisibleTo(&w) && w.btnExec->isEnabled());
    EXPECT_TRUE(w.ckAutoRun->isVisibleTo(&w));
    EXPECT_TRUE(w.btnOpenFolder->isVisibleTo(&w));
    EXPECT_EQ(w.btnCancel->text(), BuildText("msgClose"));
    EXPECT_EQ(w.ProgressBarMain->value(), w.ProgressBarMain->maximum());
    EXPECT_EQ(w.ProgressBarMain->maximum(), 8 + 3);
    EXPECT_EQ(w.lbStatusMain->text(), BuildText("msgEndBuild"));
    const QString log = w.mLog->toPlainText();
    EXPECT_TRUE(log.contains(BuildText("msgCreateApplication").arg("Windows")));
    EXPECT_TRUE(w.mLog->toHtml().contains("#ff8040")); // the warning in orange
    // Auto-run was unchecked, so the first build does not start the program.
    EXPECT_FALSE(Ran());

    // The box mirrors the main window's choice; Build starts again with a fresh log.
    w.ckAutoRun->click();
    EXPECT_TRUE(fAutoRun.isChecked());
    w.btnBuild->click();
    EXPECT_FALSE(w.btnBuild->isVisibleTo(&w));
    ASSERT_TRUE(WaitUntil([&] { return w.btnBuild->isVisibleTo(&w); }));
    // Exactly one end line shows that the log was cleared before the second run.
    EXPECT_EQ(w.mLog->toPlainText().count(BuildText("msgEndBuild")), 1);
    // ...and this time runs the program and closes.
    EXPECT_TRUE(WaitUntil([&] { return Ran(); }));
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Accepted);
}

TEST_F(TBuildWindowTest, ErrorsShowTheBoxAndRunNothing)
{
    fAutoRun.setChecked(true);
    TModalWatcher watcher;
    // ExeFileName is set before the throw, so any run of the program after the error would show in
    // Ran.
    Run([this](TApplicationBuilder& b) {
        b.ExeFileName = fProgram;
        throw EZidoError("no template");
    });
    EXPECT_TRUE(WaitUntil([&] { return !watcher.Texts.isEmpty(); }));
    EXPECT_EQ(watcher.Texts, QStringList { BuildText("msgErrorVerify") });
    EXPECT_FALSE(fWindow->btnExec->isVisibleTo(fWindow.get()));
    EXPECT_FALSE(fWindow->ckAutoRun->isVisibleTo(fWindow.get()));
    // The error line appears in the log's error colour.
    EXPECT_TRUE(fWindow->mLog->toHtml().contains("#ff0000"));
    EXPECT_FALSE(Ran());
}

TEST_F(TBuildWindowTest, ClosingDuringTheBuildCancelsIt)
{
    fAutoRun.setChecked(true);
    TModalWatcher watcher;
    bool stepAfterCancel = false;
    // The target closes the window from inside the build. The next LogStep then leaves the target,
    // so the flag stays true only if LogStep never returned.
    Run([&](TApplicationBuilder& b) {
        b.ExeFileName = fProgram;
        fWindow->close();
        stepAfterCancel = true;
        b.LogStep("next step"); // never returns
        stepAfterCancel = false;
    });
    EXPECT_TRUE(stepAfterCancel);
    EXPECT_FALSE(fWindow->isVisible());
    EXPECT_EQ(fWindow->result(), QDialog::Rejected);
    EXPECT_TRUE(fWindow->Builder().Cancelled());
    EXPECT_TRUE(fWindow->mLog->toPlainText().contains(BuildText("msgBuildCancelled")));
    // The cancelled build must not log the end of the Windows application.
    EXPECT_FALSE(fWindow->mLog->toPlainText().contains(BuildText("msgEndBuildApplication").arg("Windows")));
    // Waits so that a message box shown late would still be caught by the watcher.
    QTest::qWait(200);
    EXPECT_TRUE(watcher.Texts.isEmpty());
    EXPECT_FALSE(Ran());
}

TEST_F(TBuildWindowTest, BuildsTheLinuxTarget)
{
    Select(TParamGroup::Windows, 0);
    Select(TParamGroup::Linux, 1);
    fDir.WriteFile("program/Targets/Linux/Wrenrun", "runtime");
    ASSERT_TRUE(QFile::copy(StagePath("Zuvurazi"), fDir.Path("program/Targets/Linux/Zuvurazi")));
    TBuildOptions options = Options();
    options.OutputFolder = fDir.Path("out");
    TModalWatcher watcher;
    fWindow = std::make_unique<TfrmApplicationBuild>(fDesign, options, &fAutoRun);
    fWindow->show();
    // A real conversion takes longer, so this wait allows 30 seconds.
    ASSERT_TRUE(WaitUntil([&] { return fWindow->btnBuild->isVisibleTo(fWindow.get()); }, 30000));
    EXPECT_FALSE(fWindow->mLog->toHtml().contains("#ff0000")) << qPrintable(fWindow->mLog->toPlainText());

    QProcess sqlite;
    // The sqlite3 command reads the built database. "Clients" is the fixture form's caption, and
    // the files are named my_app after "My App.rivo".
    sqlite.start("sqlite3", { fDir.Path("out/my_app.res"), "SELECT CAPTION FROM T_FORM" });
    ASSERT_TRUE(sqlite.waitForFinished(10000));
    EXPECT_EQ(sqlite.readAllStandardOutput(), "Clients\n");
    EXPECT_TRUE(QFile::exists(fDir.Path("out/my_app.lng")));
    EXPECT_TRUE(QFile::exists(fDir.Path("out/my_app")));
}
