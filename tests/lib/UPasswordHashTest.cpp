#include "UPasswordHash.h"

#include <QByteArray>
#include <QStringList>
#include <gtest/gtest.h>

namespace {
// PBKDF2-HMAC-SHA256 of the UTF-8 bytes of "pässwörd", salt 01..10, 1000 iterations.
const QString kKnown = QStringLiteral("pbkdf2-sha256$1000$AQIDBAUGBwgJCgsMDQ4PEA==$"
                                      "XpeDGQkti+ePKUsVt6ipzy1phan0DJ1041xLwVDfqkw=");
const QString kPassword = QString::fromUtf8("pässwörd");
} // namespace

TEST(PasswordHash, WrittenFormChecksBack)
{
    const QString first = HashPassword(kPassword);
    const QString second = HashPassword(kPassword);
    const QStringList parts = first.split('$');
    ASSERT_EQ(parts.size(), 4);
    EXPECT_EQ(parts[0], "pbkdf2-sha256");
    EXPECT_GE(parts[1].toInt(), 200000);
    EXPECT_EQ(QByteArray::fromBase64(parts[2].toLatin1()).size(), 16);
    EXPECT_EQ(QByteArray::fromBase64(parts[3].toLatin1()).size(), 32);
    EXPECT_NE(first, second); // a fresh salt each time
    EXPECT_TRUE(CheckPassword(kPassword, first));
    EXPECT_TRUE(CheckPassword(kPassword, second));
    EXPECT_FALSE(CheckPassword(QString::fromUtf8("PÄSSWÖRD"), first));
    EXPECT_TRUE(CheckPassword(QString(), HashPassword(QString())));
}

TEST(PasswordHash, ChecksAgainstStoredValues)
{
    const struct {
        QString password, stored;
        bool matches;
    } cases[] = {
        { kPassword, kKnown, true },
        { "passwörd", kKnown, false },
        { "pässwörd ", kKnown, false },
        // the older form: Base64 without padding of the Windows-1252 bytes
        { "abc", "YWJj", true },
        { QString::fromUtf8("é"), "6Q", true },
        { QString::fromUtf8("é"), "w6k", false }, // the UTF-8 bytes are not the old form
        { "ABC", "YWJj", false },
        { "ab", "YWJj", false },
        { "", "", false },
        // malformed values match nothing
        { kPassword, "pbkdf2-sha256$", false },
        { kPassword, QString(kKnown).replace("$1000$", "$0$"), false },
        { kPassword, QString(kKnown).replace("$1000$", "$+1000$"), false },
        { kPassword, QString(kKnown).replace("$1000$", "$1e3$"), false },
        { kPassword, QString(kKnown).replace("EA==$", "EA$"), false }, // salt without padding
        { kPassword, QString(kKnown).replace("AQID", "AQ!D"), false }, // not Base64
        { kPassword, QString(kKnown).replace("AQIDBAUG", "AQID"), false }, // 13-byte salt
        { kPassword, QString(kKnown).chopped(4), false }, // short key
        { kPassword, kKnown + "$", false },
        { kPassword, QString(kKnown).replace("pbkdf2-sha256", "pbkdf2-sha1"), false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckPassword(c.password, c.stored), c.matches) << c.stored.toStdString();
}

// A users table's value is a hash, or else a clear text written before hashes.
TEST(PasswordHash, ChecksUserTableValues)
{
    const struct {
        QString password, stored;
        bool hash, matches;
    } cases[] = {
        { kPassword, kKnown, true, true },
        { "passwörd", kKnown, true, false },
        { kKnown, kKnown, true, false }, // the stored text itself is no password
        { "YWJj", "YWJj", false, true }, // clear, not the older Base64 form
        { "abc", "YWJj", false, false },
        { "secret", "secret", false, true },
        { "Secret", "secret", false, false },
        { "secret", "secret ", false, false },
        { "", "", false, true }, // a row without password, as before
        { "x", "", false, false },
        { "pbkdf2-sha256$x", "pbkdf2-sha256$x", false, true }, // malformed: a clear text
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsPasswordHash(c.stored), c.hash) << c.stored.toStdString();
        EXPECT_EQ(CheckUserPassword(c.password, c.stored), c.matches) << c.stored.toStdString();
    }
}
