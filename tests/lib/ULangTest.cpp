/*
 * Tests TLanguage, which loads a language file and answers section and key lookups. Write encodes
 * the text with StringToCp1252 into the fixture's directory and returns its path, ready for
 * SetFileName.
 */
#include "Cp1252.h"
#include "TestSupport.h"
#include "ULang.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

class LanguageFile : public ::testing::Test {
protected:
    QString Write(const QString& text, const QString& name = "Test.lng")
    {
        dir.WriteFile(name, StringToCp1252(text));
        return dir.Path(name);
    }

    TTestDir dir;
    TLanguage lang;
};

} // namespace

TEST_F(LanguageFile, ParsesSectionsKeysAndComments)
{
    // The text holds a key before any section, padded brackets and values, CRLF ends, a line
    // without '=', a repeated key, an escape, a euro sign and a section repeated in other case.
    lang.SetFileName(Write("; comment\n"
                           "orphan=before any section\n"
                           "  [ frmTest ]  \r\n"
                           "  msgHello  =  Bonjour à vous  \r\n"
                           "this line is malformed\n"
                           "\n"
                           "msgTwo=a=b\n"
                           "msgHello=second value ignored\n"
                           "msgLines=Line one\\nLine two\\Nthree\n"
                           "[Other]\n"
                           "key=€uro\n"
                           "[FRMTEST]\n"
                           "msgMerged=yes\n"));
    // Lookups ignore case and the first value of a repeated key wins; only \n becomes a line
    // break.
    EXPECT_EQ(lang.SectionText("frmtest", "MSGHELLO"), QString::fromUtf8("Bonjour à vous"));
    EXPECT_EQ(lang.SectionText("frmTest", "msgTwo"), "a=b");
    EXPECT_EQ(lang.SectionText("frmTest", "msgLines"), "Line one\nLine two\\Nthree");
    EXPECT_EQ(lang.SectionText("Other", "key"), QString::fromUtf8("€uro"));
    EXPECT_EQ(lang.SectionText("frmTest", "msgMerged"), "yes");
    EXPECT_TRUE(lang.SectionText("frmTest", "this line is malformed").isEmpty());
    EXPECT_FALSE(lang.HasKey("frmTest", "orphan"));
    // Keys come in file order, and the second FRMTEST block adds to the first.
    EXPECT_EQ(lang.SectionKeys("frmTest"), QStringList({ "msgHello", "msgTwo", "msgLines", "msgMerged" }));
    EXPECT_EQ(lang.SectionTextDef("frmTest", "missing", "a\\nb"), "a\nb");
    EXPECT_EQ(lang.GetFileName(), dir.Path("Test.lng"));
}

TEST_F(LanguageFile, MissingFileLoadsEmpty)
{
    lang.SetFileName(Write("[frmTest]\nmsgA=A\n"));
    // A missing file clears what the earlier one gave, but its name is still kept.
    lang.SetFileName(dir.Path("Absent.lng"));
    EXPECT_EQ(lang.GetFileName(), dir.Path("Absent.lng"));
    EXPECT_EQ(lang.SectionTextDef("frmTest", "msgA", "default"), "default");
    EXPECT_TRUE(lang.SectionText("frmTest", "msgA").isEmpty());
}

TEST_F(LanguageFile, SameNameIsNotReadAgainOtherCaseIs)
{
    const QString path = Write("[frmTest]\nmsgA=first\n");
    // The same name is not read again, so the new content stays unseen; a name differing in case
    // is.
    lang.SetFileName(path);
    Write("[frmTest]\nmsgA=second\n");
    lang.SetFileName(path);
    EXPECT_EQ(lang.SectionText("frmTest", "msgA"), "first");

    const QString otherCase = dir.Path("TEST.lng");
    QFile::copy(path, otherCase);
    lang.SetFileName(otherCase);
    EXPECT_EQ(lang.SectionText("frmTest", "msgA"), "second");
}

TEST(LanguageListValue, SplitsTrimsAndKeepsInnerEmptyItems)
{
    struct Case {
        const char* value;
        QStringList items;
    } cases[] = {
        { "a\nb\n", { "a", "b" } },
        { "a\n\nb", { "a", "", "b" } },
        { " a \n b ", { "a", "b" } },
        { "\na", { "", "a" } },
        { "", {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitListValue(c.value), c.items) << c.value;
}
