/*
 * Tests loading and saving the designer settings through one registry key. The fixture deletes
 * that key before and after each test, so no value from one test reaches the next. The first test
 * shows that missing, wrongly typed and out-of-range values give the defaults. The second shows
 * that saved values read back, except the update server, and that the language choice goes to a
 * key named by its caller.
 */
#include "DesignerSettings.h"
#include "Registry.h"

#include <gtest/gtest.h>

namespace {

class DesignerSettings : public ::testing::Test {
protected:
    void SetUp() override { TRegistry().DeleteKey("Software\\Zidoruvi"); }
    void TearDown() override { TRegistry().DeleteKey("Software\\Zidoruvi"); }
};

} // namespace

TEST_F(DesignerSettings, MissingOrWrongTypedValuesGiveTheDefaults)
{
    const TDesignerSettings defaults = TDesignerSettings::Load();
    EXPECT_EQ(defaults.Version, "");
    EXPECT_EQ(defaults.WindowState, 0);
    EXPECT_EQ(defaults.SkinName, "Office2010 BlueX");
    EXPECT_TRUE(defaults.ShowStatusBar);
    EXPECT_TRUE(defaults.ShowTools);
    EXPECT_FALSE(defaults.ShowAdvancedMode);
    EXPECT_FALSE(defaults.AutoRun);
    EXPECT_TRUE(defaults.RecentFiles.isEmpty());
    EXPECT_EQ(defaults.UpdateServer, "");
    EXPECT_EQ(ReadLastUpdateCheck(), -1);

    // Each write below stores a value of the wrong kind. The first two put binary data where text
    // belongs; the others put text where a number, a flag or a list is read. Every one must give
    // the default again.
    TRegistryIniFile ini("Software\\Zidoruvi");
    ini.WriteBinaryStream("", "Version", "V2.3.0.a"); // binary where a text belongs
    ini.WriteString("frmMain", "WindowState", "maximised");
    ini.WriteString("Settings", "ShowStatusBar", "no");
    ini.WriteString("Settings", "RecentFiles", "/a.rivo");
    ini.WriteBinaryStream("Settings", "SkinName", "Dark");
    ini.WriteString("", "LastUpdateCheck", "yesterday");
    const TDesignerSettings wrong = TDesignerSettings::Load();
    EXPECT_EQ(wrong.Version, "");
    EXPECT_EQ(wrong.WindowState, 0);
    EXPECT_TRUE(wrong.ShowStatusBar);
    EXPECT_TRUE(wrong.RecentFiles.isEmpty());
    EXPECT_EQ(wrong.SkinName, "Office2010 BlueX");
    EXPECT_EQ(ReadLastUpdateCheck(), -1);
    // 7 lies outside the window states that Load accepts, so it reads back as 0 like a missing
    // value; 2 is accepted in the next test.
    ini.WriteInteger("frmMain", "WindowState", 7); // out of range
    ini.WriteInteger("", "LastUpdateCheck", 40);
    EXPECT_EQ(TDesignerSettings::Load().WindowState, 0);
    EXPECT_EQ(ReadLastUpdateCheck(), -1);
}

TEST_F(DesignerSettings, SavedValuesReadBackAndTheAddressesAreNotWritten)
{
    TDesignerSettings s;
    s.Version = "V2.3.0.a";
    s.WindowState = 2;
    s.SkinName = "Dark";
    s.ShowStatusBar = false;
    s.AutoRun = true;
    // Recent files are kept as one text with CRLF line ends, and they read back unchanged.
    s.RecentFiles = "/a.rivo\r\n";
    s.Lang = "English";
    s.UpdateServer = "updates.test";
    s.Save();
    const TDesignerSettings back = TDesignerSettings::Load();
    EXPECT_EQ(back.WindowState, 2);
    EXPECT_EQ(back.SkinName, "Dark");
    EXPECT_FALSE(back.ShowStatusBar);
    EXPECT_TRUE(back.AutoRun);
    EXPECT_EQ(back.RecentFiles, "/a.rivo\r\n");
    EXPECT_EQ(back.Lang, "English");
    // The server is assigned and saved above, yet Load still gives the empty default.
    EXPECT_EQ(back.UpdateServer, ""); // a setting of the installation, never written by the designer

    // WriteLanguageChoice writes Lang under Settings in the key named by its first argument. The
    // fixture does not clean that key, hence the DeleteKey at the end.
    WriteLanguageChoice("Designer2", "English");
    EXPECT_EQ(TRegistryIniFile("Software\\Designer2").ReadString("Settings", "Lang", ""), "English");
    TRegistry().DeleteKey("Software\\Designer2");
}
