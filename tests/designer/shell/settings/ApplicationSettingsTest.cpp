/*
 * Checks loading and saving of the application settings. Tests cover the defaults of an empty
 * design, a round trip of the settings with the six target selections, and erased pictures stored
 * as null. They also cover pictures the loader could not read, rollback of a failed save, the
 * choice of initial targets, and theme names and the default licence read from files. Loads go
 * through an application module on the fixture's connection. Stored queries T_APPLICATION directly
 * and picks either the text column PVALUE or the binary column BVALUE.
 */
#include "ApplicationSettings.h"
#include "Connection.h"
#include "Cp1252.h"
#include "DesignFiles.h"
#include "Errors.h"
#include "TestSupport.h"
#include "ULang.h"
#include "UParamKeys.h"

#include <gtest/gtest.h>

namespace {

// Fixed bytes used as picture content; the tests compare them byte for byte.
const QByteArray Png = QByteArray::fromHex("89504e470d0a1a0a0000000d49484452");

class Settings : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteNewDesign(fDir.Path("design.rivo"));
        OpenForTest(fDesign, fDir.Path("design.rivo"));
    }
    // The column name is spliced into the query text, while the group and key are bound. A missing
    // row comes back as a null QVariant.
    QVariant Stored(TParamGroup group, const QString& key, const char* column = "PVALUE")
    {
        return fDesign.Scalar(
            QString("SELECT %1 FROM T_APPLICATION WHERE PAPPLICATION=:G AND PNAME=:K").arg(column),
            { { "G", int(group) }, { "K", key } });
    }

    TTestDir fDir;
    zdb::TConnection fDesign;
    TdmApplication fApplication { fDesign };
};

// Values that differ from an empty design's defaults, such as MultiTarget and DefLicense. Only the
// icon and the Linux splash get pictures.
TApplicationSettings Sample()
{
    TApplicationSettings s;
    s.Title = "Stock";
    s.Version = "1.2";
    s.Author = "Ann";
    s.Description = "Line one\nLine two";
    s.Path = "/out";
    s.MultiTarget = true;
    s.HvPub = true;
    s.Pictures[spIcon] = { Png, ".ico" };
    s.Pictures[spLinuxSplash] = { Png, ".png" };
    // One flag per target, in the same index order as TargetPaths below.
    s.Selected = { true, false, true, false, false, false };
    s.TargetPaths = { "/win", "/php", "/jsc", "/android", "/linux", "/mac" };
    s.Skin = "Sand";
    s.SkinSelectable = true;
    s.Setup = true;
    s.Debug = true;
    s.License = "Mine";
    s.DefLicense = false;
    s.PHPTheme = "Blue";
    s.JscTheme = "Plain";
    s.DBHost = "db.example";
    s.DB = "stock";
    s.DBUser = "web";
    // A non-ASCII letter checks that the password is stored as typed, with no re-encoding.
    s.DBPwd = "s3cr3t é";
    return s;
}

void ExpectSame(const TApplicationSettings& a, const TApplicationSettings& b)
{
    EXPECT_EQ(a.Title, b.Title);
    EXPECT_EQ(a.Version, b.Version);
    EXPECT_EQ(a.Author, b.Author);
    EXPECT_EQ(a.Description, b.Description);
    EXPECT_EQ(a.Path, b.Path);
    EXPECT_EQ(a.MultiTarget, b.MultiTarget);
    EXPECT_EQ(a.HvPub, b.HvPub);
    for (int i = 0; i < spCount; ++i) {
        EXPECT_EQ(a.Pictures[i].Bytes, b.Pictures[i].Bytes) << i;
        // A picture that is empty in a must come back with an empty extension, whatever extension
        // a held.
        EXPECT_EQ(a.Pictures[i].IsEmpty() ? QString() : a.Pictures[i].Extension, b.Pictures[i].Extension)
            << i;
    }
    EXPECT_EQ(a.Selected, b.Selected);
    EXPECT_EQ(a.TargetPaths, b.TargetPaths);
    EXPECT_EQ(a.Skin, b.Skin);
    EXPECT_EQ(a.SkinSelectable, b.SkinSelectable);
    EXPECT_EQ(a.Setup, b.Setup);
    EXPECT_EQ(a.Debug, b.Debug);
    EXPECT_EQ(a.License, b.License);
    EXPECT_EQ(a.DefLicense, b.DefLicense);
    EXPECT_EQ(a.PHPTheme, b.PHPTheme);
    EXPECT_EQ(a.JscTheme, b.JscTheme);
    EXPECT_EQ(a.DBHost, b.DBHost);
    EXPECT_EQ(a.DB, b.DB);
    EXPECT_EQ(a.DBUser, b.DBUser);
    EXPECT_EQ(a.DBPwd, b.DBPwd);
}

} // namespace

