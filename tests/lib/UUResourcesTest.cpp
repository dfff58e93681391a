/*
 * Exercises TUResource against package files built in a temporary folder, and ProducePage on its
 * own. The fixture writes the entries as p.frp, points the resource at it and sets the output
 * folder to "out/". Each test then extracts, saves or reads entries and checks the files that
 * appear or stay under out. The cases cover case-insensitive lookup, rejected names that leave the
 * folder, failed saves that keep the target, tag replacement, and converting a bitmap to GIF.
 */
#include "Errors.h"
#include "PackageTestSupport.h"
#include "PackageWriter.h"
#include "TestSupport.h"
#include "UPageProducer.h"
#include "UUResources.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

namespace {

// A 4×3 bitmap whose fill colour covers all but two pixels. Its bytes are both the stored entry
// and the expected result of a save that does no conversion.
QByteArray Bitmap()
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(qRgb(255, 0, 255)); // the bottom-left colour: transparent
    image.setPixel(1, 0, qRgb(0, 0, 255));
    image.setPixel(2, 1, qRgb(10, 200, 30));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

class TUResourceTest : public ::testing::Test {
protected:
    // Each call rewrites p.frp, so a test can swap the package between calls on the same resource.
    // Relative targets are resolved in OutputFolder; for example "target.txt" is reported as
    // out/target.txt.
    void Write(const QList<TPackageEntry>& entries)
    {
        fDir.WriteFile("p.frp", PackageBytes(entries));
        fResource.SetFileName(fDir.Path("p.frp"));
        fResource.OutputFolder = fDir.Path("out") + '/';
    }
    QString Out(const QString& name) const { return fDir.Path("out/" + name); }
    TTestDir fDir;
    TUResource fResource;
};

} // namespace

// The two entries differ only in the case of their type and in their fourth field, and the one
// with 1 is written. The entry flagged true is stored encoded and written decoded. Its backslash
// becomes a subfolder. Only the types asked for are extracted, so lib.js never appears.
TEST_F(TUResourceTest, ExtractsATypeUnderRelativeNamesPreferringValueOne)
{
    Write({
        { "HTML", "index.htmpl", "zero" },
        { "html", "index.htmpl", "one", 1 },
        { "media", "media\\sprites.svg", "PHN2Zz4=", 0, true },
        { "libs", "lib.js", "x" },
    });
    fResource.ExtractType("Html", true);
    fResource.ExtractType("MEDIA", true);
    EXPECT_EQ(ReadAll(Out("index.htmpl")), "one");
    EXPECT_EQ(ReadAll(Out("media/sprites.svg")), "<svg>");
    EXPECT_FALSE(QFile::exists(Out("lib.js")));

    fDir.WriteFile("out/index.htmpl", "mine");
    fResource.ExtractType("HTML", false); // an existing file is kept, no error
    EXPECT_EQ(ReadAll(Out("index.htmpl")), "mine");
}

TEST_F(TUResourceTest, NamesLeavingTheFolderAreAFormatError)
{
    // A parent step, an absolute path and a parent step written with backslashes are each refused.
    for (const QString& name : { QString("../x"), fDir.Path("x"), QString("a\\..\\..\\x") }) {
        SCOPED_TRACE(name.toStdString());
        Write({ { "HTML", "good.txt", "good" }, { "HTML", name, "evil" } });
        EXPECT_EQ(ErrorOf([&] { fResource.ExtractType("HTML", true); }),
            "TFRP Class : " + fDir.Path("p.frp") + " format error");
        EXPECT_FALSE(QFile::exists(fDir.Path("x")));
        // The whole package is checked before any entry is written, so the good entry written
        // ahead of the bad one is missing too.
        EXPECT_FALSE(QFile::exists(Out("good.txt"))); // nothing written from a bad package
    }
    Write({ { "HTML", "../x", "evil" } });
    // SaveResourceToFile checks the entry's name just as ExtractType does.
    EXPECT_EQ(ErrorOf([&] { fResource.SaveResourceToFile("HTML", "../x", true, {}, fDir.Path("out/")); }),
        "TFRP Class : " + fDir.Path("p.frp") + " format error");
    EXPECT_FALSE(QFile::exists(fDir.Path("x")));
}

