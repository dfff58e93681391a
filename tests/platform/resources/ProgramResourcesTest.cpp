/*
 * Tests program resources: a named table of byte arrays appended after a program's bytes and
 * closed by a trailer. WriteResources copies a source's program bytes, with any table the source
 * had replaced by the given one, to a target that keeps the source's permissions. ReadResources
 * gives an empty table for files without one and throws on missing or damaged files. Each test
 * works in its own TTestDir.
 */
#include "ProgramResources.h"
#include "Errors.h"
#include "TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace zres;

namespace {

QByteArray ReadAll(const QString& fileName)
{
    QFile file(fileName);
    // Gives an empty array when the file cannot be opened.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A small "program": bytes that must survive every copy, with its run bit.
QString MakeProgram(const TTestDir& dir, const QByteArray& bytes)
{
    // The owner, group and other run bits are set so the copy's permissions can be compared.
    dir.WriteFile("prog", bytes);
    QFile::setPermissions(dir.Path("prog"),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
            | QFile::ReadOther | QFile::ExeOther);
    return dir.Path("prog");
}

// The explicit length keeps the embedded NUL, which a plain C string would cut. The bytes are
// repeated to give a program well past a few bytes.
const QByteArray kProgram = QByteArray("\x7f"
                                       "ELF program bytes\0with nul",
    26)
                                .repeated(1000);

} // namespace

TEST(ProgramResources, WrittenTableReadsBackAndKeepsTheProgram)
{
    TTestDir dir;
    const QString program = MakeProgram(dir, kProgram);
    // An empty value is included to show that it round-trips as an empty entry.
    const TResources resources { { "LANG", "[frmMain]\r\ncaption=X\r\n" },
        { "MAINICON", QByteArray(3000, '\xff') }, { "SPLASH_JPEG", QByteArray("\0\1\2", 3) },
        { "SKIN", QByteArray() } };
    WriteResources(program, dir.Path("app"), resources);

    EXPECT_EQ(ReadResources(dir.Path("app")), resources);
    EXPECT_TRUE(ReadAll(dir.Path("app")).startsWith(kProgram));
    EXPECT_EQ(QFile::permissions(dir.Path("app")), QFile::permissions(program));
    // The source is never changed: it still has no table and the same bytes.
    EXPECT_TRUE(ReadResources(program).isEmpty());
    EXPECT_EQ(ReadAll(program), kProgram);

    // A copy of the copy replaces the table: the program bytes stay, dropped names go.
    TResources changed = ReadResources(dir.Path("app"));
    changed.remove("MAINICON");
    changed["LANG"] = "other";
    // The source already has a table, so only its program bytes are copied, with the new table
    // after them.
    WriteResources(dir.Path("app"), dir.Path("app2"), changed);
    EXPECT_EQ(ReadResources(dir.Path("app2")), changed);
    const QByteArray copy = ReadAll(dir.Path("app2"));
    EXPECT_TRUE(copy.startsWith(kProgram));
    // The copy is smaller because MAINICON's 3000 bytes are gone.
    EXPECT_LT(copy.size(), ReadAll(dir.Path("app")).size());

    // In place, and back to no resource at all: the file is the program again.
    WriteResources(dir.Path("app2"), dir.Path("app2"), TResources());
    EXPECT_TRUE(ReadResources(dir.Path("app2")).isEmpty());
    // Only the leading program bytes are compared.
    EXPECT_EQ(ReadAll(dir.Path("app2")).left(kProgram.size()), kProgram);
}

TEST(ProgramResources, FilesWithoutTableAndUnreadableFiles)
{
    TTestDir dir;
    dir.WriteFile("empty", QByteArray());
    dir.WriteFile("short", "abc");
    EXPECT_TRUE(ReadResources(dir.Path("empty")).isEmpty());
    EXPECT_TRUE(ReadResources(dir.Path("short")).isEmpty());
    EXPECT_TRUE(OwnResources().isEmpty());
    // An empty or short file has no table, but a missing file throws.
    EXPECT_THROW(ReadResources(dir.Path("missing")), EZidoError);

    // A table cut short, or a trailer claiming more than the file holds, is an error.
    WriteResources(MakeProgram(dir, "program"), dir.Path("app"), { { "LANG", QByteArray(100, 'x') } });
    const QByteArray good = ReadAll(dir.Path("app"));
    // The trailer is taken to be the last 24 bytes of the file.
    const qint64 trailer = 24;
    // Removes 150 bytes of the table just before the trailer and keeps the trailer, so it points
    // past what remains.
    dir.WriteFile("cut", good.left(good.size() - trailer - 150) + good.right(trailer));
    QByteArray huge = good;
    // Setting the first two trailer bytes to 0xff gives a trailer that claims more than the file
    // holds.
    huge[huge.size() - trailer] = '\xff';
    huge[huge.size() - trailer + 1] = '\xff';
    dir.WriteFile("huge", huge);
    QByteArray count = good;
    // Writes 2 at offset 8 of the trailer, while the table holds only one entry.
    count[count.size() - trailer + 8] = 2;
    dir.WriteFile("count", count);
    for (const char* name : { "cut", "huge", "count" })
        EXPECT_THROW(ReadResources(dir.Path(name)), EZidoError) << name;
}

TEST(ProgramResources, FailedWriteLeavesTheTarget)
{
    TTestDir dir;
    dir.WriteFile("app", "old");
    // A missing source throws before the target is touched, so the target keeps "old".
    EXPECT_THROW(WriteResources(dir.Path("missing"), dir.Path("app"), { { "LANG", "x" } }), EZidoError);
    EXPECT_EQ(ReadAll(dir.Path("app")), "old");
    // A target in a folder that does not exist throws.
    EXPECT_THROW(WriteResources(MakeProgram(dir, "p"), dir.Path("no/such/folder/app"), {}), EZidoError);
}
