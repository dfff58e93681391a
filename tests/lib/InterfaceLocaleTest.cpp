#include "InterfaceLocale.h"
#include "TestSupport.h"
#include "ULang.h"

#include <QCoreApplication>
#include <QDateTime>
#include <gtest/gtest.h>

// Each language file names its locale: dates, numbers and Qt's own dialogs follow it, and a
// file that names none leaves the system's.
TEST(InterfaceLocale, DatesAndQtsOwnDialogsFollowTheLanguageFile)
{
    ASSERT_NE(QLocale::system().language(), QLocale::French); // the tests run on an English or C system
    const QDateTime t(QDate(2024, 3, 5), QTime(14, 30));
    TLanguage language;
    language.SetFileName(StagePath(QString::fromUtf8("Langs/Français.lng")));
    ApplyInterfaceLocale(language);
    EXPECT_EQ(QLocale().name(), "fr_FR");
    EXPECT_EQ(QLocale().toString(t, QLocale::ShortFormat), "05/03/2024 14:30");
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "&Open"), "&Ouvrir");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Annuler");

    language.SetFileName(StagePath("Langs/English.lng")); // another language replaces the translations
    ApplyInterfaceLocale(language);
    EXPECT_EQ(QLocale().language(), QLocale::English);
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "&Open"), "&Open");

    TTestDir dir;
    dir.WriteFile("none.lng", "[frmMain]\nCaption=Main\n");
    language.SetFileName(dir.Path("none.lng"));
    EXPECT_EQ(InterfaceLocale(language), QLocale::system());
    QLocale::setDefault(QLocale::c());
}