TEST_F(TUResourceTest, FailedSavesKeepTheTarget)
{
    // Cutting two bytes off the end gives a package that cannot be read through.
    QByteArray truncated = PackageBytes({ { "HTML", "a.txt", "abcdef" } });
    truncated.chop(2);
    Write({ { "HTML", "a.txt", "abc" } });
    fDir.WriteFile("out/target.txt", "kept");
    // A missing entry gives a two-line message: the save that failed, then the package's own
    // reason.
    EXPECT_EQ(ErrorOf([&] { fResource.SaveResourceToFile("HTML", "b.txt", true, {}, "target.txt"); }),
        "Failure SaveToFile => Resource HTML,b.txt to " + Out("target.txt")
            + "\nTFRP Class :  Resource not found");
    EXPECT_EQ(ReadAll(Out("target.txt")), "kept");

    fDir.WriteFile("p.frp", truncated);
    EXPECT_NE(ErrorOf([&] { fResource.SaveResourceToFile("HTML", "a.txt", true, {}, "target.txt"); }), "");
    EXPECT_EQ(ReadAll(Out("target.txt")), "kept");
    // Neither failure leaves another file beside the target.
    EXPECT_EQ(QDir(fDir.Path("out")).entryList(QDir::Files), QStringList { "target.txt" }); // nothing partial
}

TEST_F(TUResourceTest, ContentHasItsTagsReplaced)
{
    Write({ { "HTML", "page.htmpl", "<p><#NAME></p><#LANG FR=fr.js EN=\"en file.js\">" },
        { "HTML", "page2.htmpl", "é" } });
    // LANG returns its EN parameter with the quotes removed; any other tag becomes its name in
    // brackets.
    const TTagHandler handler = [](const QString& tag, const TTagParams& params) {
        return tag == "LANG" ? params.value("EN") : "[" + tag + "]";
    };
    // Type and name are both matched ignoring case.
    EXPECT_EQ(fResource.GetContent("html", "PAGE.htmpl", handler), "<p>[NAME]</p>en file.js");
    // With no handler, the text comes back as stored and its non-ASCII character survives.
    EXPECT_EQ(fResource.GetContent("HTML", "page2.htmpl"), "é");
    EXPECT_EQ(ErrorOf([&] { fResource.GetContent("HTML", "none.htmpl", handler); }),
        "Content => Resource HTML,none.htmpl not found");
    // A target ending in '/' takes the entry's own name, and the handler also applies when saving
    // to a file.
    fResource.SaveResourceToFile("HTML", "page.htmpl", true, handler, fDir.Path("out/"));
    EXPECT_EQ(ReadAll(Out("page.htmpl")), "<p>[NAME]</p>en file.js");
}

TEST_F(TUResourceTest, BitmapToGifIsTransparentAndReduced)
{
    Write({ { "media", "logo.bmp", Bitmap() } });
    // The ".gif" ending of the target selects the conversion; the ".bmp" save below copies the
    // bytes unchanged.
    fResource.SaveResourceToFile("media", "logo.bmp", true, {}, "logo.gif");
    const QByteArray gif = ReadAll(Out("logo.gif"));
    ASSERT_TRUE(gif.startsWith("GIF89a"));
    const QImage image = QImage::fromData(gif, "GIF");
    ASSERT_EQ(image.size(), QSize(4, 3));
    EXPECT_EQ(qAlpha(image.pixel(0, 2)), 0);
    EXPECT_EQ(image.pixel(1, 0), qRgb(0, 0, 255)); // a colour of the palette stays as it is
    // Only the alpha is checked here, so the colour may be changed by the reduction while the
    // pixel stays opaque.
    EXPECT_EQ(qAlpha(image.pixel(2, 1)), 255);
    fResource.SaveResourceToFile("media", "logo.bmp", true, {}, "logo.bmp"); // no conversion
    EXPECT_EQ(ReadAll(Out("logo.bmp")), Bitmap());
}

// Tag names and parameter keys come out upper-cased and quoted values lose their quotes. A key
// with no '=' gets an empty value. The parameters are listed in key order, so EN comes before FR.
// Text outside "<#…>" is kept, and so is a "<#" that is never closed.
TEST(PageProducer, ReplacesTagsWithTheirParameters)
{
    const TTagHandler handler = [](const QString& tag, const TTagParams& params) {
        QString out = tag;
        for (auto it = params.begin(); it != params.end(); ++it)
            out += ' ' + it.key() + '=' + it.value();
        return '{' + out + '}';
    };
    const struct {
        const char* text;
        const char* produced;
    } cases[] = {
        { "a<#x>b", "a{X}b" },
        { "<#lang fr=a en=\"b c\">", "{LANG EN=b c FR=a}" },
        { "<#T a=1 b>", "{T A=1 B=}" },
        { "no tag <p>", "no tag <p>" },
        { "open <# never closed", "open <# never closed" },
        { "<#A><#B>", "{A}{B}" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProducePage(c.text, handler), c.produced) << c.text;
}
