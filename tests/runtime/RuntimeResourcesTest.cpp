/*
 * Tests the runtime's resources and settings. It covers the LANG resource loaded into the shared
 * Language and the default locale, the SKIN resource written to a file, and the pick of a splash
 * picture among the resource's entries. It also covers TRuntimeSettings written to and read back
 * from the program's registry key.
 */
#include "RuntimeResources.h"
#include "Registry.h"
#include "RuntimeSettings.h"
#include "TempFolder.h"
#include "TestSupport.h"
#include "ULang.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <tuple>

// The language and the locale it names (dates and numbers) come from the LANG resource.
TEST(RuntimeResources, LanguageFromItsResourceThroughAFileThatGoes)
{
    // The temp folder's files are listed first, so the end of the test can show that no file is
    // left behind after loading.
    const QStringList before = QDir(GetTempDirectory()).entryList(QDir::Files);
    LoadLanguageResource({ { "LANG", "[Language]\nLocale=fr_FR\n[frmMain]\nmsgReady=Ready\n" } });
    EXPECT_EQ(Language.SectionText("frmMain", "msgReady"), "Ready");
    EXPECT_EQ(QLocale().name(), "fr_FR");
    // An empty resource set clears the language texts and brings the default locale back to the
    // system's.
    LoadLanguageResource({});
    EXPECT_EQ(Language.SectionText("frmMain", "msgReady"), QString());
    EXPECT_EQ(QLocale(), QLocale::system());
    EXPECT_EQ(QDir(GetTempDirectory()).entryList(QDir::Files), before);
    // Sets the default locale to C so that later tests do not run with the French one.
    QLocale::setDefault(QLocale::c());
}

TEST(RuntimeResources, SkinAndSplashPicture)
{
    TTestDir dir;
    // Without a SKIN entry, nothing is written and false is returned.
    EXPECT_FALSE(WriteSkinResource({}, dir.Path("default.asz")));
    ASSERT_TRUE(WriteSkinResource({ { "SKIN", "QWidget {}" } }, dir.Path("default.asz")));
    QFile skin(dir.Path("default.asz"));
    ASSERT_TRUE(skin.open(QIODevice::ReadOnly));
    EXPECT_EQ(skin.readAll(), "QWidget {}");

    // In these cases BMP is never shown, JPG wins over PNG and JPEG over JPG. Png is true only
    // when the PNG entry is the one taken.
    struct TCase {
        zres::TResources Resources;
        QByteArray Bytes;
        bool Png;
    } cases[] = {
        { {}, {}, false },
        { { { "SPLASH_BMP", "b" } }, {}, false }, // not a kind the splash shows
        { { { "SPLASH_PNG", "p" }, { "SPLASH_JPG", "j" } }, "j", false },
        { { { "SPLASH_JPG", "j" }, { "SPLASH_JPEG", "e" } }, "e", false },
        { { { "SPLASH_PNG", "p" } }, "p", true },
    };
    for (const TCase& c : cases) {
        const TSplashPicture picture = FindSplashResource(c.Resources);
        EXPECT_EQ(picture.Bytes, c.Bytes);
        EXPECT_EQ(picture.Png, c.Png) << c.Bytes.constData();
    }
}

// What the program keeps between runs, under its own name, read back as written.
TEST(RuntimeSettings, AreReadAsTheyWereWrittenUnderTheProgramsKey)
{
    TRuntimeSettings written;
    written.WindowState = 2;
    written.ShowStatusBar = false;
    written.ShowHomePage = false;
    written.SkinName = "Blue";
    written.Write("settings test");
    TRuntimeSettings read;
    read.Read("settings test");
    EXPECT_EQ(std::tuple(read.WindowState, read.ShowStatusBar, read.ShowHomePage, read.SkinName),
        std::tuple(2, false, false, QString("Blue")));
    // The value lands in the Settings section under "Software\" plus the program name given to
    // Write.
    EXPECT_EQ(TRegistryIniFile("Software\\settings test").ReadString("Settings", "SkinName", ""), "Blue");
    // the same settings again: the file is not written (each write waits for the disk)
    const auto fileId = [] {
        struct stat info { };
        ::stat(QDir(RegistryFolder()).filePath("HKEY_CURRENT_USER.ini").toLocal8Bit().constData(), &info);
        return info.st_ino;
    };
    const auto before = fileId();
    read.Write("settings test");
    EXPECT_EQ(fileId(), before);
    TRuntimeSettings none;
    // A name with nothing stored leaves a fresh object's window state and an empty skin name.
    none.Read("no such program");
    EXPECT_EQ(
        std::tuple(none.WindowState, none.SkinName), std::tuple(TRuntimeSettings().WindowState, QString()));
}
