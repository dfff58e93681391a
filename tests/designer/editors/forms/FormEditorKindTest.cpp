/*
 * Runs the form editor inside the main window on a design with two forms, Clients and Orders. It
 * checks opening a form from the object list and lending the editor's tool panels to the ribbon.
 * It also checks saving with the Save command or Ctrl+S, closing the design, and opening the
 * manual at each help command's chapter. The fixture writes the design through a connection that
 * lives only inside a block, then opens the window on it and registers the form editor.
 * TakesTheMouse checks that the help window still receives clicks while a modal dialog is open.
 */
#include "FormEditorKind.h"
#include "DesignFiles.h"
#include "DesignObjects.h"
#include "EditorTabs.h"
#include "MainOnDesign.h"
#include "TestSupport.h"
#include "ToolPanels.h"
#include "UFormEdit.h"
#include "UHelp.h"
#include "ULang.h"
#include "ULangWidgets.h"
#include "UMain.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

// Two forms of a design on the main window, with the form editor registered.
class FormEditorKind : public ::testing::Test {
protected:
    FormEditorKind()
    {
        InstallWidgetTranslation(Language);
        Language.SetFileName(StagePath("Langs/English.lng"));
        WriteNewDesign(design);
        {
            TDesignConnection c;
            OpenForTest(c, design);
            // Clients gets form key 1 and Orders key 2, and the tests use both keys.
            clients = AddTestForm(c, "Clients", "Sales", 1);
            orders = AddTestForm(c, "Orders", "Sales", 2);
        }
        // window is an optional so that it can be built here, once the design file and its forms
        // exist.
        window.emplace(design);
        RegisterFormEditor(window->Main());
    }

    TTestDir dir;
    // Members are built in declaration order, so dir already exists when the design path is taken
    // from it.
    const QString design = dir.Path("Shop.rivo");
    int clients = 0, orders = 0;
    std::optional<TMainOnDesign> window;
};

TEST_F(FormEditorKind, TheObjectListOpensFormsAndSaveWritesThem)
{
    TfrmMain& main = window->Main();
    ASSERT_TRUE(window->Start());
    main.LoadObjects(otForm, clients);
    // Once LoadObjects has shown the clients form, UpdateActions must enable the edit command.
    main.UpdateActions();
    ASSERT_TRUE(main.actEdit->isEnabled());

    main.actEdit->trigger();
    auto* editor = qobject_cast<TfrmFormEdit*>(main.EditorTabs->ActiveEditor());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->FormId(), clients);
    // Opening the editor shows the first tool tab on the ribbon and moves the create and organize
    // panels onto the ribbon's two tool tabs.
    EXPECT_TRUE(main.pcMenubar->isTabVisible(main.pcMenubar->indexOf(main.tsAdditionalTools1)));
    EXPECT_EQ(editor->pnToolsCreate->parentWidget(), main.tsAdditionalTools1);
    EXPECT_EQ(editor->pnToolsOrganize->parentWidget(), main.tsAdditionalTools2);
    EXPECT_TRUE(main.actSave->isEnabled());
    // The actions tab lends its own tools alone, the visual tab its two again.
    editor->pcMain->setCurrentWidget(editor->tsAction);
    // On the actions tab, the first tool tab holds the actions panel and the second tool tab is
    // hidden.
    EXPECT_EQ(editor->pnToolsActions->parentWidget(), main.tsAdditionalTools1);
    EXPECT_FALSE(main.pcMenubar->isTabVisible(main.pcMenubar->indexOf(main.tsAdditionalTools2)));
    editor->pcMain->setCurrentWidget(editor->tsVisual);
    EXPECT_EQ(editor->pnToolsOrganize->parentWidget(), main.tsAdditionalTools2);

    // AskLabel is replaced so that adding a field opens no dialog. Returning true accepts
    // "Amount", which is stored as field name AMOUNT.
    editor->AskLabel = [](const QString&, const QString&, QString& text) {
        text = "Amount";
        return true;
    };
    editor->actAddNumeric->trigger();
    main.actSave->trigger();
    // Save from the main window clears the editor's modified flag and writes the new row.
    EXPECT_FALSE(editor->Modified());
    EXPECT_EQ(main.ADOConnection.Scalar("SELECT FIELD_NAME FROM T_FORM_FIELDS").toString(), "AMOUNT");
}

// Ctrl+S saves the active editor whatever has the focus in it, the keyboard target included.
TEST_F(FormEditorKind, CtrlSSavesTheActiveEditorFromTheKeyboardTarget)
{
    TfrmMain& main = window->Main();
    ASSERT_TRUE(window->Start());
    // Each call opens a form's editor, which becomes the active one, and adds a field with the
    // given label, leaving the editor modified. processEvents lets queued work run before the next
    // step.
    const auto open = [&](int formId, const QString& label) {
        main.LoadObjects(otForm, formId);
        main.actEdit->trigger();
        auto* editor = qobject_cast<TfrmFormEdit*>(main.EditorTabs->ActiveEditor());
        editor->AskLabel = [label](const QString&, const QString&, QString& text) {
            text = label;
            return true;
        };
        editor->actAddNumeric->trigger();
        QApplication::processEvents();
        return editor;
    };
    TfrmFormEdit* first = open(clients, "Amount");
    TfrmFormEdit* second = open(orders, "Total");
    ASSERT_TRUE(first && second && first != second);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));

    // The keystroke goes to whichever widget holds the focus, here the second editor's ZAC, so the
    // shortcut must reach the editor from there.
    ASSERT_TRUE(second->ZAC->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(second->Modified());
    // Only the active editor saves, so the first keeps its change and TOTAL is the only row in the
    // table.
    EXPECT_TRUE(first->Modified());
    EXPECT_EQ(main.ADOConnection.Scalar("SELECT FIELD_NAME FROM T_FORM_FIELDS").toString(), "TOTAL");

    main.pcMain->setCurrentWidget(first);
    QApplication::processEvents();
    // With the first editor active again and the focus in its category box, Ctrl+S saves it too,
    // which gives two rows.
    first->cbxCategory->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(first->Modified());
    EXPECT_EQ(main.ADOConnection.Scalar("SELECT COUNT(*) FROM T_FORM_FIELDS").toInt(), 2);
}

