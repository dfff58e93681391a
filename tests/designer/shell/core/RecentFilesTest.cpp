#include "RecentFiles.h"

#include <gtest/gtest.h>

TEST(RecentFiles, KeepsThirtyMostRecentFirst)
{
    TRecentFiles recent;
    for (int i = 1; i <= 31; ++i)
        recent.Add(QString("/d/design%1.rivo").arg(i));
    ASSERT_EQ(recent.Files().size(), 30);
    EXPECT_EQ(recent.Files().first(), "/d/design31.rivo");
    EXPECT_EQ(recent.Files().last(), "/d/design2.rivo");
}

TEST(RecentFiles, AnotherCaseMovesTheEntry)
{
    TRecentFiles recent;
    recent.Add("/d/A.rivo");
    recent.Add("/d/B.rivo");
    recent.Add("/D/a.RIVO");
    EXPECT_EQ(recent.Files(), QStringList({"/D/a.RIVO", "/d/B.rivo"}));
}

TEST(RecentFiles, FoldersOnceInOrderAndStoredForm)
{
    TRecentFiles recent;
    recent.Add("/work/x/two.rivo");
    recent.Add("/work/y/three.rivo");
    recent.Add("/work/X/one.rivo");
    EXPECT_EQ(recent.Folders(), QStringList({"/work/X/", "/work/y/"}));

    const QByteArray stored = recent.Save();
    EXPECT_EQ(stored, "/work/X/one.rivo\r\n/work/y/three.rivo\r\n/work/x/two.rivo\r\n");
    TRecentFiles again;
    again.Load(stored);
    EXPECT_EQ(again.Files(), recent.Files());
    again.Remove(1);
    again.Remove(7);
    EXPECT_EQ(again.Files(), QStringList({"/work/X/one.rivo", "/work/x/two.rivo"}));
}
