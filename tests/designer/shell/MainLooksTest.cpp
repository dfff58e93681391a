// The main window's navigation panel and the side lines of its menus.
#include "DesignFiles.h"
#include "MainOnDesign.h"
#include "RotatedText.h"
#include "SideLineMenu.h"
#include "SkinManager.h"
#include "TestSupport.h"
#include "ULang.h"
#include "ULangWidgets.h"
#include "UMain.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <optional>

namespace {

class MainLooks : public ::testing::Test {
protected:
    MainLooks()
    {
        InstallWidgetTranslation(Language);
        Language.SetFileName(StagePath("Langs/English.lng"));
        WriteNewDesign(dir.Path("d.rivo"));
        {
            TDesignConnection c; // an object, so that no creation dialog opens
            OpenForTest(c, dir.Path("d.rivo"));
            AddTestForm(c, "Clients", "Sales", 1);
        }
        window.emplace(dir.Path("d.rivo"));
    }

    TTestDir dir;
    std::optional<TMainOnDesign> window;
};

} // namespace

TEST_F(MainLooks, TheNavigationPanelCollapsesToAStripThatShowsItsTitle)
{
    TfrmMain& main = window->Main();
    ASSERT_TRUE(window->Start());
    ASSERT_TRUE(main.pnNavigation->isVisible());
    EXPECT_FALSE(main.pnNavigationCollapsed->isVisible());
    const int tabs = main.pcMain->width();
    QTest::mouseClick(main.btnNavigationPanelCollapse, Qt::LeftButton);
    EXPECT_FALSE(main.pnNavigation->isVisible());
    EXPECT_TRUE(main.pnNavigationCollapsed->isVisible());
    auto* strip = qobject_cast<TRotatedTextButton*>(main.btnNavigationPaneExpand);
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->ShownText(), "Objects");
    EXPECT_GT(strip->height(), strip->width()); // the title goes upward
    QApplication::processEvents();
    EXPECT_GT(main.pcMain->width(), tabs); // the editor tabs take the room
    QTest::mouseClick(main.btnNavigationPaneExpand, Qt::LeftButton);
    EXPECT_TRUE(main.pnNavigation->isVisible());
    EXPECT_FALSE(main.pnNavigationCollapsed->isVisible());
}

// The File menu shows its caption in a strip beside the file commands, the Skin menu beside the
// skins, which it lists with the one in use checked; other menus have no strip.
TEST_F(MainLooks, TheMenusOfTheTitleBarHaveTheirSideLines)
{
    TfrmMain& main = window->Main();
    ASSERT_TRUE(window->Start());
    main.SkinManager->SetSkinDirectory(StagePath("Skins")); // the skins staged beside the program
    main.SkinManager->SetSkinName("Sand");
    emit main.mnuMain->aboutToShow();
    ASSERT_FALSE(main.mnuSkin->actions().isEmpty());
    EXPECT_EQ(main.mnuSkin->actions().first()->objectName(), "SkinSelectItem0");
    QStringList checked;
    for (QAction* item : main.mnuSkin->actions())
        if (item->isChecked())
            checked << item->text();
    EXPECT_EQ(checked, QStringList { "Sand" });

    const struct {
        QMenu* Menu;
        const char* SideLine;
    } cases[] = { { main.mnuFile, "File" }, { main.mnuSkin, "Skin" }, { main.mnuMain, "" },
        { main.ppRecentFiles, "" } };
    for (const auto& c : cases) {
        EXPECT_EQ(main.MenuSideLine(c.Menu), c.SideLine) << c.Menu->objectName().toStdString();
        if (auto* lined = qobject_cast<TSideLineMenu*>(c.Menu)) {
            lined->popup(main.mapToGlobal(QPoint(10, 10)));
            QApplication::processEvents();
            EXPECT_EQ(lined->SideLine(), c.SideLine);
            EXPECT_GE(lined->actionGeometry(lined->actions().first()).x(), lined->SideLineWidth());
            EXPECT_GT(lined->SideLineWidth(), 0);
            lined->close();
        }
    }

    // A skin chosen in the menu is put on at once.
    QAction* other = main.mnuSkin->actions().first();
    other->trigger();
    EXPECT_EQ(main.SkinManager->SkinName(), other->text());
}
