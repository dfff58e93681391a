/*
 * Tests folder lookups: relative paths resolved under a base without regard to case, special
 * folder numbers turned into paths, the process's private temporary folder, and the login name.
 */
#include "ProgramFolders.h"
#include "SpecialFolders.h"
#include "TempFolder.h"
#include "TestSupport.h"
#include "UserName.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

TEST(ProgramFolders, FindsPartsWithoutRegardToCase)
{
    TTestDir dir;
    dir.WriteFile("langs/Français.lng", "x");
    dir.WriteFile("Templates/Empty.rivo", "x");
    const QString base = dir.Path();
    // Each pair holds the relative path as asked, with either separator, a doubled separator or a
    // trailing one, and the path expected on disk relative to the base.
    const std::pair<QString, QString> cases[] = {
        { QString::fromUtf8("Langs\\FRANÇAIS.lng"), QString::fromUtf8("langs/Français.lng") },
        { "LANGS/", "langs" },
        { "templates\\\\empty.RIVO", "Templates/Empty.rivo" },
        { "Targets\\Windows", "Targets/Windows" },   // missing parts stay as written
        { "langs/None/Sub", "langs/None/Sub" },
    };
    for (const auto& [relative, found] : cases)
        EXPECT_EQ(FindCaseBlind(base, relative), QDir(base).filePath(found)) << relative.toStdString();
    EXPECT_EQ(ProgramDataPath("Langs"), QDir(ProgramFolder()).filePath("Langs"));
}

TEST(SpecialFolders, KnownNumbersHaveAPath)
{
    for (int folder : { CSIDL_DESKTOP, CSIDL_PERSONAL, CSIDL_APPDATA, CSIDL_COMMON_APPDATA, CSIDL_COMMON_DOCUMENTS }) {
        const QString path = GetSpecialFolderPath(folder);
        EXPECT_FALSE(path.isEmpty()) << folder;
        // A returned path has no trailing slash unless it is "/" alone.
        EXPECT_FALSE(path.size() > 1 && path.endsWith('/')) << folder;
    }
    // A number that names no known folder gives an empty path.
    EXPECT_TRUE(GetSpecialFolderPath(9999).isEmpty());
}

TEST(TempFolder, PrivateToTheProcess)
{
    const QString temp = GetTempDirectory();
    EXPECT_TRUE(temp.endsWith('/'));
    // Each call gives the same folder.
    EXPECT_EQ(GetTempDirectory(), temp);
    const QFileInfo info(temp);
    ASSERT_TRUE(info.isDir());
    // Neither the group nor others may read or write the folder.
    EXPECT_EQ(info.permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup),
        QFile::Permissions());
}

TEST(UserName, IsTheLoginName)
{
    EXPECT_FALSE(GetWindowsUserName().isEmpty());
}
