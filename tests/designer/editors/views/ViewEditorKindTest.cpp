/*
 * Opens views through the main window on a design holding a readable view and a view whose stored
 * document ends after its form count. The view editor is registered before the window starts, so
 * Edit on a loaded view goes to it. Edit on the broken view opens no page, while Edit on the good
 * one opens a TfrmViewEdit for that id with its table loaded. The main window's Save then writes
 * FVISIBLE, and the Refresh action fires only when the category changed.
 */
#include "DesignFiles.h"
#include "EditorTabs.h"
#include "MainOnDesign.h"
#include "TSQLForm.h"
#include "TestSupport.h"
#include "ULang.h"
#include "ULangWidgets.h"
#include "UViewCreation.h"
#include "UViewEdit.h"
#include "ViewEditorKind.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QSignalSpy>
#include <QTabWidget>
#include <gtest/gtest.h>

TEST(ViewEditorKind, TheObjectListOpensViewsAndSaveWritesThem)
{
    InstallWidgetTranslation(Language);
    Language.SetFileName(StagePath("Langs/English.lng"));
    TTestDir dir;
    const QString design = dir.Path("Shop.rivo");
    int viewId = 0, brokenId = 0;
    // Both views are written into the new design before the main window opens it.
    WriteNewDesign(design, [&](zdb::TConnection& c) {
        viewId = CreateView(c, "Clients", "Lists", AddTestForm(c, "Clients", "Sales", 1));
        brokenId = CreateView(c, "Broken", "Lists", -1);
        c.Execute("UPDATE T_VIEW SET QUERY_SRC='[#VisualQueryBuilder#]\r\n--------------\r\n[FORMS]\r\n2\r\n' "
                  "WHERE PK_VIEW=:ID",
            { { "ID", brokenId } });
    });

    TMainOnDesign window(design);
    TfrmMain& main = window.Main();
    RegisterViewEditor(main);
    ASSERT_TRUE(window.Start());

    // A document that cannot be read opens no page.
    main.LoadObjects(1, brokenId);
    main.UpdateActions();
    // Edit is enabled even for the broken view; the failure comes only when its document is read.
    ASSERT_TRUE(main.actEdit->isEnabled());
    main.actEdit->trigger();
    EXPECT_EQ(main.EditorTabs->Count(), 0);

    main.LoadObjects(1, viewId);
    main.UpdateActions();
    main.actEdit->trigger();
    auto* editor = qobject_cast<TfrmViewEdit*>(main.EditorTabs->ActiveEditor());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->ViewId(), viewId);
    EXPECT_EQ(editor->SQLForm->Query().Tables.size(), 1);
    // The additional tools tab stays hidden while the view editor is in front.
    EXPECT_FALSE(main.pcMenubar->isTabVisible(main.pcMenubar->indexOf(main.tsAdditionalTools1)));
    EXPECT_TRUE(main.actSave->isEnabled());

    // The list is reloaded after a category change only.
    QSignalSpy refreshes(main.actRefresh, &QAction::triggered);
    editor->ckVisible->click();
    main.actSave->trigger();
    EXPECT_FALSE(editor->Modified());
    EXPECT_FALSE(
        main.ADOConnection.Scalar("SELECT FVISIBLE FROM T_VIEW WHERE PK_VIEW=:ID", { { "ID", viewId } }).toBool());
    EXPECT_EQ(refreshes.count(), 0);
    editor->cbxCategory->setEditText("Stock");
    main.actSave->trigger();
    EXPECT_EQ(refreshes.count(), 1);
}
