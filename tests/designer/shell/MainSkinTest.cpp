/*
 * Tests that the main window skins the program when its settings load, and that the skin chooser
 * changes the skin and has it saved. The fixture clears the designer's settings and loads English.
 * TearDown also removes the application style sheet so that later tests start unskinned.
 */
#include "ErrorDisplay.h"
#include "FileCommands.h"
#include "Registry.h"
#include "SkinManager.h"
#include "TestSupport.h"
#include "ULang.h"
#include "ULangWidgets.h"
#include "UMain.h"
#include "USelectSkin.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class MainSkin : public ::testing::Test {
protected:
    void SetUp() override
    {
        TRegistry().DeleteKey("Software\\Zidoruvi");
        InstallWidgetTranslation(Language);
        Language.SetFileName(StagePath("Langs/English.lng"));
    }
    void TearDown() override
    {
        TRegistry().DeleteKey("Software\\Zidoruvi");
        qApp->setStyleSheet(QString());
    }

    QWidget fSplash;
    TErrorDisplay fErrors;
};

} // namespace

TEST_F(MainSkin, TheStoredSkinOrTheDefaultSkinsTheProgramAndTheChooserChangesIt)
{
    // The test expects Azure after LoadSettings, not this stored name.
    TRegistryIniFile("Software\\Zidoruvi").WriteString("Settings", "SkinName", "Office2010 BlueX");
    TfrmMain main(&fSplash, QString(), fErrors);
    main.TimerInit->setInterval(0);
    main.FileCommands->ChooseTemplate = [] { return QString(); };
    main.Hooks.ShowHistory = [] {}; // a first start: no about box here
    main.SkinManager->SetSkinDirectory(StagePath("Skins"));
    main.LoadSettings();
    EXPECT_EQ(main.SkinManager->SkinName(), "Azure");
    EXPECT_EQ(qApp->styleSheet(), main.SkinManager->StyleSheet("Azure"));

    fSplash.show();
    main.show();
    ASSERT_TRUE(WaitUntil([&] { return !fSplash.isVisible(); }));
    main.UpdateActions();
    ASSERT_TRUE(main.actChangeSkin->isEnabled());
    // The chooser is modal and trigger() blocks in its event loop, so the answer is queued first
    // and runs inside that loop.
    QTimer::singleShot(0, [] {
        auto dialog = qobject_cast<TfrmSelectSkin*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->lbxSkins->setCurrentItem(dialog->lbxSkins->findItems("Graphite", Qt::MatchExactly).value(0));
        dialog->btnOk->click();
    });
    main.actChangeSkin->trigger();
    EXPECT_EQ(qApp->styleSheet(), main.SkinManager->StyleSheet("Graphite"));
    // SaveSettings writes the chosen skin name back under Settings/SkinName.
    main.SaveSettings();
    EXPECT_EQ(
        TRegistryIniFile("Software\\Zidoruvi").ReadString("Settings", "SkinName", QString()), "Graphite");
}
