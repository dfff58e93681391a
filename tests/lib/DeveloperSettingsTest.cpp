/*
 * Checks reading the developer settings from the Settings section under Software\Zidoruvi. The
 * conveniences hold only when DevUserName equals the login name exactly, and the script copy goes
 * to DevFolder when one is set. The fixture deletes the key before and after each test, so no
 * value carries over.
 */
#include "Registry.h"
#include "TempFolder.h"
#include "TestSupport.h"
#include "UDeveloperSettings.h"
#include "UserName.h"

#include <gtest/gtest.h>

namespace {

class DeveloperSettings : public ::testing::Test {
protected:
    void SetUp() override { TRegistry().DeleteKey("Software\\Zidoruvi"); }
    void TearDown() override { TRegistry().DeleteKey("Software\\Zidoruvi"); }

    static void Write(const QString& name, const QString& value)
    {
        TRegistryIniFile("Software\\Zidoruvi").WriteString("Settings", name, value);
    }
};

// Swaps the case of each letter. A name with no letter comes back unchanged, which the first test
// refuses.
QString OtherCase(QString name)
{
    for (QChar& c : name)
        c = c.isUpper() ? c.toLower() : c.toUpper();
    return name;
}

} // namespace

// The conveniences hold only for a set name equal to the login name, case included.
TEST_F(DeveloperSettings, OnlyTheLoginNameItselfPutsThemInForce)
{
    const QString login = GetWindowsUserName();
    ASSERT_NE(OtherCase(login), login) << "the login name needs a letter";
    const struct {
        const char* Case;
        QString Stored; // null: no value
        bool InForce;
    } cases[] = {
        { "not set", QString(), false },
        { "empty", "", false },
        { "the login name", login, true },
        { "another name", login + "x", false },
        { "the login name in another case", OtherCase(login), false },
    };
    for (const auto& c : cases) {
        // Cleared on each case, so "not set" sees no value left by the case before it.
        TRegistry().DeleteKey("Software\\Zidoruvi");
        if (!c.Stored.isNull())
            Write("DevUserName", c.Stored);
        const TDeveloperSettings settings = ReadDeveloperSettings();
        EXPECT_EQ(settings.UserName, login) << c.Case;
        EXPECT_EQ(settings.InForce(), c.InForce) << c.Case;
        // Out of force, no script copy is named at all.
        EXPECT_EQ(settings.ScriptCopyFile().isEmpty(), !c.InForce) << c.Case;
    }
}

TEST_F(DeveloperSettings, TheScriptCopyGoesToTheDeveloperFolderElseToTheTemporaryFolder)
{
    TTestDir dir;
    Write("DevUserName", GetWindowsUserName());
    // With no DevFolder set, the copy goes to the temporary folder.
    EXPECT_EQ(ReadDeveloperSettings().ScriptCopyFile(), GetTempDirectory() + "script.js");
    Write("DevFolder", dir.Path());
    const TDeveloperSettings settings = ReadDeveloperSettings();
    EXPECT_EQ(settings.Folder, dir.Path());
    EXPECT_EQ(settings.ScriptCopyFile(), dir.Path("script.js"));
}
