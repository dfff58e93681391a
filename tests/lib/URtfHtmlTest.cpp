/*
 * Tests RtfToHtml, which turns RTF bytes into an HTML page: paragraphs, spans carrying bold,
 * italic, underline, size and colour, escaped characters, and pictures handed to a caller's source
 * that returns each image's src. Body cuts out what lies between the body tags so cases compare
 * short strings. The later tests check bounded picture sizes, random input and very deep group
 * nesting.
 */
#include "TestSupport.h"
#include "URtfHtml.h"

#include <QImage>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

// The HTML between <body> and </body>, without line breaks.
QString Body(const QByteArray& rtf, const TRtfImageSource& source = {})
{
    const QString html = RtfToHtml(rtf, source);
    const qsizetype start = html.indexOf("<body>") + 6;
    return html.mid(start, html.indexOf("</body>") - start).remove('\n');
}


} // namespace

TEST(RtfToHtml, TextAndFormatting)
{
    struct Case {
        const char* rtf;
        const char* body;
    } cases[] = {
        { R"({\rtf1 one\par two\par})", "<p><span>one</span></p><p><span>two</span></p>" },
        { R"({\rtf1 a {\b bold \i both}\i0  plain\par})",
            "<p><span>a </span><span><b>bold </b></span><span><b><i>both</i></b></span><span> plain</span></p>" },
        { R"({\rtf1 {\ul u\ulnone n}\b x\b0 y})", "<p><span><u>u</u></span><span>n</span><span><b>x</b></span><span>y</span></p>" },
        { R"({\rtf1 caf\'e9 \u8364? 10\'80\par})", "<p><span>caf\u00e9 \u20ac 10\u20ac</span></p>" },
        { R"({\rtf1\uc2 \u233\'3f\'3fx})", "<p><span>\u00e9x</span></p>" },
        { R"({\rtf1 a{\*\unknown hidden {nested}}b{\fonttbl{\f0 Arial;}}c\par})", "<p><span>abc</span></p>" },
        { R"({\rtf1{\colortbl;\red255\green0\blue0;}\fs28\cf1 red\cf0  auto})",
            "<p><span style=\"font-size:14pt;color:#ff0000\">red</span><span style=\"font-size:14pt\"> auto</span></p>" },
        { R"({\rtf1\pard\qc centred\par\pard left\par})", "<p align=\"center\"><span>centred</span></p><p><span>left</span></p>" },
        { R"({\rtf1 a\line b\tab c \\ \{ \} <&>\par\par})",
            "<p><span>a</span><br><span>b&emsp;c \\ { } &lt;&amp;&gt;</span></p><p>&nbsp;</p>" },
        { R"({\rtf1 {\field{\*\fldinst HYPERLINK "x"}{\fldrslt shown}}})", "<p><span>shown</span></p>" },
        { R"({\rtf1 {\b open)", "<p><span><b>open</b></span></p>" }, // unbalanced
        { R"({\rtf1 end} after)", "<p><span>end</span></p>" },
        { R"({\rtf1 cut\'e)", "<p><span>cut</span></p>" }, // truncated escape
        { R"({\rtf1 x\)", "<p><span>x</span></p>" },
        { "", "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Body(c.rtf).toStdString(), c.body) << c.rtf;
}

TEST(RtfToHtml, PageDeclaresItsCharset)
{
    const QString html = RtfToHtml("{\\rtf1 x}");
    EXPECT_TRUE(html.startsWith("<html>"));
    EXPECT_TRUE(html.contains("charset=utf-8"));
}

TEST(RtfToHtml, PngPictureWithItsSize)
{
    const QByteArray hex = TestPng(4, 3).toHex();
    // Twips goal, scaled: 9120 twips = 608 px; a picture inside \shppict, its \nonshppict copy skipped.
    const QByteArray rtf = "{\\rtf1 a{\\*\\shppict{\\pict{\\*\\blipuid 00ff}\\pngblip\\picw4\\pich3\\picwgoal9120\\pichgoal30 "
        + hex + "}}{\\nonshppict{\\pict\\wmetafile8 0102}}\\par{\\pict\\pngblip\\picw4\\pich3\\picscalex50\\picscaley200\n"
        + hex + "}{\\pict\\jpegblip\\picw4\\pich3 ffd8}\\par}";
    QList<TRtfPicture> pictures;
    // The source records each picture and answers pict:N by its index.
    const QString body = Body(rtf, [&](const TRtfPicture& picture, int index) {
        pictures << picture;
        return QStringLiteral("pict:%1").arg(index);
    });
    // Height 30 twips gives 2 px; the second picture has no goal, so 4x3 at 50% and 200% gives
    // 2x6; the JPEG picture leaves no img and no call.
    EXPECT_EQ(body.toStdString(),
        "<p><span>a</span><img width=608 height=2 alt=\"\" hspace=1 vspace=1 src=\"pict:0\"></p>"
        "<p><img width=2 height=6 alt=\"\" hspace=1 vspace=1 src=\"pict:1\"></p>");
    ASSERT_EQ(pictures.size(), 2);
    // The first picture reaches the source as PNG bytes of the 4x3 image, the second as exactly
    // its hex-decoded bytes.
    EXPECT_EQ(QImage::fromData(pictures[0].Png).size(), QSize(4, 3));
    EXPECT_EQ(pictures[1].Png, QByteArray::fromHex(hex));
    EXPECT_TRUE(Body(rtf).contains("src=\"#\""));
}

// The largest sizes a control word carries are computed without overflow and bounded.
TEST(RtfToHtml, PictureSizesAtTheLimitsAreBounded)
{
    // Sizes are capped at 100000 px and negative ones end at 0; values and scales of 2147483647
    // must not overflow before the cap.
    const struct {
        const char* Words;
        const char* Size;
    } cases[] = {
        { "\\picwgoal2147483647\\pichgoal2147483647", "width=100000 height=100000" },
        { "\\picw2147483647\\pich4\\picscalex2147483647", "width=100000 height=4" },
        { "\\picwgoal-2147483648\\picw-5\\pich3", "width=0 height=3" },
    };
    const QByteArray hex = TestPng(4, 3).toHex();
    for (const auto& c : cases)
        EXPECT_TRUE(Body(QByteArray("{\\rtf1{\\pict\\pngblip") + c.Words + " " + hex + "}}").contains(c.Size))
            << c.Words;
}

TEST(RtfToHtml, RandomBytesDoNotCrash)
{
    // A fixed seed gives every run the same inputs; odd rounds use any byte, even rounds RTF-like
    // characters, and each page must still close.
    QRandomGenerator random(35);
    const QByteArray alphabet = "{}\\'*abcdefpictbinu0123456789- \n";
    for (int round = 0; round < 300; ++round) {
        QByteArray rtf = "{\\rtf1 ";
        for (int i = 0; i < 400; ++i)
            rtf += round % 2 ? char(random.bounded(256)) : alphabet[random.bounded(int(alphabet.size()))];
        const QString html = RtfToHtml(rtf);
        EXPECT_TRUE(html.endsWith("</body></html>"));
    }
}

// Groups nested past the limit are read flat: their text and the text after them still show,
// and formatting inside the kept depth still ends with its group.
TEST(RtfToHtml, DeepNestingIsReadFlatPastItsLimit)
{
    // 5000 levels pass the kept depth, so the inner groups are read flat: the bold set outside
    // them still ends before plain, and groups never closed still give their text.
    const int depth = 5000;
    const QByteArray deep = "{\\rtf1 {\\b " + QByteArray(depth, '{') + "deep" + QByteArray(depth, '}') + "}plain}";
    EXPECT_EQ(Body(deep).toStdString(), "<p><span><b>deep</b></span><span>plain</span></p>");
    EXPECT_EQ(Body("{\\rtf1 " + QByteArray(depth, '{') + "open").toStdString(), "<p><span>open</span></p>");
}
