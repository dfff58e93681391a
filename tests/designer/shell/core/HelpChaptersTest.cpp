/*
 * Tests that HelpChapterPage takes the page number of a topic from the Chapters section only,
 * matching keys without regard to case. It gives 0 for an unknown topic, a non-numeric value, an
 * empty topic, a file without that section or a missing file.
 */
#include "HelpChapters.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

TEST(HelpChapters, PageOfTheTopicOrZero)
{
    TTestDir dir;
    // formedit=99 under General must be ignored, which proves that only Chapters is read.
    dir.WriteFile("Zidoruvi.chp", "[General]\nformedit=99\n[Chapters]\napplication.setup=12\nFormEdit=7\nbad=x\n");
    dir.WriteFile("NoSection.chp", "[Other]\napplication.setup=12\n");
    const QString map = dir.Path("Zidoruvi.chp");
    EXPECT_EQ(HelpChapterPage(map, "application.setup"), 12);
    EXPECT_EQ(HelpChapterPage(map, "formedit"), 7); // keys without regard to case
    EXPECT_EQ(HelpChapterPage(map, "formedit.action"), 0);
    EXPECT_EQ(HelpChapterPage(map, "bad"), 0);
    EXPECT_EQ(HelpChapterPage(map, ""), 0);
    EXPECT_EQ(HelpChapterPage(dir.Path("NoSection.chp"), "application.setup"), 0);
    EXPECT_EQ(HelpChapterPage(dir.Path("Missing.chp"), "application.setup"), 0);
}
