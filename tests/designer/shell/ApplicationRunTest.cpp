/*
 * Checks the dialog that finds the program built for a design's Windows target. Each table case
 * makes a fresh design in its own folder, sets the target's Selected and optional Path parameters,
 * and creates the file or folder the case names. It then shows the dialog and compares the base
 * folder and program path the dialog works out, along with the enabled state of Run and Open
 * folder. The second test shows that all of this is worked out again at each show, and that Run
 * starts the program in its own folder.
 */
#include "DesignFiles.h"
#include "ErrorDisplay.h"
#include "TestSupport.h"
#include "UApplicationRun.h"
#include "UParamKeys.h"
#include "ULang.h"
#include "ULangWidgets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Paths in the table are relative to the test folder; an empty one means none, and
// TRunFixture::Path turns it into an empty string to match.
struct TRunCase {
    const char* Name;
    const char* Design;
    const char* OwnPath; // the Windows target's own Path, below the test folder
    bool Selected;
    const char* Made; // the file made below the test folder; ending in "/" a folder
    const char* Base; // expected base folder, below the test folder ("" when none)
    const char* Program; // expected program path
    bool CanRun;
    bool CanOpenFolder;
};

// Without its own Path, the base folder is named after the design and the program sits below its
// Windows folder; with no program built, the Setup-prefixed path is reported but both buttons stay
// off, and a folder in the program's place leaves Run off while the folder can still be opened.
const TRunCase kCases[] = {
    { "no Path", "My App.rivo", "", true, "My App/Windows/my_app", "My App/", "My App/Windows/my_app", true, true },
    { "own Path", "My App.rivo", "P", true, "P/my_app", "P/", "P/my_app", true, true },
    { "installer only", "My App.rivo", "", true, "My App/Windows/Setupmy_app", "My App/",
        "My App/Windows/Setupmy_app", true, true },
    { "not selected", "My App.rivo", "", false, "My App/Windows/my_app", "", "", false, false },
    { "nothing built", "My App.rivo", "", true, "", "My App/", "My App/Windows/Setupmy_app", false, false },
    { "empty name", "!!!.rivo", "", true, "!!!/Windows/", "!!!/", "", false, true },
    { "folder as program", "My App.rivo", "", true, "My App/Windows/my_app/", "My App/", "My App/Windows/Setupmy_app",
        false, true },
};

struct TRunFixture {
    TTestDir dir;
    TDesignConnection connection;
    QString design;

    explicit TRunFixture(const QString& name)
        : design(dir.Path(name))
    {
        WriteNewDesign(design);
        OpenForTest(connection, design);
    }
    // Empty stays empty rather than becoming the test folder itself, so cases expecting no path
    // compare equal.
    QString Path(const QString& relative) const { return relative.isEmpty() ? QString() : dir.Path(relative); }
    // A trailing slash makes a folder; any other name becomes an owner-executable shell script
    // that touches "started" in its working folder, which shows where it was run.
    void Make(const QString& relative) const
    {
        if (relative.endsWith('/')) {
            QDir().mkpath(dir.Path(relative));
        } else if (!relative.isEmpty()) {
            QDir().mkpath(QFileInfo(dir.Path(relative)).path());
            dir.WriteFile(relative, "#!/bin/sh\ntouch started\n");
            QFile::setPermissions(dir.Path(relative), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    }
};

} // namespace

TEST(ApplicationRun, PathsAndButtons)
{
    const TErrorDisplay errors;
    for (const TRunCase& c : kCases) {
        TRunFixture fixture(c.Design);
        TdmApplication application(fixture.connection);
        application.SetParamInt(TParamGroup::Windows, ParamKey::Selected, c.Selected ? 1 : 0);
        if (*c.OwnPath)
            application.SetParam(TParamGroup::Windows, ParamKey::Path, fixture.dir.Path(c.OwnPath));
        fixture.Make(c.Made);
        TfrmApplicationRun dialog(fixture.connection, fixture.design, errors);
        dialog.show();
        EXPECT_EQ(dialog.Paths().BaseFolder, fixture.Path(c.Base)) << c.Name;
        EXPECT_EQ(dialog.Paths().Program, fixture.Path(c.Program)) << c.Name;
        EXPECT_EQ(dialog.btnExec->isEnabled(), c.CanRun) << c.Name;
        EXPECT_EQ(dialog.btnOpenFolder->isEnabled(), c.CanOpenFolder) << c.Name;
    }
}

TEST(ApplicationRun, ButtonsFollowEachShowAndRunStartsTheProgramInItsFolder)
{
    InstallWidgetTranslation(Language);
    Language.SetFileName(StagePath("Langs/English.lng"));
    const TErrorDisplay errors;
    TRunFixture fixture("My App.rivo");
    TdmApplication application(fixture.connection);
    application.SetParamInt(TParamGroup::Windows, ParamKey::Selected, 1);
    TfrmApplicationRun dialog(fixture.connection, fixture.design, errors);
    dialog.show();
    // No program exists yet, so Run is off.
    EXPECT_FALSE(dialog.btnExec->isEnabled());
    dialog.hide();

    fixture.Make("My App/Windows/my_app");
    // Showing again checks for the program once more, which now enables Run.
    dialog.show();
    ASSERT_TRUE(dialog.btnExec->isEnabled());
    EXPECT_EQ(dialog.btnExec->text(), "Run");
    dialog.btnExec->click();
    // Starting the program hides the dialog, and the marker file appears in the program's own
    // folder.
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(WaitUntil([&] { return QFile::exists(fixture.dir.Path("My App/Windows/started")); }));

    // A program gone between the show and the click: an error box naming it, the dialog stays.
    dialog.show();
    // The program is removed after the show, so the button is still enabled when clicked.
    QFile::remove(fixture.dir.Path("My App/Windows/my_app"));
    TModalWatcher watcher;
    dialog.btnExec->click();
    ASSERT_EQ(watcher.Texts.size(), 1);
    EXPECT_TRUE(watcher.Texts[0].contains(fixture.dir.Path("My App/Windows/my_app")));
    EXPECT_TRUE(dialog.isVisible());

    // Deselecting the Windows target and showing again turns both buttons off.
    application.SetParamInt(TParamGroup::Windows, ParamKey::Selected, 0);
    dialog.hide();
    dialog.show();
    EXPECT_FALSE(dialog.btnExec->isEnabled());
    EXPECT_FALSE(dialog.btnOpenFolder->isEnabled());
}