TEST_F(Settings, AnEmptyDesignGivesTheReadersDefaults)
{
    const TApplicationSettings s = LoadApplicationSettings(fApplication);
    EXPECT_TRUE(s.DefLicense);
    EXPECT_FALSE(s.MultiTarget);
    // An empty design selects no target at all.
    EXPECT_EQ(s.Selected, (std::array<bool, kTargetCount> {}));
    EXPECT_TRUE(s.Pictures[spIcon].IsEmpty());
}

TEST_F(Settings, WhatIsSavedLoadsBackWithSelectedForAllSixTargets)
{
    const TApplicationSettings saved = Sample();
    SaveApplicationSettings(fDesign, saved);
    ExpectSame(saved, LoadApplicationSettings(fApplication));
    for (int i = 0; i < kTargetCount; ++i)
        EXPECT_EQ(Stored(TargetGroup(i), ParamKey::Selected).toString(), saved.Selected[i] ? "1" : "0") << i;
    EXPECT_EQ(Stored(TParamGroup::PHP, ParamKey::DBPwd).toString(),
        saved.DBPwd); // the PHP target reads it as typed
    EXPECT_EQ(Stored(TParamGroup::Common, ParamKey::Icon).toString(), ""); // text and picture in one row
    EXPECT_EQ(Stored(TParamGroup::Common, ParamKey::IconFileExt).toString(), ".ico");
}

TEST_F(Settings, AnErasedPictureIsStoredAsNullWithAnEmptyExtension)
{
    TApplicationSettings s = Sample();
    // A second picture, saved beside the Linux splash, must come through the later erase
    // untouched.
    s.Pictures[spAndroidSplash] = { Png, ".jpg" };
    SaveApplicationSettings(fDesign, s);
    s.Pictures[spLinuxSplash] = {};
    // Only the Erased flag clears a stored picture. An empty picture without it is left as stored,
    // as the next test shows.
    s.Erased[spLinuxSplash] = true;
    SaveApplicationSettings(fDesign, s);
    EXPECT_TRUE(Stored(TParamGroup::Linux, ParamKey::LinuxSplash, "BVALUE").isNull());
    EXPECT_EQ(Stored(TParamGroup::Linux, ParamKey::LinuxSplashFileExt).toString(), "");
    EXPECT_EQ(Stored(TParamGroup::Android, ParamKey::AndroidSplash, "BVALUE").toByteArray(), Png);
    EXPECT_EQ(Stored(TParamGroup::Android, ParamKey::AndroidSplashFileExt).toString(), ".jpg");
}

