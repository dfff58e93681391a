#include "ReplaceFile.h"
#include "TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

QByteArray Read(const QString& fileName)
{
    QFile file(fileName);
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
    EXPECT_EQ(error, "untouched");

    dir.WriteFile("fresh.part~", "first");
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
    EXPECT_EQ(Read(dir.Path("target")), "old");
    EXPECT_EQ(Read(dir.Path("new")), "new");
    EXPECT_EQ(Read(dir.Path("sub/file")), "x");
}
