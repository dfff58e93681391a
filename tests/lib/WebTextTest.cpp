/*
 * Checks the Base64 string and file encoders, URL encoding, the case-insensitive
 * TextBefore/TextAfter markers, HTMLToText and DecodeWebText. Each is checked against tables of
 * input and expected output.
 */
#include "Errors.h"
#include "TestSupport.h"
#include "UBase64.h"
#include "UHTMLExtract.h"

#include <gtest/gtest.h>

TEST(Base64, EncodeAndDecodeWithTheirPaddingRules)
{
    // Strings are encoded without '=' padding; for example "ab" gives "YWI". Decoding stops at
    // '=', skips characters outside the alphabet such as CR, LF, '*' and '!', and yields nothing
    // when '=' comes first.
    const std::pair<QByteArray, QByteArray> encode[] = {{"abc", "YWJj"}, {"ab", "YWI"}, {"a", "YQ"}, {"", ""},
                                                        {QByteArray("\xFF\x00\x80", 3), "/wCA"}};
    for (const auto& [plain, coded] : encode) {
        EXPECT_EQ(Base64EncodeString(plain), coded) << plain.toStdString();
        EXPECT_EQ(Base64DecodeString(coded), plain);
    }
    const std::pair<QByteArray, QByteArray> decode[] = {{"YWI=junk", "ab"}, {"YW\r\nJj", "abc"}, {"Y*W!I", "ab"}, {"=YWJj", ""}};
    for (const auto& [coded, plain] : decode)
        EXPECT_EQ(Base64DecodeString(coded), plain) << coded.toStdString();
}

TEST(Base64, FilesEndWithOneEqualSign)
{
    TTestDir dir;
    // A file's code always ends with one '='. For example, the 4 bytes of "abcd" give 6 unpadded
    // characters plus the '=', 7 in all, and an empty file gives just the '='.
    const std::pair<QByteArray, int> files[] = {{"abc", 4}, {"abcd", 6}, {"abcde", 7}, {"", 0}};
    for (const auto& [bytes, length] : files) {
        dir.WriteFile("f", bytes);
        const QByteArray coded = Base64EncodeFile(dir.Path("f"));
        EXPECT_EQ(coded.size(), length + 1);
        EXPECT_TRUE(coded.endsWith('='));
        EXPECT_EQ(Base64DecodeString(coded), bytes);
    }
    EXPECT_THROW(Base64EncodeFile(dir.Path("missing")), EZidoError);
}

TEST(WebText, UrlEncodeAndMarkers)
{
    // The space, '%', bytes above 127 and "<*#>" become upper-case %XX, while '&' and '=' are
    // kept.
    EXPECT_EQ(URLEncode("a b"), "a%20b");
    EXPECT_EQ(URLEncode("100%"), "100%25");
    EXPECT_EQ(URLEncode("\xE9<*#>"), "%E9%3C%2A%23%3E");
    EXPECT_EQ(URLEncode("a&b=c"), "a&b=c");
    // The marker "cd" matches "cD", and a missing marker leaves TextBefore the whole text and
    // TextAfter nothing.
    EXPECT_EQ(TextBefore("abcDEF", "cd"), "ab");
    EXPECT_EQ(TextAfter("abcDEF", "cd"), "EF");
    EXPECT_EQ(TextBefore("abcDEF", "xy"), "abcDEF");
    EXPECT_EQ(TextAfter("abcDEF", "xy"), "");
}

TEST(WebText, HtmlToText)
{
    // Entities become single Latin-1 bytes. A script element is removed with its content, and an
    // unclosed one drops the rest of the text. The result is trimmed. When removing a script joins
    // the pieces of another start tag, that tag is removed as well.
    const std::pair<QByteArray, QByteArray> cases[] = {
        {"<p>Caf&eacute;</p>", "Caf\xE9"},
        {"one <script>alert('x')</script>two", "one two"},
        {"one <SCRIPT>never ends", "one"},
        {"keep > lost", "keep"},
        {"a<br>b<BR/>c", "a bc"},
        {"x</script>y<script>z</script>w", "xyw"},
        {"</script>", ""},
        {"a<scr<script>x</script>ipt>b</script>c", "ac"}, // a start tag joined by a removal
        {"<Scr<script></script>IPT>never ends", ""},
    };
    for (const auto& [html, text] : cases)
        EXPECT_EQ(HTMLToText(html), text) << html.toStdString();
}

TEST(WebText, DecodeWebText)
{
    const std::pair<QByteArray, QByteArray> cases[] = {
        {"&amp;amp;", "&"},
        {"\xC3\x83\xC2\xA9", "\xE9"},
        {"what?", "what"},
        {"a_b", "a b"},
        {"informaci\xC3\xB3n", "informaci\xF3n"},
        {"\\u00e9t\\XE9", "\xE9t\xE9"},
        {"  <![CDATA[x  y]]>\t\n", "x y"},
        {"&Lt;i&GT;", "<i>"},
        {"<b>bold</b>", "bold"},
        {"%20a%20", "a"},
    };
    for (const auto& [coded, text] : cases)
        EXPECT_EQ(DecodeWebText(coded), text) << coded.toStdString();
}
