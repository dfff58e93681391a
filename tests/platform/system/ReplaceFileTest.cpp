/*
 * Tests ReplaceFile and ReplacedFile. ReplaceFile moves a new file over a target. ReplacedFile
 * gives the file a target path stands for: the path itself when it is plain, missing or a link to
 * a folder, otherwise the end of a chain of links. On success the source is gone and the error
 * string is left alone. On failure both files stay and a reason is given.
 */
#include "ReplaceFile.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

QByteArray Read(const QString& fileName)
{
    QFile file(fileName);
    // A marker in place of content makes a missing file fail the comparison visibly.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

TEST(ReplaceFile, PutsTheNewFileInPlaceOfTheOld)
{
    TTestDir dir;
    dir.WriteFile("target", "old");
    dir.WriteFile(".target.part~", "new");
    QString error = "untouched";
    ASSERT_TRUE(ReplaceFile(dir.Path(".target.part~"), dir.Path("target"), &error));
    EXPECT_EQ(Read(dir.Path("target")), "new");
    EXPECT_FALSE(QFileInfo::exists(dir.Path(".target.part~")));
    // The error string is written only on failure.
    EXPECT_EQ(error, "untouched");

    dir.WriteFile("fresh.part~", "first");
    // Works with no error pointer and no existing target.
    EXPECT_TRUE(ReplaceFile(dir.Path("fresh.part~"), dir.Path("fresh"))); // no target yet
    EXPECT_EQ(Read(dir.Path("fresh")), "first");
}

TEST(ReplaceFile, AFailureGivesTheReasonAndLeavesBothFiles)
{
    TTestDir dir;
    dir.WriteFile("target", "old");
    dir.WriteFile("sub/file", "x");
    dir.WriteFile("new", "new");
    const struct {
        QString From, To;
    } cases[] = {
        { dir.Path("missing"), dir.Path("target") },
        { dir.Path("new"), dir.Path("nowhere/target") },
        { dir.Path("new"), dir.Path("sub") }, // a folder is not replaced by a file
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(ReplaceFile(c.From, c.To, &error)) << c.To.toStdString();
        EXPECT_FALSE(error.isEmpty()) << c.To.toStdString();
    }
    // After all three failures the target, the source and the folder's file keep their content.
    EXPECT_EQ(Read(dir.Path("target")), "old");
    EXPECT_EQ(Read(dir.Path("new")), "new");
    EXPECT_EQ(Read(dir.Path("sub/file")), "x");
}

// A target that is a symbolic link stays one: the file it names takes the new content.
TEST(ReplaceFile, WritesTheFileALinkNames)
{
    const struct {
        const char* Name;
        QStringList Links; // each names the next; the last names `Named`
        QString Named;
        bool NamedExists;
    } cases[] = {
        { "beside", { "target" }, "real", true },
        { "other folder", { "target" }, "elsewhere/real", true },
        { "relative chain", { "target", "middle" }, "real", true },
        { "link to nothing yet", { "target" }, "elsewhere/new", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TTestDir dir;
        dir.WriteFile("elsewhere/keep", "x");
        if (c.NamedExists)
            dir.WriteFile(c.Named, "old");
        // Links are made from last to first, each naming the next by a relative path, so the
        // relative chain case makes target -> middle -> real.
        for (qsizetype i = c.Links.size() - 1; i >= 0; --i) {
            const QString next = i + 1 < c.Links.size() ? c.Links[i + 1] : c.Named;
            ASSERT_TRUE(QFile::link(next, dir.Path(c.Links[i]))); // relative to the link's folder
        }
        // The chain is followed to the absolute path of the named file, even when that file does
        // not yet exist.
        EXPECT_EQ(ReplacedFile(dir.Path("target")), QFileInfo(dir.Path(c.Named)).absoluteFilePath());
        // The new file is written in the folder of the resolved file, not in the folder of the
        // link.
        const QString temp = QFileInfo(ReplacedFile(dir.Path("target"))).dir().filePath(".target.part~");
        QFile out(temp);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("new");
        out.close();
        ASSERT_TRUE(ReplaceFile(temp, dir.Path("target")));
        // After the move every link is still a link, and the file at the end of the chain holds
        // the new content.
        for (const QString& link : c.Links)
            EXPECT_TRUE(QFileInfo(dir.Path(link)).isSymLink()) << link.toStdString();
        EXPECT_EQ(Read(dir.Path(c.Named)), "new");
        EXPECT_EQ(Read(dir.Path("target")), "new");
    }
    TTestDir dir;
    dir.WriteFile("plain", "x");
    EXPECT_EQ(ReplacedFile(dir.Path("plain")), QFileInfo(dir.Path("plain")).absoluteFilePath());
    EXPECT_EQ(ReplacedFile(dir.Path("missing")), QFileInfo(dir.Path("missing")).absoluteFilePath());
    ASSERT_TRUE(QFile::link(dir.Path(), dir.Path("folderLink")));
    // A link to a folder is not followed: its own path comes back.
    EXPECT_EQ(ReplacedFile(dir.Path("folderLink")), QFileInfo(dir.Path("folderLink")).absoluteFilePath());
}
