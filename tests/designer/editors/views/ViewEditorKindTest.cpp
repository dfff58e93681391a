#include "DesignFiles.h"
#include "EditorTabs.h"
#include "ErrorDisplay.h"
#include "FileCommands.h"
#include "Registry.h"
#include "TSQLForm.h"
#include "TestSupport.h"
#include "ULang.h"
#include "ULangWidgets.h"
#include "UMain.h"
#include "UViewCreation.h"
#include "UViewEdit.h"
#include "ViewEditorKind.h"

#include <QAction>
#include <QCheckBox>
#include <QTabWidget>
#include <gtest/gtest.h>

TEST(ViewEditorKind, TheObjectListOpensViewsAndSaveWritesThem)
{
    TRegistry().DeleteKey("Software\\Zidoruvi");
    InstallWidgetTranslation(Language);
    Language.SetFileName(StagePath("Langs/English.lng"));
    TTestDir dir;
    const QString design = dir.Path("Shop.rivo");
    WriteNewDesign(design);
    int viewId = 0, brokenId = 0;
    {
        TDesignConnection c;
        OpenForTest(c, design);
        viewId = CreateView(c, "Clients", "Lists", AddTestForm(c, "Clients", "Sales", 1));
        brokenId = CreateView(c, "Broken", "Lists", -1);
        c.Execute("UPDATE T_VIEW SET QUERY_SRC='[#VisualQueryBuilder#]\r\n--------------\r\n[FORMS]\r\n2\r\n' "
                  "WHERE PK_VIEW=:ID",
            { { "ID", brokenId } });
    }

    QWidget splash;
    splash.show();
    TErrorDisplay errors;
    errors.Silent = [] { return true; };
    TfrmMain main(&splash, design, errors);
    main.TimerInit->setInterval(0);
    main.FileCommands->ChooseTemplate = [] { return QString(); };
    main.Hooks.ShowHistory = [] {};
    RegisterViewEditor(main);
    main.show();
    ASSERT_TRUE(WaitUntil([&] { return main.IsDesignOpen() && !splash.isVisible(); }));

    // A document that cannot be read opens no page.
    main.LoadObjects(1, brokenId);
    main.UpdateActions();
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
    EXPECT_FALSE(main.pcMenubar->isTabVisible(main.pcMenubar->indexOf(main.tsAdditionalTools1)));
    EXPECT_TRUE(main.actSave->isEnabled());

    editor->ckVisible->click();
    main.actSave->trigger();
    EXPECT_FALSE(editor->Modified());
    EXPECT_FALSE(
        main.ADOConnection.Scalar("SELECT FVISIBLE FROM T_VIEW WHERE PK_VIEW=:ID", { { "ID", viewId } }).toBool());
    main.EditorTabs->CloseEditors();
    TRegistry().DeleteKey("Software\\Zidoruvi");
}
