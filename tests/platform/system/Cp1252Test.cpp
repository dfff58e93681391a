/*
 * Checks conversion between Windows-1252 bytes and Unicode text in both directions. Every byte
 * value survives a round trip, and sample bytes map to and from their characters. Each character
 * the code page lacks becomes one substitute byte, and those characters can be counted.
 */
#include "Cp1252.h"

#include <gtest/gtest.h>

TEST(Cp1252, EveryByteRoundTrips)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    const QString text = Cp1252ToString(all);
    // One character per byte: a size of 256 shows that no byte was dropped or expanded into
    // several characters.
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(StringToCp1252(text), all);
}

TEST(Cp1252, CharactersOfTheCodePage)
{
    struct Case {
        unsigned char byte;
        char16_t unicode;
    } cases[] = { { 0x80, 0x20AC }, { 0x8C, 0x0152 }, { 0x92, 0x2019 }, { 0x9F, 0x0178 }, { 0xE9, 0x00E9 },
        { 0xC7, 0x00C7 }, { 0x41, 'A' } };
    for (const Case& c : cases) {
        EXPECT_EQ(Cp1252ToString(QByteArray(1, char(c.byte))), QString(QChar(c.unicode))) << int(c.byte);
        EXPECT_EQ(StringToCp1252(QString(QChar(c.unicode))), QByteArray(1, char(c.byte))) << int(c.byte);
    }
}

TEST(Cp1252, CharactersOutsideTheCodePageAreReplaced)
{
    EXPECT_EQ(StringToCp1252(QString::fromUtf8("a\u0141b")), QByteArray("a?b"));
    EXPECT_EQ(StringToCp1252(QString::fromUtf8("x\U0001F600y")), QByteArray("x?y")); // one per character
    EXPECT_EQ(StringToCp1252(QString::fromUtf8("\u0141"), '_'), QByteArray("_"));
    qsizetype unmapped = -1;
    // The leading '?' is a real question mark in the code page, so it is not counted. Only the two
    // unmapped characters are, which gives 2 while the output holds three '?'.
    EXPECT_EQ(StringToCp1252(QString::fromUtf8("?\u0141\U0001F600\u20ac"), '?', &unmapped), QByteArray("???\x80"));
    EXPECT_EQ(unmapped, 2);
    EXPECT_EQ(Cp1252Code(0x20AC), 0x80);
    EXPECT_EQ(Cp1252Code(0xE9), 0xE9);
    EXPECT_EQ(Cp1252Code(0x0141), -1);
    EXPECT_EQ(Cp1252Code(0x1F600), -1);
}
