// A language switch of the main window with a form editor open.
#include "DesignFiles.h"
#include "DesignObjects.h"
#include "EditorTabs.h"
#include "FormEditorKind.h"
#include "GroupedListView.h"
#include "MainOnDesign.h"
#include "TestSupport.h"
#include "UFormEdit.h"
#include "ULang.h"
#include "ULangWidgets.h"
#include "UMain.h"

#include <QAction>
#include <QComboBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The tools' titles, the title-bar item, a command and a property page of a fresh form editor,
// in the current language.
QStringList FreshTexts()
{
    QStringList texts;
    for (const char* key : { "AdditionalsTools.Create", "AdditionalsTools.Organize", "AdditionalsTools.Theme",
             "actAddNumeric.Caption", "tsInformation.Caption" })
        texts << Language.SectionText("frmFormEdit", key);
    return texts;
}

// The same texts as the main window and the editor show them.
QStringList ShownTexts(TfrmMain& main, TfrmFormEdit& editor)
{
    return { main.pcMenubar->tabText(main.pcMenubar->indexOf(main.tsAdditionalTools1)),
        main.pcMenubar->tabText(main.pcMenubar->indexOf(main.tsAdditionalTools2)), main.btnTitleEditor->text(),
        editor.actAddNumeric->text(), editor.pcProperties->tabText(editor.pcProperties->indexOf(editor.tsInformation)) };
}

} // namespace

// The open editor names its tools, its commands and its pages in the new language as a fresh
// one would, the ribbon keeps the page it showed, and the object list its groups as they were.
TEST(FormEditorLanguage, ASwitchRenamesTheOpenEditorsToolsAndKeepsTheObjectList)
{
    InstallWidgetTranslation(Language);
    Language.SetFileName(StagePath(QString::fromUtf8("Langs/Français.lng")));
    const QStringList french = FreshTexts();
    TTestDir dir;
    const QString design = dir.Path("Shop.rivo");
    int clients = 0;
    WriteNewDesign(design, [&](zdb::TConnection& c) {
        clients = AddTestForm(c, "Clients", "Sales", 1);
        AddTestForm(c, "Products", "Stock", 2);
    });
    TMainOnDesign window(design);
    TfrmMain& main = window.Main();
    RegisterFormEditor(main);
    ASSERT_TRUE(window.Start());
    main.LangsFolder = StagePath("Langs");
    main.FillLanguageBox();

    main.LoadObjects(otForm, clients);
    main.actEdit->trigger();
    auto* editor = qobject_cast<TfrmFormEdit*>(main.EditorTabs->ActiveEditor());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(ShownTexts(main, *editor), french);

    // The first group collapsed by a click on its header, the second left open.
    TGroupedListView& list = *main.lvObjects;
    ASSERT_EQ(list.Model().GroupCount(), 2);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.CurrentLayout().Headers.value(0).center());
    ASSERT_FALSE(list.Model().Group(0).Expanded);

    main.pcMenubar->setCurrentWidget(main.tsFile); // where the language box is
    const int english = main.cbxLang->findText("English");
    ASSERT_GE(english, 0);
    main.cbxLang->setCurrentIndex(english);
    emit main.cbxLang->activated(english);

    const QStringList fresh = FreshTexts();
    EXPECT_NE(fresh.first(), french.first());
    EXPECT_EQ(ShownTexts(main, *editor), fresh);
    EXPECT_EQ(editor->pnToolsCreate->parentWidget(), main.tsAdditionalTools1);
    EXPECT_EQ(main.pcMenubar->currentWidget(), main.tsFile);
    EXPECT_FALSE(editor->Modified());
    EXPECT_FALSE(list.Model().Group(0).Expanded);
    EXPECT_TRUE(list.Model().Group(1).Expanded);
}
