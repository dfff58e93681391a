#include "ErrorDisplay.h"
#include "FileCommands.h"
#include "Magnifier.h"
#include "Registry.h"
#include "TestSupport.h"
#include "UMain.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <gtest/gtest.h>

// The Show group's magnifier: the command shows the lens at its place or hides it, its check
// follows the lens, and the lens never takes the focus from the window.
TEST(MainMagnifier, TheCommandShowsAndHidesTheLensWhoseCheckFollowsIt)
{
    TRegistry().DeleteKey("Software\\Zidoruvi");
    QWidget splash;
    splash.show();
    TErrorDisplay errors;
    errors.Silent = [] { return true; };
    TfrmMain main(&splash, QString(), errors);
    main.TimerInit->setInterval(0);
    main.FileCommands->ChooseTemplate = [] { return QString(); };
    main.Hooks.ShowHistory = [] {};
    main.show();
    ASSERT_TRUE(WaitUntil([&] { return !splash.isVisible(); }));
    main.UpdateActions();
    ASSERT_TRUE(main.actShowMagnifier->isEnabled());
    main.activateWindow();
    main.cbxLang->setFocus();
    ASSERT_TRUE(WaitUntil([&] { return QApplication::focusWidget() == main.cbxLang; }));

    TMagnifier* lens = main.sMagnifier;
    main.actShowMagnifier->trigger();
    EXPECT_TRUE(lens->isVisible());
    EXPECT_TRUE(main.actShowMagnifier->isChecked());
    EXPECT_EQ(lens->pos(), lens->DefaultPosition());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(lens));
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &main);
    EXPECT_EQ(QApplication::focusWidget(), main.cbxLang);

    main.actShowMagnifier->trigger();
    EXPECT_FALSE(lens->isVisible());
    EXPECT_FALSE(main.actShowMagnifier->isChecked());

    // Shown again at its place, wherever it was dragged; closing it clears the check.
    lens->move(10, 10);
    main.actShowMagnifier->trigger();
    EXPECT_EQ(lens->pos(), lens->DefaultPosition());
    lens->close();
    EXPECT_FALSE(main.actShowMagnifier->isChecked());
    TRegistry().DeleteKey("Software\\Zidoruvi");
}
