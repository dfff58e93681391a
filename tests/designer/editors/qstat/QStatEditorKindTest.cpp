// The statistics kind on the designer's main window: created by its dialog, opened from the
// object list, its tools lent to the ribbon, saved by the Save command.
#include "DesignFiles.h"
#include "EditorTabs.h"
#include "MainOnDesign.h"
#include "QStatEditorKind.h"
#include "TestSupport.h"
#include "ULang.h"
#include "ULangWidgets.h"
#include "UQStatCreation.h"
#include "UQStatEdit.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

TEST(QStatEditorKind, TheObjectListCreatesAndOpensStatisticsAndSaveWritesThem)
{
    // The editor kind is registered before Start, and the language file is set so the captions are
    // the English ones.
    InstallWidgetTranslation(Language);
    Language.SetFileName(StagePath("Langs/English.lng"));
    TTestDir dir;
    const QString design = dir.Path("Shop.rivo");
    int id = 0;
    WriteNewDesign(design, [&](zdb::TConnection& c) {
        id = CreateQStat(c, "Clients by town", "Stats", AddTestForm(c, "Clients", "Sales", 1));
    });

    TMainOnDesign window(design);
    TfrmMain& main = window.Main();
    RegisterQStatEditor(main);
    ASSERT_TRUE(window.Start());
    // Selects the created query in the object list, and UpdateActions refreshes the enabled state
    // of the actions checked next.
    main.LoadObjects(3, id);
    main.UpdateActions();
    EXPECT_TRUE(main.actCreateQStat->isEnabled());
    {
        TModalWatcher dialogs; // the creation dialog, cancelled
        main.actCreateQStat->trigger();
        // The watcher records the creation dialog by its object name.
        EXPECT_EQ(dialogs.Dialogs, QStringList { "frmQStatCreate" });
    }
    ASSERT_TRUE(main.actEdit->isEnabled());
    main.actEdit->trigger();
    auto* editor = qobject_cast<TfrmQStatEdit*>(main.EditorTabs->ActiveEditor());
    ASSERT_NE(editor, nullptr);
    // An opened editor lends its tools panel to the ribbon page tsAdditionalTools1 and enables the
    // main Save command.
    EXPECT_EQ(editor->pnTools->parentWidget(), main.tsAdditionalTools1);
    EXPECT_TRUE(main.actSave->isEnabled());

    // Saving through the main window writes the category, clears Modified and triggers actRefresh
    // once.
    QSignalSpy refreshes(main.actRefresh, &QAction::triggered);
    editor->cbxCategory->setEditText("Counts");
    main.actSave->trigger();
    EXPECT_FALSE(editor->Modified());
    EXPECT_EQ(main.ADOConnection.Scalar("SELECT CATEGORY FROM T_QSTAT WHERE PK_QSTAT=:ID", { { "ID", id } }).toString(),
        "Counts");
    EXPECT_EQ(refreshes.count(), 1);
}

// Closing one of two editors leaves the other its tools and its Save, also once the delayed
// hide of the closed one has run.
TEST(QStatEditorKind, TheEditorLeftInFrontKeepsItsToolsAndCtrlSSavesIt)
{
    InstallWidgetTranslation(Language);
    Language.SetFileName(StagePath("Langs/English.lng"));
    TTestDir dir;
    const QString design = dir.Path("Shop.rivo");
    int byTown = 0, byName = 0;
    WriteNewDesign(design, [&](zdb::TConnection& c) {
        const int form = AddTestForm(c, "Clients", "Sales", 1);
        byTown = CreateQStat(c, "Clients by town", "Stats", form);
        byName = CreateQStat(c, "Clients by name", "Stats", form);
    });
    TMainOnDesign window(design);
    TfrmMain& main = window.Main();
    RegisterQStatEditor(main);
    ASSERT_TRUE(window.Start());
    const auto open = [&](int id) {
        main.LoadObjects(3, id);
        main.actEdit->trigger();
        return qobject_cast<TfrmQStatEdit*>(main.EditorTabs->ActiveEditor());
    };

    // The page closed is the one in front, then the one behind.
    for (const bool closeFront : { true, false }) {
        SCOPED_TRACE(closeFront ? "front" : "behind");
        TfrmQStatEdit* kept = open(byTown);
        TfrmQStatEdit* closed = open(byName);
        ASSERT_TRUE(kept && closed && kept != closed);
        // In the second round the kept editor is brought to the front, so the page closed is the
        // one behind.
        if (!closeFront)
            main.pcMain->setCurrentWidget(kept);
        kept->cbxCategory->setEditText(closeFront ? "Front" : "Behind");
        // Emitting the signal stands for a click on the tab's close button.
        emit main.pcMain->tabCloseRequested(main.pcMain->indexOf(closed));
        ASSERT_EQ(main.EditorTabs->Count(), 1);
        QTest::qWait(300); // past the tools' delayed hide
        EXPECT_EQ(main.EditorTabs->ActiveEditor(), kept);
        EXPECT_EQ(kept->pnTools->parentWidget(), main.tsAdditionalTools1);
        // Even after the wait the ribbon page stays visible and holds the kept editor's tools.
        EXPECT_TRUE(main.pcMenubar->isTabVisible(main.pcMenubar->indexOf(main.tsAdditionalTools1)));
        ASSERT_TRUE(main.actSave->isEnabled());
        // The window must be active so that the Ctrl+S shortcut reaches it. The key goes to the
        // focused widget when there is one.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &main, Qt::Key_S,
            Qt::ControlModifier);
        EXPECT_FALSE(kept->Modified());
        EXPECT_EQ(
            main.ADOConnection.Scalar("SELECT CATEGORY FROM T_QSTAT WHERE PK_QSTAT=:ID", { { "ID", byTown } })
                .toString(),
            closeFront ? "Front" : "Behind");
        // Closes every editor, so the next round opens both again from nothing.
        main.EditorTabs->CloseEditors();
    }
}
