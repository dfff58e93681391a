/*
 * Tests file type registration. The registry keys for the extension, class, icon and open command
 * must hold the program path, quoted where a command needs it. A subkey left from earlier must be
 * removed. A desktop entry and a MIME package must be written under the given share folder. A
 * separate test traces how a program path is escaped for the desktop entry's Exec line.
 */
#include "FileType.h"
#include "Registry.h"
#include "TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

QString DefaultOf(const QString& key)
{
    TRegistry reg;
    // "<missing>" tells a key that cannot be opened apart from a key whose default value is empty.
    return reg.OpenKeyReadOnly(key) ? reg.ReadString(QString()) : QString("<missing>");
}

QByteArray Read(const QString& path)
{
    QFile f(path);
    // An unreadable file gives an empty array, so the later contains checks fail rather than
    // throw.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(FileType, RegistryKeysWithTheProgramPathQuotedAndDesktopFiles)
{
    TTestDir dir;
    TRegistry stale;
    // An old print command is planted first, so the test can see that registration removes the
    // class's stale subkeys.
    ASSERT_TRUE(stale.OpenKey("Software\\Classes\\DodovudFile\\Shell\\print\\command", true));
    stale.WriteString("", "old");
    // The space in the path checks that every command quotes the program.
    const QString program = "/opt/my apps/Zidoruvi";
    RegisterFileType(program, dir.Path("share"));

    EXPECT_EQ(DefaultOf("Software\\Classes\\.rivo"), "DodovudFile");
    EXPECT_EQ(DefaultOf("Software\\Classes\\DodovudFile"), "File for Dodovud V2.3.0.a");
    EXPECT_EQ(DefaultOf("Software\\Classes\\DodovudFile\\DefaultIcon"), "/opt/my apps/Zidoruvi,0");
    EXPECT_EQ(DefaultOf("Software\\Classes\\DodovudFile\\Shell\\open\\command"), "\"/opt/my apps/Zidoruvi\" \"%1\"");
    EXPECT_FALSE(TRegistry().KeyExists("Software\\Classes\\DodovudFile\\Shell\\print")); // deleted first
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKeyReadOnly("Software\\Classes\\DodovudFile"));
    EXPECT_EQ(reg.ReadBinaryData("EditFlags"), QByteArray(4, '\0'));

    const QByteArray entry = Read(dir.Path("share/applications/zidoruvi.desktop"));
    EXPECT_TRUE(entry.contains("\nExec=\"/opt/my apps/Zidoruvi\" %f\n")) << entry.toStdString();
    EXPECT_TRUE(entry.contains("\nMimeType=application/x-zidoruvi-design;\n"));
    const QByteArray mime = Read(dir.Path("share/mime/packages/zidoruvi-design.xml"));
    EXPECT_TRUE(mime.contains("<mime-type type=\"application/x-zidoruvi-design\">"));
    EXPECT_TRUE(mime.contains("<glob pattern=\"*.rivo\"/>"));
    TRegistry().DeleteKey("Software\\Classes");
}

TEST(FileType, ExecLineEscapesWhatTheDesktopReads)
{
    EXPECT_EQ(DesktopExecLine("/opt/Zidoruvi"), "\"/opt/Zidoruvi\" %f");
    // Inside the quotes, each of $, ` and " gets two backslashes before it and a backslash becomes
    // four. % is doubled, so %1 turns into %%1, while %f outside the quotes stays a field code.
    EXPECT_EQ(DesktopExecLine("/o p/$x`y\"z\\w%1/Z"), "\"/o p/\\\\$x\\\\`y\\\\\"z\\\\\\\\w%%1/Z\" %f");
}
