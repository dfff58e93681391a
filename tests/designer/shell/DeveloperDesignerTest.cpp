/*
 * Opens the main window twice, once with the registry's DevUserName equal to the login name and
 * once with it upper-cased, each time on a new simple design that has one form. In each round it
 * opens the application settings dialog, records whether ckHvPub is visible, and closes
 * everything. It then checks whether the design is still a simple database. The registry key is
 * deleted before each round and at the end, so neither round inherits the other's name.
 */
#include "DesignFiles.h"
#include "EditorTabs.h"
#include "ErrorDisplay.h"
#include "FileCommands.h"
#include "Registry.h"
#include "TestSupport.h"
#include "UMain.h"
#include "USimpleBase.h"
#include "UserName.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <gtest/gtest.h>

// The developer user name read at start: the design stays in Jet form once closed and the
// settings window offers ckHvPub, for the login name itself and not in another case.
TEST(DeveloperDesigner, TheLoginNameKeepsTheDesignPlainAndShowsTheNoticeOption)
{
    const QString login = GetWindowsUserName();
    // The login name must have lower-case letters, or its upper-cased form would be the same name.
    ASSERT_NE(login.toUpper(), login);
    for (const bool developer : { true, false }) {
        TRegistry().DeleteKey("Software\\Zidoruvi");
        TRegistryIniFile("Software\\Zidoruvi").WriteString("Settings", "DevUserName", developer ? login : login.toUpper());
        TTestDir dir;
        const QString design = dir.Path("Shop.rivo");
        WriteNewDesign(design);
        {
            TDesignConnection c;
            OpenForTest(c, design);
            AddTestForm(c, "Clients", "Sales", 1); // a design without forms would offer to create one
        }
        ASSERT_TRUE(IsSimpleDatabase(design));

        QWidget splash;
        splash.show();
        TErrorDisplay errors;
        // Silent error display keeps any error box from blocking the test.
        errors.Silent = [] { return true; };
        auto main = std::make_unique<TfrmMain>(&splash, design, errors);
        // A zero interval starts the main window's timed start-up at once, and the stubbed
        // template chooser and history hook keep their dialogs from waiting.
        main->TimerInit->setInterval(0);
        main->FileCommands->ChooseTemplate = [] { return QString(); };
        main->Hooks.ShowHistory = [] {};
        main->show();
        ASSERT_TRUE(WaitUntil([&] { return main->IsDesignOpen() && !splash.isVisible(); }));

        TModalWatcher watcher;
        int offered = -1;
        // Records whether the check box is visible, then rejects the dialog so that no settings
        // change.
        watcher.AnswerDialog = [&](QDialog* dialog) {
            offered = dialog->findChild<QCheckBox*>("ckHvPub")->isVisible();
            dialog->reject();
        };
        main->UpdateActions();
        main->actApplicationSetup->trigger();
        EXPECT_EQ(watcher.Dialogs, QStringList { "frmApplicationSetup" });
        EXPECT_EQ(offered, int(developer)) << developer;

        // Editors are closed and the main window destroyed before the design file is checked.
        main->EditorTabs->CloseEditors();
        main.reset();
        EXPECT_EQ(IsSimpleDatabase(design), !developer) << developer;
    }
    TRegistry().DeleteKey("Software\\Zidoruvi");
}
