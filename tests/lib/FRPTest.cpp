/*
 * Builds package bytes with PackageBytes, writes them to p.frp and reads them through TFRP. The
 * tests check the listing, lookup by resource key, Base64 decoding and the errors raised on a
 * broken package or target. Each Package call overwrites p.frp and returns a TFRP pointing at it.
 */
#include "Errors.h"
#include "PackageTestSupport.h"
#include "PackageWriter.h"
#include "TestSupport.h"
#include "UFPR.h"

#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

class TFRPTest : public ::testing::Test {
protected:
    TFRP Package(const QByteArray& bytes)
    {
        fDir.WriteFile("p.frp", bytes);
        TFRP frp;
        frp.FileName = fDir.Path("p.frp");
        return frp;
    }
    TTestDir fDir;
};

} // namespace

TEST_F(TFRPTest, ListsAndExtractsEntries)
{
    // The fourth field is the value, the fifth marks a Base64 body and the sixth a skip mark. A
    // skip-marked entry is still listed but cannot be extracted.
    QByteArray bytes = PackageBytes({
        { "HTML", "index.htmpl", "<p>page</p>" },
        { "", "empty.txt", "" }, // no body: not listed, the next header follows at once
        { "media", "a\\b.png", "YWJj", 0, true },
        { "media", "hidden.png", "x", 0, false, true },
        { "media", "plain.txt", "YWJj" },
        { "html", "index.htmpl", "value one", 1 },
    });
    TFRP frp = Package(bytes);
    QStringList names;
    frp.EnumEntries(
        [&](const TFRPEntry& e) { names << e.Type + ':' + e.Name + ':' + QString::number(e.Value); });
    // Listing turns backslashes into slashes and keeps each type's case, yet EntriesOfType matches
    // "HTML" and "html" alike.
    EXPECT_EQ(names,
        (QStringList { "HTML:index.htmpl:0", "media:a/b.png:0", "media:hidden.png:0", "media:plain.txt:0",
            "html:index.htmpl:1" }));
    EXPECT_EQ(frp.EntriesOfType("Html").size(), 2);

    // Keys match whatever the case or slash direction. The value tells apart two entries that
    // share a type and a name.
    EXPECT_EQ(frp.ExtractToBytes(MakeResourceKey("MEDIA", "A/B.PNG", 0)), "abc"); // Base64 decoded
    EXPECT_EQ(frp.ExtractToBytes(MakeResourceKey("media", "a\\b.png", 0)), "abc");
    EXPECT_EQ(frp.ExtractToBytes(MakeResourceKey("media", "plain.txt", 0)), "YWJj"); // kept as stored
    EXPECT_EQ(frp.ExtractToBytes(MakeResourceKey("html", "index.htmpl", 1)), "value one");
    EXPECT_EQ(frp.ExtractToBytes(MakeResourceKey("html", "index.htmpl", 0)), "<p>page</p>");

    fDir.WriteFile("out.txt", "old");
    frp.ExtractToFile(MakeResourceKey("media", "a/b.png", 0), fDir.Path("out.txt"));
    EXPECT_EQ(ReadAll(fDir.Path("out.txt")), "abc");
}

TEST_F(TFRPTest, FailuresRaiseAndKeepTheTarget)
{
    QByteArray good = PackageBytes({ { "", "a.txt", "abc" }, { "", "skipped.txt", "s", 0, false, true } });
    QByteArray backwards = good;
    // Each corrupted copy differs from the good bytes in one place only, so each case fails for a
    // single reason.
    qToLittleEndian<qint32>(0, backwards.data() + 259 + 280); // header before the chain's position
    QByteArray pastEnd = good;
    qToLittleEndian<qint32>(1000, pastEnd.data() + 259 + 284);
    QByteArray bad = good;
    bad[1] = 'X';
    const QString target = fDir.Path("target.txt");
    const struct {
        const char* name;
        QByteArray bytes;
        const char* entry;
        QString error;
    } cases[] = {
        { "not found", good, "b.txt", "TFRP Class :  Resource not found" },
        { "skip mark", good, "skipped.txt", "TFRP Class :  Resource not found" },
        { "bad header", bad, "a.txt", "TFRP Class : " + fDir.Path("p.frp") + " format error" },
        { "header backwards", backwards, "a.txt", "TFRP Class : " + fDir.Path("p.frp") + " format error" },
        { "body past the end", pastEnd, "a.txt", "TFRP Class : " + fDir.Path("p.frp") + " format error" },
        { "short file", good.left(300), "a.txt", "TFRP Class : " + fDir.Path("p.frp") + " format error" },
    };
    // The target is rewritten before each case, so finding "kept" afterwards shows a failed
    // extraction never touched it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fDir.WriteFile("target.txt", "kept");
        TFRP frp = Package(c.bytes);
        EXPECT_EQ(ErrorOf([&] { frp.ExtractToFile(MakeResourceKey("", c.entry, 0), target); }), c.error);
        EXPECT_EQ(ReadAll(target), "kept");
    }
    // Enumeration names the header's first text.
    EXPECT_EQ(
        ErrorOf([&] { Package(bad).Entries(); }), "TFRP Class : " + fDir.Path("p.frp") + " format error XRP");

    TFRP frp = Package(good);
    // A write failure names the target, not the package.
    EXPECT_EQ(
        ErrorOf([&] { frp.ExtractToFile(MakeResourceKey("", "a.txt", 0), fDir.Path("no/such/dir/x")); }),
        "TFRP Class : " + fDir.Path("no/such/dir/x") + " write error");
    frp.FileName = fDir.Path("missing.frp");
    // A missing package raises an error, whatever its text.
    EXPECT_FALSE(ErrorOf([&] { frp.Entries(); }).isEmpty());
}

// Relative names with either kind of slash are accepted, as are dots inside a name. Empty,
// absolute, drive-letter and parent-step names are refused, and so is a trailing slash.
TEST(EntryNames, OnlyRelativeNamesInsideTheFolderAreSafe)
{
    const struct {
        const char* name;
        bool safe;
    } cases[] = { { "a.txt", true }, { "js\\app.js", true }, { "a..b/c", true }, { "", false },
        { "/etc/passwd", false }, { "\\x", false }, { "C:\\x", false }, { "../x", false },
        { "a\\..\\..\\x", false }, { "dir/", false } };
    for (const auto& c : cases)
        EXPECT_EQ(IsSafeEntryName(c.name), c.safe) << c.name;
}
