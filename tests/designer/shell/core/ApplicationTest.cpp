/*
 * Tests of TdmApplication's parameter store, T_APPLICATION, through the TDesignTest fixture, which
 * supplies fApplication, fConnection and the Exec, Count and Value helpers. A row is keyed by
 * group number (PAPPLICATION) and name (PNAME); it holds text in PVALUE and a picture in BVALUE,
 * so a key's text and its picture share one row. The tests cover defaults, case-insensitive names,
 * the picture-extension check, writing a blob to a file, and writes raising EZidoError on a closed
 * connection.
 */
#include "DesignFixture.h"

#include "UParamKeys.h"

#include <QFile>

namespace {

using ApplicationTest = TDesignTest;

// Used only as opaque picture bytes that are stored and compared.
const QByteArray Png = QByteArray::fromHex("89504e470d0a1a0a0000000d49484452");

// Named bindings for the :G and :K placeholders of the row queries below.
QVariantMap Key(int group, const QString& key)
{
    return { { "G", group }, { "K", key } };
}

} // namespace

TEST_F(ApplicationTest, GetParamIntFallsBackOnEverythingButAnInteger)
{
    struct {
        const char* stored; // nullptr: no row
        int expected;
    } const cases[] = { { nullptr, 7 }, { "", 7 }, { "abc", 7 }, { "1x", 7 }, { "1", 1 }, { "-12", -12 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(no row)");
        // Clearing the table first gives the no-row case an empty table and keeps rows from
        // earlier cases out.
        Exec("DELETE FROM T_APPLICATION");
        if (c.stored)
            fApplication.SetParam(TParamGroup::Windows, ParamKey::Selected, c.stored);
        EXPECT_EQ(fApplication.GetParamInt(TParamGroup::Windows, ParamKey::Selected, 7), c.expected);
    }
}

TEST_F(ApplicationTest, GetParamGivesTheDefaultForEmptyOrMissingAndIgnoresCase)
{
    EXPECT_EQ(fApplication.GetParam(TParamGroup::Common, ParamKey::Author, "."), ".");
    fApplication.SetParam(TParamGroup::Common, ParamKey::Author, "");
    // Stored empty text reads the same as no row: the default comes back.
    EXPECT_EQ(fApplication.GetParam(TParamGroup::Common, ParamKey::Author, "."), ".");
    fApplication.SetParam(TParamGroup::Windows, ParamKey::Setup, "1");
    // The lowercase name finds the row stored as Setup.
    EXPECT_EQ(fApplication.GetParam(TParamGroup::Windows, "setup", "0"), "1");
    EXPECT_EQ(fApplication.GetParam(TParamGroup::Common, "setup", "0"), "0"); // groups are apart
}

TEST_F(ApplicationTest, SetParamWithKeysOfDifferentCaseKeepsOneRow)
{
    fApplication.SetParam(TParamGroup::Common, ParamKey::Title, "Première");
    fApplication.SetParam(TParamGroup::Common, "title", "Seconde");
    fApplication.SetParam(TParamGroup::PHP, ParamKey::Title, "Autre groupe");
    // Both Common writes share one row and the last value wins; the PHP row is separate.
    EXPECT_EQ(Count("T_APPLICATION WHERE PAPPLICATION=0"), 1);
    EXPECT_EQ(Value("SELECT PVALUE FROM T_APPLICATION WHERE PAPPLICATION=0").toString(), "Seconde");
    EXPECT_EQ(fApplication.GetParam(TParamGroup::PHP, ParamKey::Title, {}), "Autre groupe");
}

TEST_F(ApplicationTest, TextAndPictureOfOneKeyLiveInOneRow)
{
    fApplication.SetParam(TParamGroup::Common, ParamKey::Icon, "");
    fApplication.SetPictureParam(TParamGroup::Common, ParamKey::Icon, { Png, ".png" });
    fApplication.SetPictureParam(TParamGroup::Windows, ParamKey::WinSplash, { Png, ".png" });
    fApplication.SetParam(TParamGroup::Windows, "winsplash", "text");

    const QString sql = "SELECT %1 FROM T_APPLICATION WHERE PAPPLICATION=:G AND PNAME=:K";
    // Text and picture for one key make one row, whichever is written first.
    EXPECT_EQ(Count("T_APPLICATION"), 2);
    EXPECT_EQ(Value(sql.arg("BVALUE"), Key(0, "Icon")).toByteArray(), Png);
    // The empty text was stored as an empty value, not as NULL.
    EXPECT_FALSE(Value(sql.arg("PVALUE"), Key(0, "Icon")).isNull());
    EXPECT_EQ(Value(sql.arg("BVALUE"), Key(2, "WinSplash")).toByteArray(), Png);
    EXPECT_EQ(Value(sql.arg("PVALUE"), Key(2, "WinSplash")).toString(), "text");
}

TEST_F(ApplicationTest, GetPictureParamTakesOnlyASafeExtension)
{
    fApplication.SetPictureParam(TParamGroup::Common, ParamKey::Icon, { Png, ".png" });
    struct {
        const char* ext;
        bool read;
    } const cases[] = { { ".png", true }, { "jpeg", true }, { ".0123456789", true }, { "", false }, { ".", false },
        { ".01234567890", false }, { "../../x", false }, { ".p ng", false }, { ".tar.gz", false },
        { ".p\xc3\xa9", false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ext);
        const QString ext = QString::fromUtf8(c.ext);
        TPictureData picture { "old", ".bmp" };
        fApplication.GetPictureParam(TParamGroup::Common, ParamKey::Icon, ext, picture);
        EXPECT_EQ(picture.Bytes, c.read ? Png : QByteArray("old"));
        EXPECT_EQ(picture.Extension, c.read ? ext : QString(".bmp"));
    }
    TPictureData missing { "old", ".bmp" };
    // A key with no stored picture also leaves the caller's picture as it was.
    fApplication.GetPictureParam(TParamGroup::Windows, ParamKey::WinSplash, ".png", missing);
    EXPECT_EQ(missing.Bytes, "old");
}

TEST_F(ApplicationTest, AnEmptyPictureLeavesTheStoredOneAndErasingStoresNullAndKeepsTheText)
{
    fApplication.SetParam(TParamGroup::Linux, ParamKey::LinuxSplash, "kept");
    fApplication.SetPictureParam(TParamGroup::Linux, ParamKey::LinuxSplash, { Png, ".png" });
    // An empty picture does not overwrite the stored one.
    fApplication.SetPictureParam(TParamGroup::Linux, ParamKey::LinuxSplash, {});
    EXPECT_EQ(Value("SELECT BVALUE FROM T_APPLICATION WHERE PAPPLICATION=6").toByteArray(), Png);
    // An empty picture for a key with no row creates no row.
    fApplication.SetPictureParam(TParamGroup::Mac, ParamKey::MacSplash, {});
    EXPECT_EQ(Count("T_APPLICATION WHERE PAPPLICATION=7"), 0);

    // Erasing sets BVALUE to NULL and keeps the text, after which the picture reads back empty.
    fApplication.ErasePictureParam(TParamGroup::Linux, ParamKey::LinuxSplash);
    EXPECT_TRUE(Value("SELECT BVALUE FROM T_APPLICATION WHERE PAPPLICATION=6").isNull());
    EXPECT_EQ(fApplication.GetParam(TParamGroup::Linux, ParamKey::LinuxSplash, {}), "kept");
    TPictureData picture;
    fApplication.GetPictureParam(TParamGroup::Linux, ParamKey::LinuxSplash, ".png", picture);
    EXPECT_TRUE(picture.IsEmpty());
}

TEST_F(ApplicationTest, GetBlobParamToFileWritesOnlyAStoredBlob)
{
    const QString file = fDir.Path("splash.png");
    fApplication.SetParam(TParamGroup::Windows, ParamKey::WinSplash, "text only");
    fApplication.GetBlobParamToFile(TParamGroup::Windows, ParamKey::WinSplash, file);
    // Neither a text-only row nor a missing key creates the file.
    fApplication.GetBlobParamToFile(TParamGroup::Windows, "missing", file);
    EXPECT_FALSE(QFile::exists(file));

    fApplication.SetPictureParam(TParamGroup::Windows, ParamKey::WinSplash, { Png, ".png" });
    fApplication.GetBlobParamToFile(TParamGroup::Windows, ParamKey::WinSplash, file);
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), Png);

    // A file that cannot be written raises EZidoError.
    EXPECT_THROW(fApplication.GetBlobParamToFile(
                     TParamGroup::Windows, ParamKey::WinSplash, fDir.Path("no/such/folder/splash.png")),
        EZidoError);
}

TEST_F(ApplicationTest, FailedWritesRaise)
{
    // With the connection closed, every kind of write raises EZidoError.
    fConnection.Close();
    EXPECT_THROW(fApplication.SetParam(TParamGroup::Common, ParamKey::Title, "x"), EZidoError);
    EXPECT_THROW(fApplication.SetParamInt(TParamGroup::Common, ParamKey::HvPub, 1), EZidoError);
    EXPECT_THROW(fApplication.SetPictureParam(TParamGroup::Common, ParamKey::Icon, { Png, ".png" }), EZidoError);
}