TEST_F(FormEditorKind, ClosingTheDesignWithAnEditorOpenEndsOnTheFilePage)
{
    TfrmMain& main = window->Main();
    ASSERT_TRUE(window->Start());
    main.LoadObjects(otForm, clients);
    main.actEdit->trigger();
    ASSERT_NE(qobject_cast<TfrmFormEdit*>(main.EditorTabs->ActiveEditor()), nullptr);
    ASSERT_EQ(main.pcMenubar->currentWidget(), main.tsAdditionalTools1);
    main.UpdateActions();
    ASSERT_TRUE(main.actClose->isEnabled());
    main.actClose->trigger();
    // The test waits 300 ms before checking the tool tabs.
    QTest::qWait(300); // past the tools' delayed hide
    // After closing, both the ribbon and the master panel are back on their file pages, the tool
    // tab is hidden and Save is disabled.
    EXPECT_EQ(main.pcMenubar->currentWidget(), main.tsFile);
    EXPECT_EQ(main.pcMaster->currentWidget(), main.tsMasterFile);
    EXPECT_FALSE(main.pcMenubar->isTabVisible(main.pcMenubar->indexOf(main.tsAdditionalTools1)));
    EXPECT_FALSE(main.actSave->isEnabled());
}

namespace {

// Whether a click on the window reaches it (a modal window elsewhere blocks it).
bool TakesTheMouse(QWidget* window)
{
    // The filter records a press on any widget of the watched window. Returning false lets every
    // event carry on as usual.
    struct TPresses : QObject {
        QWidget* Window;
        bool Reached = false;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()
                && static_cast<QWidget*>(watched)->window() == Window)
                Reached = true;
            return false;
        }
    } presses;
    presses.Window = window;
    // The filter is installed on the application so that presses on child widgets are seen too,
    // and it is removed before presses goes out of scope.
    qApp->installEventFilter(&presses);
    MouseClickAt(window, window->rect().center());
    qApp->removeEventFilter(&presses);
    return presses.Reached;
}

} // namespace

// The settings window's Help and the form editor's two help commands open the manual at their
// chapters, as the main window's Help does, and say so when the manual is missing.
TEST_F(FormEditorKind, TheHelpCommandsOpenTheirChapters)
{
    TfrmMain& main = window->Main();
    ASSERT_TRUE(window->Start());
    // The manual has five pages and the chapter file maps each help key to one of them, so each
    // command is checked by the page the help window shows.
    WriteTestManual(dir.Path("Manual.pdf"), 5);
    dir.WriteFile("Manual.chp", "[Chapters]\napplication.setup=2\nformedit=3\nformedit.action=4\n");
    main.ManualBase = dir.Path("Manual");
    main.LoadObjects(otForm, clients);
    main.actEdit->trigger();
    auto* editor = qobject_cast<TfrmFormEdit*>(main.EditorTabs->ActiveEditor());
    ASSERT_NE(editor, nullptr);
    const struct {
        QAction* Command;
        int Page;
    } commands[] = { { editor->actHelp, 3 }, { editor->actActionHelp, 4 } };
    for (const auto& c : commands) {
        EXPECT_TRUE(c.Command->isEnabled()) << c.Page;
        c.Command->trigger();
        ASSERT_TRUE(main.HelpWindow()) << c.Page;
        EXPECT_EQ(main.HelpWindow()->CurrentPage(), c.Page);
    }

    // The settings window: its Help at its chapter, then with the manual gone.
    main.UpdateActions();
    ASSERT_TRUE(main.actApplicationSetup->isEnabled());
    QList<bool> enabled;
    QList<int> pages;
    bool manualTakesTheMouse = false;
    QStringList said;
    TModalWatcher watcher;
    // The settings window is modal, so this callback does the work while it is open. It clicks
    // Help and checks the page and the mouse. It then points the manual at a missing file and
    // clicks Help again.
    watcher.AnswerDialog = [&](QDialog* dialog) {
        auto* help = dialog->findChild<QPushButton*>("btnHelp");
        enabled << help->isEnabled();
        help->click();
        pages << main.HelpWindow()->CurrentPage();
        manualTakesTheMouse = TakesTheMouse(main.HelpWindow()); // though the settings window is modal
        main.ManualBase = dir.Path("Missing");
        // A nested watcher catches the error shown while the outer watcher is still handling the
        // dialog.
        TModalWatcher error; // this watcher's own turn is not over
        help->click();
        said = error.Texts;
        dialog->reject();
    };
    main.actApplicationSetup->trigger();
    EXPECT_EQ(watcher.Dialogs, QStringList { "frmApplicationSetup" });
    EXPECT_EQ(enabled, QList<bool> { true });
    EXPECT_EQ(pages, QList<int> { 2 });
    EXPECT_TRUE(manualTakesTheMouse);
    // The expected message is the msgHelpNotFound text with the missing PDF path filled in.
    EXPECT_EQ(said,
        QStringList { Language.SectionText("frmMain", "msgHelpNotFound").arg(dir.Path("Missing.pdf")) });
}
