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
#include <QComboBox>
#include <QSignalSpy>
#include <QTabWidget>
#include <gtest/gtest.h>

TEST(QStatEditorKind, TheObjectListCreatesAndOpensStatisticsAndSaveWritesThem)
{
    InstallWidgetTranslation(Language);
    Language.SetFileName(StagePath("Langs/English.lng"));
    TTestDir dir;
    const QString design = dir.Path("Shop.rivo");
    WriteNewDesign(design);
    int id = 0;
    {
        TDesignConnection c;
        OpenForTest(c, design);
        id = CreateQStat(c, "Clients by town", "Stats", AddTestForm(c, "Clients", "Sales", 1));
    }

    TMainOnDesign window(design);
    TfrmMain& main = window.Main();
    RegisterQStatEditor(main);
    ASSERT_TRUE(window.Start());
    main.LoadObjects(3, id);
    main.UpdateActions();
    EXPECT_TRUE(main.actCreateQStat->isEnabled());
    {
        TModalWatcher dialogs; // the creation dialog, cancelled
        main.actCreateQStat->trigger();
        EXPECT_EQ(dialogs.Dialogs, QStringList { "frmQStatCreate" });
    }
    ASSERT_TRUE(main.actEdit->isEnabled());
    main.actEdit->trigger();
    auto* editor = qobject_cast<TfrmQStatEdit*>(main.EditorTabs->ActiveEditor());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->pnTools->parentWidget(), main.tsAdditionalTools1);
    EXPECT_TRUE(main.actSave->isEnabled());

    QSignalSpy refreshes(main.actRefresh, &QAction::triggered);
    editor->cbxCategory->setEditText("Counts");
    main.actSave->trigger();
    EXPECT_FALSE(editor->Modified());
    EXPECT_EQ(main.ADOConnection.Scalar("SELECT CATEGORY FROM T_QSTAT WHERE PK_QSTAT=:ID", { { "ID", id } }).toString(),
        "Counts");
    EXPECT_EQ(refreshes.count(), 1);
}
