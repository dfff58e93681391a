/*
 * Tests the template gallery functions against a folder tree that SetUp writes under Templates.
 * TemplateBaseFolder picks a language folder. TemplateCategories lists the category folders of
 * that language. ScanTemplates walks a folder for pictures and pairs each one with a design path
 * and a hint.
 */
#include "TemplateGallery.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

class Gallery : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* f : {"English/Stock/Shop.png", "English/Stock/Shop.rivo", "English/Stock/Shop.txt",
                              "English/Stock/more/Depot.png", "English/Stock/Big.PNG", "English/Stock/Notes.txt",
                              "English/contacts/Friends.png", "English/Agenda/Week.png", "Français/Personnel/Amis.png"})
            dir.WriteFile(QString("Templates/") + f, "x");
        // The CRLF line ends written here must come back as <br> in Shop's hint.
        dir.WriteFile("Templates/English/Stock/Shop.txt", "Count what you sell.\r\nAnd what is left.\r\n");
        // Empty holds only a dot file, so the category is listed but has no templates in it.
        dir.WriteFile("Templates/English/Empty/.keep", "");
    }

    QString Root() const { return dir.Path("Templates"); }
    TTestDir dir;
};

} // namespace

TEST_F(Gallery, LanguageFolderWithEnglishFallback)
{
    // The language match ignores case, so "français" finds the "Français" folder, and the result
    // ends with a slash. An unknown or empty language falls back to English.
    EXPECT_EQ(TemplateBaseFolder(Root(), QString::fromUtf8("français")), Root() + QString::fromUtf8("/Français/"));
    EXPECT_EQ(TemplateBaseFolder(Root(), "Polski"), Root() + "/English/");
    EXPECT_EQ(TemplateBaseFolder(Root(), ""), Root() + "/English/");
}

TEST_F(Gallery, CategoriesSortedWithoutRegardToCase)
{
    // The sort ignores case, so "contacts" falls between "Agenda" and "Empty".
    EXPECT_EQ(TemplateCategories(Root() + "/English/"), QStringList({"Agenda", "contacts", "Empty", "Stock"}));
}

TEST_F(Gallery, ScanFindsNestedPicturesWithTheirDesignAndHint)
{
    const QList<TTemplateEntry> found = ScanTemplates(Root() + "/English/Stock/");
    ASSERT_EQ(found.size(), 2); // Big.PNG is not a template; "more" comes before "Shop.png"
    EXPECT_EQ(found[0].Name, "Depot");
    // Depot has no .rivo file of its own, yet Design still names one beside the picture; with no
    // .txt file its hint is empty.
    EXPECT_EQ(found[0].Design, Root() + "/English/Stock/more/Depot.rivo");
    EXPECT_EQ(found[0].Hint, "");
    EXPECT_EQ(found[1].Name, "Shop");
    EXPECT_EQ(found[1].Picture, Root() + "/English/Stock/Shop.png");
    // The hint is the name in bold, then the text file's lines with each CRLF turned into <br>;
    // the trailing break is dropped.
    EXPECT_EQ(found[1].Hint, "<b>Shop</b><br>Count what you sell.<br>And what is left.");

    EXPECT_TRUE(ScanTemplates(Root() + "/English/Empty/").isEmpty());
    // Started at the language folder, the scan descends into every category: Depot and Shop from
    // Stock, plus Friends and Week.
    EXPECT_EQ(ScanTemplates(Root() + "/English/").size(), 4); // no category: everything below
}
