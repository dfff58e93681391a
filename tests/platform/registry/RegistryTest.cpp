/*
 * Tests TRegistry and TRegistryIniFile, which store keys and typed values under two roots in a
 * folder given by ZIDO_REGISTRY_DIR. Key and value names match regardless of case. Reads of
 * missing or wrongly typed values give the caller's default. The ini view maps each section to a
 * subkey. TearDown deletes "Software" under both roots, so no test sees another's keys.
 */
#include "Registry.h"

#include <QDir>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

class Registry : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (TRootKey root : { TRootKey::CurrentUser, TRootKey::LocalMachine })
            TRegistry(root).DeleteKey("Software");
    }
};

} // namespace

TEST_F(Registry, TestsUseARedirectedFolder)
{
    // The folder follows the environment variable and lies outside the user's configuration
    // location.
    EXPECT_EQ(RegistryFolder(), qEnvironmentVariable("ZIDO_REGISTRY_DIR"));
    EXPECT_FALSE(RegistryFolder().startsWith(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)));
}

TEST_F(Registry, ValuesRoundTripWithTheirTypes)
{
    {
        // The writer lives in its own scope and is gone before a second TRegistry reads the values
        // back.
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("Software\\Zidoruvi\\Settings", true));
        reg.WriteString("SkinName", QString::fromUtf8("Office2010 BlueX é"));
        reg.WriteInteger("LastUpdateCheck", 17);
        reg.WriteBool("ShowTools", false);
        reg.WriteBinaryData("RecentFiles", QByteArray("/a.rivo\r\n/b.rivo\r\n"));
        // An empty value name stands for the key's default value.
        reg.WriteString("", "default value");
        reg.WriteString("NSIS:Language", "1036");
    }
    TRegistry reg;
    // The key path is given in other cases than it was written in, and the open still works.
    ASSERT_TRUE(reg.OpenKeyReadOnly("software\\ZIDORUVI\\settings"));
    EXPECT_EQ(reg.ReadString("skinname"), QString::fromUtf8("Office2010 BlueX é"));
    EXPECT_EQ(reg.ReadInteger("LASTUPDATECHECK", -1), 17);
    EXPECT_FALSE(reg.ReadBool("ShowTools", true));
    EXPECT_EQ(reg.ReadBinaryData("RecentFiles"), QByteArray("/a.rivo\r\n/b.rivo\r\n"));
    EXPECT_EQ(reg.ReadString(""), "default value");
    EXPECT_EQ(reg.ReadString("NSIS:Language"), "1036");
    // Missing and wrong-typed values give the default.
    EXPECT_EQ(reg.ReadInteger("SkinName", -1), -1);
    // RecentFiles holds binary data, so reading it as a string gives the default.
    EXPECT_EQ(reg.ReadString("RecentFiles", "def"), "def");
    EXPECT_TRUE(reg.ReadBinaryData("SkinName").isEmpty());
    EXPECT_EQ(reg.ReadInteger("Absent", 4), 4);
    EXPECT_TRUE(reg.ReadBool("Absent", true));
    EXPECT_FALSE(reg.ValueExists("Absent"));
    EXPECT_TRUE(reg.ValueExists("showtools"));
    // A key opened read-only ignores writes.
    reg.WriteString("SkinName", "read-only key: not written");
    EXPECT_EQ(reg.ReadString("SkinName"), QString::fromUtf8("Office2010 BlueX é"));
}

TEST_F(Registry, KeysOpenDeleteAndStaySeparatePerRoot)
{
    TRegistry reg;
    // With false, OpenKey does not create a missing key.
    EXPECT_FALSE(reg.OpenKey("Software\\Classes\\DodovudFile", false));
    EXPECT_FALSE(reg.OpenKeyReadOnly("Software\\Classes\\DodovudFile"));
    EXPECT_FALSE(reg.KeyExists("Software\\Classes\\DodovudFile"));
    // With true, every missing key along the path is created.
    ASSERT_TRUE(reg.OpenKey("Software\\Classes\\DodovudFile\\Shell\\open\\command", true));
    reg.WriteString("", "/opt/Zidoruvi \"%1\"");
    reg.CloseKey();
    EXPECT_TRUE(reg.KeyExists("software\\classes\\dodovudfile"));
    EXPECT_TRUE(reg.KeyExists("Software\\Classes\\DodovudFile\\Shell"));

    // Deleting a key deletes its subkeys too.
    reg.DeleteKey("SOFTWARE\\Classes\\DodovudFile");
    EXPECT_FALSE(reg.KeyExists("Software\\Classes\\DodovudFile\\Shell\\open\\command"));

    TRegistryIniFile user("Software\\Zidoruvi");
    user.WriteString("Settings", "Lang", "English");
    // TRegistryIniFile uses CurrentUser unless told otherwise, and LocalMachine keeps its own
    // keys.
    EXPECT_EQ(TRegistryIniFile("Software\\Zidoruvi", TRootKey::LocalMachine).ReadString("Settings", "Lang", "none"),
        "none");
}

TEST_F(Registry, IniFileViewMapsSectionsToSubKeys)
{
    TRegistryIniFile ini("Software\\Zidoruvi");
    // An empty section writes to the base key itself.
    ini.WriteString("", "Version", "V2.3.0.a");
    ini.WriteInteger("frmMain", "WindowState", 2);
    ini.WriteBool("Settings", "AutoRun", true);
    ini.WriteBinaryStream("Settings", "RecentFiles", "x\r\n");

    TRegistry reg;
    ASSERT_TRUE(reg.OpenKeyReadOnly("Software\\Zidoruvi"));
    EXPECT_EQ(reg.ReadString("Version"), "V2.3.0.a");
    ASSERT_TRUE(reg.OpenKeyReadOnly("Software\\Zidoruvi\\frmMain"));
    EXPECT_EQ(reg.ReadInteger("WindowState"), 2);

    const TRegistryIniFile again("software\\zidoruvi");
    EXPECT_TRUE(again.ReadBool("SETTINGS", "autorun", false));
    EXPECT_EQ(again.ReadBinaryStream("Settings", "RecentFiles"), "x\r\n");
    EXPECT_EQ(again.ReadString("Missing", "Value", "def"), "def");
    // Version holds a string, so ReadInteger gives the default.
    EXPECT_EQ(again.ReadInteger("", "Version", 9), 9);
    // Deleting one value of a section lets ReadBool fall back to its default.
    ini.DeleteKey("Settings", "AutoRun");
    EXPECT_TRUE(again.ReadBool("Settings", "AutoRun", true));
}
