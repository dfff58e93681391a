/*
 * Checks the string, path and file helpers against tables of inputs and expected results, each
 * failure naming its case. The temporary-name tests pass a fixed time so the name can be
 * predicted. A TTestDir holds every file made, so names already taken and links leading out of a
 * tree can be set up before the call.
 */
#include "DTools.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

// A three-digit value keeps its first two digits, not its last two: 450 gives "45", where 450 %
// 100 would give "50". One digit is padded: 7 gives "07".
TEST(DTools, TwoDigits)
{
    const std::pair<int, const char*> cases[] = { { 7, "07" }, { 0, "00" }, { 45, "45" }, { 450, "45" },
        { 5, "05" } };
    for (auto [n, text] : cases)
        EXPECT_EQ(TwoDigits(n), text) << n;
}

// The name is "~" followed by the hours, minutes and seconds as two digits each, then the
// milliseconds through TwoDigits. So 45 ms and 450 ms both give "45", and 999 gives "99". An empty
// extension becomes "tmp", and a leading dot in the extension is not doubled.
TEST(DTools, MakeTempFileNameShape)
{
    TTestDir dir;
    struct Case {
        QTime time;
        const char* ext;
        const char* name;
    } cases[] = {
        { QTime(9, 5, 7, 45), "png", "~09050745.png" },
        { QTime(9, 5, 7, 450), ".png", "~09050745-2.png" }, // same bucket as above: counted
        { QTime(9, 5, 7, 5), "png", "~09050705.png" },
        { QTime(23, 59, 1, 999), "", "~23590199.tmp" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeTempFileName(dir.Path(), c.ext, c.time), dir.Path(c.name)) << c.name;
}

// The taken name gets "-2". The second call gets "-3", so the name handed out by the first call
// counts as in use. A trailing slash on the folder and an explicit "tmp" lead to the same base
// name.
TEST(DTools, MakeTempFileNameNeverGivesANameInUse)
{
    TTestDir dir;
    dir.WriteFile("~10000000.tmp", "taken");
    const QTime t(10, 0, 0, 0);
    const QString first = MakeTempFileName(dir.Path(), "", t);
    const QString second = MakeTempFileName(dir.Path() + "/", "tmp", t);
    EXPECT_EQ(first, dir.Path("~10000000-2.tmp"));
    EXPECT_EQ(second, dir.Path("~10000000-3.tmp"));
}

// Whitespace is trimmed, backslashes become slashes and runs of slashes collapse. A leading pair
// is kept for a share, and the result ends with exactly one slash. Blank input gives an empty
// string.
TEST(DTools, NormalizePath)
{
    const std::pair<const char*, const char*> cases[] = {
        { "  /home//user///data  ", "/home/user/data/" },
        { "\t/a/b/\n", "/a/b/" },
        { "C:\\\\Temp\\\\\\x", "C:/Temp/x/" },
        { "\\\\server\\\\share", "//server/share/" },
        { "//server//share//", "//server/share/" },
        { "   ", "" },
        { "", "" },
    };
    for (auto [in, out] : cases)
        EXPECT_EQ(NormalizePath(in), out) << in;
}

// The arguments are the text, then the new text, then the old text. Replacement repeats until the
// old text is gone: four backslashes become two, then one.
TEST(DTools, ReplaceAll)
{
    struct Case {
        const char *text, *newText, *oldText, *result;
    } cases[] = {
        { "\\\\\\\\", "\\", "\\\\", "\\" },      // runs collapse whole
        { "a,,,,b,,c", ",", ",,", "a,b,c" },
        { "abc", "x", "", "abc" },              // empty old text: unchanged
        { "abab", "ab", "ab", "abab" },         // same texts: unchanged
        { "a.b.c", "..", ".", "a..b..c" },      // new contains old: one pass, terminates
        { "xaaay", "b", "aa", "xbay" },
        { "aaaa", "", "a", "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReplaceAll(c.text, c.newText, c.oldText), c.result) << c.text;
}

// É, è, ê, î, ï, ô, ù, û, â, à and ç lose their accent once upper-cased. Other accented letters
// (ë, ñ, ü) and capitals that already carry an accent stay as they are.
TEST(DTools, UpperNoAccents)
{
    EXPECT_EQ(UpperNoAccents(QString::fromUtf8("Élève àç ë")), QString::fromUtf8("ELEVE AC ë"));
    EXPECT_EQ(UpperNoAccents(QString::fromUtf8("èêîïôùûâ ÀÂÇÊñü")), QString::fromUtf8("EEIIOUUA ÀÂÇÊñü"));
}

// Words are counted from 1, and leading and doubled spaces are skipped. A count of zero, a
// negative count or one past the last word gives "".
TEST(DTools, GetWord)
{
    const QString text = "  un  deux ";
    const std::pair<int, const char*> cases[] = { { 1, "un" }, { 2, "deux" }, { 3, "" }, { 0, "" }, { -1, "" } };
    for (auto [n, word] : cases)
        EXPECT_EQ(GetWord(text, n), word) << n;
    EXPECT_EQ(GetWord("", 1), "");
}

// TWord counts from 1 and TToken from 0. Empty fields between separators are kept, and so is a
// leading one, but a trailing one is not. Runs of spaces give no empty field.
TEST(DTools, Splitters)
{
    struct Case {
        const char* separators;
        const char* text;
        QStringList parts;
    } cases[] = {
        { ";", "a;;b", { "a", "", "b" } },
        { ";", ";a", { "", "a" } },
        { ";", "a;", { "a" } },
        { " ", "  a  b ", { "a", "b" } },
        { " ;", "a ; b", { "a", "", "b" } },
        { ";", "", {} },
    };
    for (const Case& c : cases) {
        TWord words;
        words.SetSeparators(CharSet(c.separators));
        words.SetText(c.text);
        TToken tokens;
        tokens.SetSeparators(CharSet(c.separators));
        tokens.SetText(c.text);
        ASSERT_EQ(words.GetCount(), c.parts.size()) << c.text;
        ASSERT_EQ(tokens.GetCount(), c.parts.size()) << c.text;
        for (int i = 0; i < c.parts.size(); ++i) {
            EXPECT_EQ(words.GetItem(i + 1), c.parts[i]);
            EXPECT_EQ(tokens.GetItem(i), c.parts[i]);
        }
        EXPECT_EQ(words.GetItem(0), "");
        EXPECT_EQ(words.GetItem(words.GetCount() + 1), "");
        EXPECT_EQ(tokens.GetItem(-1), "");
        EXPECT_EQ(tokens.GetItem(tokens.GetCount()), "");
    }
}

// Changing the separators splits again. 301 fields joined by ';' read as a single field once ','
// is the separator.
TEST(DTools, SplitterSplitsAgainOnlyOnChange)
{
    TToken tokens;
    QStringList fields;
    for (int i = 0; i <= 300; ++i)
        fields << QString::number(i);
    tokens.SetSeparators(CharSet(";"));
    tokens.SetText(fields.join(';'));
    EXPECT_EQ(tokens.GetCount(), 301);
    EXPECT_EQ(tokens.GetItem(300), "300");

    tokens.SetSeparators(CharSet(","));
    EXPECT_EQ(tokens.GetCount(), 1); // new separators: split again
    tokens.SetText(tokens.Text());
    EXPECT_EQ(tokens.GetCount(), 1);
}

// Hidden files and nested folders go too. The links are removed without being followed, so the
// outside file stays and the current folder is left unchanged.
TEST(DTools, DeleteDirectoryRemovesTheTreeButNothingOutside)
{
    TTestDir dir;
    dir.WriteFile("outside/keep.txt", "keep");
    dir.WriteFile("victim/a.txt", "a");
    dir.WriteFile("victim/sub/deeper/b.txt", "b");
    dir.WriteFile("victim/.hidden", "h");
    ASSERT_TRUE(QFile::link(dir.Path("outside"), dir.Path("victim/sub/linkToOutside")));
    ASSERT_TRUE(QFile::link(dir.Path("outside/keep.txt"), dir.Path("victim/fileLink")));
    const QString cwd = QDir::currentPath();

    DeleteDirectory(dir.Path("victim"));

    EXPECT_FALSE(QFileInfo::exists(dir.Path("victim")));
    EXPECT_TRUE(QFileInfo::exists(dir.Path("outside/keep.txt")));
    EXPECT_EQ(QDir::currentPath(), cwd);
    DeleteDirectory(dir.Path("never-there")); // nothing, no error
}

// An existing target is overwritten. A failed copy returns false and leaves the target, and the
// size of a missing file is 0.
TEST(DTools, CopyFileToAndFileSizeOf)
{
    TTestDir dir;
    dir.WriteFile("src.bin", QByteArray(70000, 'x'));
    dir.WriteFile("dst.bin", "old");
    EXPECT_TRUE(CopyFileTo(dir.Path("src.bin"), dir.Path("dst.bin")));
    EXPECT_EQ(FileSizeOf(dir.Path("dst.bin")), 70000);
    EXPECT_FALSE(CopyFileTo(dir.Path("missing.bin"), dir.Path("dst.bin")));
    EXPECT_EQ(FileSizeOf(dir.Path("dst.bin")), 70000); // a failed copy leaves the target
    EXPECT_EQ(FileSizeOf(dir.Path("missing.bin")), 0);
}