TEST_F(Settings, APictureTheWindowCouldNotReadOutlivesASaveWithItsExtension)
{
    // Seventy bytes that are not an image. Together with each extension case below, this makes the
    // loader return an empty icon.
    const QByteArray icon(70, 'i');
    const struct {
        const char* ext; // nullptr: no IconFileExt row
    } cases[] = { { nullptr }, { "" }, { "../x" }, { ".toolongextension" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ext ? c.ext : "(no row)");
        // The table is emptied on every pass, so no row from the previous case is left behind.
        fDesign.Execute("DELETE FROM T_APPLICATION");
        fApplication.SetPictureParam(TParamGroup::Common, ParamKey::Icon, { icon, ".ico" });
        if (c.ext)
            fApplication.SetParam(TParamGroup::Common, ParamKey::IconFileExt, c.ext);
        const TApplicationSettings loaded = LoadApplicationSettings(fApplication);
        ASSERT_TRUE(loaded.Pictures[spIcon].IsEmpty());
        SaveApplicationSettings(fDesign, loaded);
        // Saving an empty icon that was never erased leaves the stored bytes in place.
        EXPECT_EQ(Stored(TParamGroup::Common, ParamKey::Icon, "BVALUE").toByteArray(), icon);
        const QVariant ext = Stored(TParamGroup::Common, ParamKey::IconFileExt);
        // The extension row is left exactly as it was. An absent row stays null, and a present one
        // keeps its text, even "../x".
        EXPECT_EQ(ext.isNull(), !c.ext);
        EXPECT_EQ(ext.toString(), QString(c.ext));
    }
}

TEST_F(Settings, AFailedSaveLeavesEveryStoredParameterAsItWas)
{
    const TApplicationSettings before = Sample();
    SaveApplicationSettings(fDesign, before);
    // The trigger aborts only an UPDATE of the Theme rows, so it relies on the first save having
    // created them. The save reaches it after other rows have already changed.
    fDesign
        .PrepareNative("CREATE TRIGGER refuse BEFORE UPDATE ON T_APPLICATION WHEN NEW.PNAME='Theme' "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END")
        .Execute();
    TApplicationSettings after = before;
    after.Title = "Changed";
    after.Selected = { true, true, false, false, false, false };
    EXPECT_THROW(SaveApplicationSettings(fDesign, after), std::exception);
    // No transaction may stay open, and every row, including the title and the selections, must
    // load back as before.
    EXPECT_FALSE(fDesign.InTransaction());
    ExpectSame(before, LoadApplicationSettings(fApplication));
}

TEST(TargetChoice, OfferedStoredTargetsElseWindows)
{
    using A = std::array<bool, kTargetCount>;
    // Worked cases: with nothing stored, Windows alone is chosen. In multi mode, stored PHP and
    // Jsc stay as stored. In single mode, the same two give only the first, PHP. Stored flags on
    // targets 3 to 5 alone give Windows.
    struct {
        bool multi;
        A stored, chosen;
    } const cases[] = {
        { false, A {}, A { true } },
        { true, A {}, A { true } },
        { true, A { false, true, true }, A { false, true, true } },
        { false, A { false, true, true }, A { false, true } },
        { true, A { false, false, false, true, true, true }, A { true } }, // never offered
        { false, A { true, true }, A { true } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(InitialTargets(c.multi, c.stored), c.chosen);
}

TEST(TargetFiles, ThemesAndTheDefaultAgreement)
{
    TTestDir dir;
    // Only .png files directly in the folder become themes, named without the extension, with
    // "Amber" ahead of "blue". The css file in a subfolder and the text file give none.
    for (const char* name : { "Targets/PHP/blue.png", "Targets/PHP/Amber.png", "Targets/PHP/blue/style.css",
             "Targets/PHP/readme.txt" })
        dir.WriteFile(name, "x");
    EXPECT_EQ(ListThemes(dir.Path("Targets/PHP")), QStringList({ "Amber", "blue" }));

    // The licence file is named after the language file and written in code page 1252.
    dir.WriteFile("Targets/Windows/Setup/Français.lic", StringToCp1252("Contrat de <#TITLE> \u00e9"));
    EXPECT_EQ(ReadDefaultLicense(dir.Path(), "/langs/Français.lng"), "Contrat de <#TITLE> \u00e9");
    // When no licence exists for the language, an EZidoError is thrown.
    EXPECT_THROW(ReadDefaultLicense(dir.Path(), "/langs/English.lng"), EZidoError);
}
