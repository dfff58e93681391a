/*
 * Checks that the main window's advanced mode reaches a newly opened form editor. The test writes
 * a design with one form through its own connection, closed before the window starts. It then
 * switches the mode on and off, saves the settings and reads them back, and opens the form in the
 * editor each time. The add-button action, its tool button and the page tab bar must be visible
 * only while the mode is on.
 */
#include "DesignFiles.h"
#include "EditorTabs.h"
#include "FormEditorKind.h"
#include "MainOnDesign.h"
#include "TestSupport.h"
#include "UFormEdit.h"
#include "UMain.h"

#include <QAction>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>

// The main window's advanced mode, as a form editor finds it when it opens: the button tool
// and the tab headers (the actions page) come with it. The check is kept in the settings.
TEST(AdvancedMode, AFormEditorOpenedInAdvancedModeOffersTheButtonAndTheActionsTab)
{
    TTestDir dir;
    const QString design = dir.Path("Shop.rivo");
    WriteNewDesign(design);
    int formId = 0;
    {
        TDesignConnection c;
        OpenForTest(c, design);
        formId = AddTestForm(c, "Clients", "Sales", 1);
    }
    TMainOnDesign window(design);
    TfrmMain& main = window.Main();
    RegisterFormEditor(main);
    ASSERT_TRUE(window.Start());
    main.UpdateActions();
    ASSERT_TRUE(main.actShowAdvancedMode->isEnabled());
    EXPECT_FALSE(main.actShowAdvancedMode->isChecked());

    // The first trigger switches the mode on, the second off.
    for (const bool advanced : { true, false }) {
        main.actShowAdvancedMode->trigger();
        EXPECT_EQ(main.actShowAdvancedMode->isChecked(), advanced);
        main.SaveSettings();
        // The check must survive a save and a fresh load of the settings.
        EXPECT_EQ(TDesignerSettings::Load().ShowAdvancedMode, advanced);

        // Selects the form, so that the edit action opens it.
        main.LoadObjects(0, formId);
        main.UpdateActions();
        main.actEdit->trigger();
        auto* editor = qobject_cast<TfrmFormEdit*>(main.EditorTabs->ActiveEditor());
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->actAddButton->isVisible(), advanced);
        EXPECT_EQ(editor->pnToolsCreate->findChild<QToolButton*>("btnAddButton")->isVisibleTo(editor->pnToolsCreate),
            advanced);
        EXPECT_EQ(editor->pcMain->tabBar()->isVisibleTo(editor), advanced);
        // Closing the editor makes the next pass open a new one, which reads the mode anew.
        main.EditorTabs->CloseEditors();
        ASSERT_EQ(main.EditorTabs->ActiveEditor(), nullptr);
    }
}
