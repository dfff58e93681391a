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

// Paths compare as Linux spells them: two names in another letter case are two files, a
// second opening of one path moves its entry, and a removal takes that path alone.
TEST(RecentFiles, PathsCompareAsTheFileSystemSpellsThem)
{
    TRecentFiles recent;
    recent.Add("/d/Shop.rivo");
    recent.Add("/d/B.rivo");
    recent.Add("/d/SHOP.rivo");
    recent.Add("/d/Shop.rivo");
    EXPECT_EQ(recent.Files(), QStringList({"/d/Shop.rivo", "/d/SHOP.rivo", "/d/B.rivo"}));
    recent.Remove("/d/SHOP.rivo");
    EXPECT_EQ(recent.Files(), QStringList({"/d/Shop.rivo", "/d/B.rivo"}));
}

TEST(RecentFiles, FoldersOnceInOrderAndStoredForm)
{
    TRecentFiles recent;
    recent.Add("/work/x/two.rivo");
    recent.Add("/work/y/three.rivo");
    recent.Add("/work/X/one.rivo");
    recent.Add("/work/x/four.rivo");
    EXPECT_EQ(recent.Folders(), QStringList({"/work/x/", "/work/X/", "/work/y/"}));

    const QByteArray stored = recent.Save();
    EXPECT_EQ(stored, "/work/x/four.rivo\r\n/work/X/one.rivo\r\n/work/y/three.rivo\r\n/work/x/two.rivo\r\n");
    TRecentFiles again;
    again.Load(stored);
    EXPECT_EQ(again.Files(), recent.Files());
    again.Remove(1);
    again.Remove(7);
    EXPECT_EQ(again.Files(), QStringList({"/work/x/four.rivo", "/work/y/three.rivo", "/work/x/two.rivo"}));
}
