/*
 * Tests drive the Windows target of the application builder through the TBuildTest fixture and
 * check what it leaves in the output folder: the program with its embedded resources, the
 * application database copied from the design, an optional skins folder and an optional installer.
 * TWindowsTargetTest seeds the design with a table whose name mixes a bracket, a quote and a
 * backtick, and with parameters the build must drop or convert. It also points the output at a
 * folder whose name holds the same characters. Each test calls Build, then reads fBuilder and
 * fLog. A closing test checks the runtime language file derived from a full language file.
 */
#include "BuildFixture.h"
#include "DesignFiles.h"
#include "ProgramResources.h"
#include "RuntimeLanguage.h"
#include "UJetConnection.h"
#include "ULang.h"
#include "UParamKeys.h"
#include "UPasswordHash.h"
#include "USimpleBase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Gives empty bytes when the file cannot be opened, so a missing file compares as empty content
// instead of stopping the test.
QByteArray ReadAll(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Tables with their declared column types and row counts.
QStringList Describe(zdb::TConnection& connection)
{
    // Builds one line per table, in the order GetTableNames returns, so two databases compare
    // equal only if they list their tables alike.
    QStringList lines;
    for (const QString& table : connection.GetTableNames()) {
        QStringList columns;
        for (const zdb::TColumnInfo& column : connection.GetColumns(table))
            columns << column.Name + ' ' + column.Type;
        // Backticks in the name are doubled before wrapping, so Odd'Name`x becomes `Odd'Name``x`
        // and the count query still parses.
        const QString quoted = '`' + QString(table).replace('`', "``") + '`';
        lines << table + " (" + columns.join(", ") + ") rows "
                + connection.Scalar("SELECT COUNT(*) FROM " + quoted).toString();
    }
    return lines;
}

// The fixture's design has one extra table with awkward quoting and three rows, plus PHP and
// Security parameters whose treatment in the built database is checked. Output goes to fOut
// instead of the fixture's default folder.
class TWindowsTargetTest : public TBuildTest {
protected:
    TWindowsTargetTest()
    {
        // The column types span counter, text, currency, date, bit and memo, so Describe shows
        // whether each declared type survives the copy.
        fDesign.Execute(
            "CREATE TABLE [Odd'Name`x] (ID COUNTER, LABEL VARCHAR(40), PRICE Currency, DAY DATETIME, "
            "OK BIT, NOTE MEMO, PRIMARY KEY (ID))");
        // The LABEL values 0, 1 and 2 come from the bound integer. The later DELETE of LABEL='0'
        // depends on them.
        for (int i = 0; i < 3; ++i)
            fDesign.Execute(
                "INSERT INTO [Odd'Name`x] (LABEL, PRICE, OK) VALUES (:L, 1.5, true)", { { "L", i } });
        // The two PHP credentials are expected to be absent from the built database, while Theme
        // is expected to be kept.
        fApplication.SetParam(TParamGroup::PHP, ParamKey::DBPwd, "php secret");
        fApplication.SetParam(TParamGroup::PHP, ParamKey::DBUser, "php user");
        fApplication.SetParam(TParamGroup::PHP, ParamKey::Theme, "kept");
        // The build is expected to turn this value into a pbkdf2-sha256 hash in the application
        // database only, leaving the design's row as written.
        fApplication.SetParam(TParamGroup::Security, ParamKey::PWD_ADMIN, "YWJj"); // "abc", older form
        // The folder name holds a space, a bracket, a quote and a backtick. Tests that call
        // fDir.WriteFile spell this name out literally, so any change must be made in both places.
        fOut = fDir.Path("out ]'`x");
    }

    TBuildOptions OutOptions() const
    {
        TBuildOptions options = Options();
        options.OutputFolder = fOut;
        return options;
    }
    // Joins with a forward slash; the expected error paths in the tests are built the same way.
    QString Out(const QString& name) const { return fOut + '/' + name; }

    QString fOut;
};

} // namespace

TEST_F(TWindowsTargetTest, ApplicationDatabaseIsACopyMarkedForTheRuntime)
{
    // An anonymous guest profile gives exactly one warning, msgAnomymousNotSupported, and the
    // build still succeeds.
    fDesign.Execute("INSERT INTO T_SECURITY_PROFIL (PROFIL, ANOMYMOUS) VALUES ('Guests', true)");
    Build(OutOptions());
    ASSERT_FALSE(fBuilder->BuildFailed()) << fLog.Lines(TLogKind::Error).join('|').toStdString();
    EXPECT_EQ(fLog.Lines(TLogKind::Warning), QStringList { BuildText("msgAnomymousNotSupported") });
    EXPECT_EQ(fBuilder->ExeFileName, Out("my_app"));
    // The database takes the program's base name plus .res.
    const QString database = Out("my_app.res");
    EXPECT_TRUE(IsSimpleDatabase(database));

    TDesignConnection application;
    application.SetDataSource(database);
    application.Open();
    // The same tables and rows, but for the parameters: two PHP settings fewer, RUNTIME more.
    const auto withParams = [&](QStringList lines) {
        // Only the T_APPLICATION row count differs from the design: two PHP rows are dropped and
        // one RUNTIME row is added. A design with 6 parameter rows thus gives 6 - 2 + 1 = 5.
        const int params = fDesign.Scalar("SELECT COUNT(*) FROM T_APPLICATION").toInt();
        // The anchored pattern touches only the T_APPLICATION line; the capture keeps its column
        // list and replaces just the count.
        lines.replaceInStrings(
            QRegularExpression("^(T_APPLICATION .*) rows \\d+$"), "\\1 rows " + QString::number(params - 1));
        return lines;
    };
    QStringList expected = withParams(Describe(fDesign));
    EXPECT_EQ(Describe(application).join('\n').toStdString(), expected.join('\n').toStdString());
    TdmApplication params(application);
    // RUNTIME=1 marks the copy as a built application database; DesignFileTest shows OpenDesign
    // refusing such a file.
    EXPECT_EQ(params.GetParamInt(TParamGroup::Windows, ParamKey::RUNTIME, 0), 1);
    EXPECT_EQ(params.GetParam(TParamGroup::PHP, ParamKey::DBPwd, "none"), "none");
    EXPECT_EQ(params.GetParam(TParamGroup::PHP, ParamKey::DBUser, "none"), "none");
    EXPECT_EQ(params.GetParam(TParamGroup::PHP, ParamKey::Theme, "none"), "kept");
    const QString password = params.GetParam(TParamGroup::Security, ParamKey::PWD_ADMIN, QString());
    EXPECT_TRUE(password.startsWith("pbkdf2-sha256$"));
    EXPECT_TRUE(CheckPassword("abc", password));
    // The writes went to the application database only.
    EXPECT_EQ(fApplication.GetParamInt(TParamGroup::Windows, ParamKey::RUNTIME, 0), 0);
    // The design keeps the older password form and the PHP secret, proving the conversion and
    // removals were done on the copy.
    EXPECT_EQ(fApplication.GetParam(TParamGroup::Security, ParamKey::PWD_ADMIN, QString()), "YWJj");
    EXPECT_EQ(fApplication.GetParam(TParamGroup::PHP, ParamKey::DBPwd, QString()), "php secret");

    // Building again refills the kept file; a table that left the design stays in it.
    application.Execute("CREATE TABLE OLD_TABLE (ID INTEGER)");
    // The copy is closed before rebuilding. RunningApplicationIsNotReplaced shows that an open
    // database makes the build fail with msgExeNotDeleting.
    application.Close();
    // Two of the three rows remain, so the refilled copy must show 2 rows instead of keeping the
    // earlier 3.
    fDesign.Execute("DELETE FROM [Odd'Name`x] WHERE LABEL='0'");
    Build(OutOptions());
    ASSERT_FALSE(fBuilder->BuildFailed()) << fLog.Lines(TLogKind::Error).join('|').toStdString();
    application.Open();
    expected = withParams(Describe(fDesign));
    // The stray table is expected to survive the rebuild. Both lists are sorted case-insensitively
    // so its position among the tables does not matter.
    expected << "OLD_TABLE (ID INTEGER) rows 0";
    expected.sort(Qt::CaseInsensitive);
    QStringList actual = Describe(application);
    actual.sort(Qt::CaseInsensitive);
    EXPECT_EQ(actual.join('\n').toStdString(), expected.join('\n').toStdString());
}

TEST_F(TWindowsTargetTest, ProgramCarriesTheRuntimeResources)
{
    Build(OutOptions());
    ASSERT_FALSE(fBuilder->BuildFailed()) << fLog.Lines(TLogKind::Error).join('|').toStdString();
    zres::TResources resources = zres::ReadResources(Out("my_app"));
    // With no icon, splash or skin set, exactly three resources are expected, and SKIN is present
    // but empty.
    EXPECT_EQ(resources.keys(), QStringList({ "LANG", "MAINICON", "SKIN" }));
    EXPECT_EQ(resources["MAINICON"], "template icon"); // no icon: the template's stays
    EXPECT_EQ(resources["LANG"], RuntimeLanguageFile(Language));
    EXPECT_EQ(resources["SKIN"], QByteArray());
    // The program begins with the runtime template's bytes, so the resources are added without
    // replacing the template content.
    EXPECT_TRUE(ReadAll(Out("my_app")).startsWith("runtime program bytes"));
    EXPECT_TRUE(QFileInfo(Out("my_app")).isExecutable());

    // The icon lives in the Common group and the splash in the Windows group. The splash's .jpeg
    // extension shows up in the resource name SPLASH_JPEG.
    fApplication.SetPictureParam(TParamGroup::Common, ParamKey::Icon, { "icon bytes", ".ico" });
    fApplication.SetParam(TParamGroup::Common, ParamKey::IconFileExt, ".ico");
    fApplication.SetPictureParam(TParamGroup::Windows, ParamKey::WinSplash, { "splash bytes", ".jpeg" });
    fApplication.SetParam(TParamGroup::Windows, ParamKey::WinSplashFileExt, ".jpeg");
    fApplication.SetParam(TParamGroup::Windows, ParamKey::Skin, "blue");
    Build(OutOptions());
    ASSERT_FALSE(fBuilder->BuildFailed()) << fLog.Lines(TLogKind::Error).join('|').toStdString();
    resources = zres::ReadResources(Out("my_app"));
    EXPECT_EQ(resources.keys(), QStringList({ "LANG", "MAINICON", "SKIN", "SPLASH_JPEG" }));
    EXPECT_EQ(resources["MAINICON"], "icon bytes");
    EXPECT_EQ(resources["SPLASH_JPEG"], "splash bytes");
    EXPECT_EQ(resources["SKIN"], "blue skin");

    // A skin that is not installed, or a name that leads out of the skins folder: the target
    // stops on the error naming the file, and the program built before stays.
    for (const char* skin : { "Purple", "../Skins/Blue" }) {
        // Both names are refused with an error naming fProgramFolder/Skins/<name>.asz. The second
        // one is refused even though it leads back to the existing Blue.asz.
        fApplication.SetParam(TParamGroup::Windows, ParamKey::Skin, skin);
        Build(OutOptions());
        EXPECT_TRUE(fBuilder->BuildFailed()) << skin;
        EXPECT_EQ(fLog.Lines(TLogKind::Error),
            QStringList { BuildText("msgSkinNotFound").arg(fProgramFolder + "/Skins/" + skin + ".asz") })
            << skin;
        EXPECT_TRUE(fLog.Has(TLogKind::Step, BuildText("msgBuildApplicationAborted").arg("Windows") + '\n')) << skin;
        // The failed build left the earlier program in place, still carrying the blue skin from
        // the previous successful build.
        EXPECT_EQ(zres::ReadResources(Out("my_app"))["SKIN"], "blue skin") << skin;
    }
}

TEST_F(TWindowsTargetTest, RunningApplicationIsNotReplaced)
{
    Build(OutOptions());
    ASSERT_FALSE(fBuilder->BuildFailed());
    // These bytes are the baseline; the blocked rebuild below must leave them unchanged.
    const QByteArray program = ReadAll(Out("my_app"));
    {
        // Holding the built database open stands in for a running application. The connection
        // closes at the end of this block, before the program bytes are compared.
        TDesignConnection running;
        running.SetDataSource(Out("my_app.res"));
        running.Open();
        Build(OutOptions());
        EXPECT_EQ(fLog.Lines(TLogKind::Error), QStringList { BuildText("msgExeNotDeleting") });
    }
    EXPECT_EQ(ReadAll(Out("my_app")), program);

    // A missing runtime template fails the target with the file's error.
    QFile::remove(fProgramFolder + "/Targets/Windows/Veruvira");
    Build(OutOptions());
    ASSERT_EQ(fLog.Lines(TLogKind::Error).size(), 1);
    EXPECT_TRUE(fLog.Lines(TLogKind::Error)[0].contains("Veruvira"));
}

TEST_F(TWindowsTargetTest, SkinsFolderOnlyWhenBuilt)
{
    // Selectable skins make the build copy the installed Blue and Green skins into the output
    // folder's skins subfolder.
    fApplication.SetParamInt(TParamGroup::Windows, ParamKey::SkinSelectable, 1);
    Build(OutOptions());
    ASSERT_FALSE(fBuilder->BuildFailed());
    EXPECT_EQ(ReadAll(Out("skins/Blue.asz")), "blue skin");
    EXPECT_EQ(ReadAll(Out("skins/Green.asz")), "green skin");

    // Turning the option off removes the skins folder that an earlier build made.
    fApplication.SetParamInt(TParamGroup::Windows, ParamKey::SkinSelectable, 0);
    Build(OutOptions());
    EXPECT_FALSE(QFileInfo::exists(Out("skins")));

    // A folder of the user's under that name is left alone either way.
    fDir.WriteFile("out ]'`x/skins/mine.txt", "mine");
    // The skins folder written just above has no .built-skins marker. After the next two builds,
    // with the option off and then on, the folder is expected to hold only mine.txt, hidden files
    // included.
    Build(OutOptions());
    fApplication.SetParamInt(TParamGroup::Windows, ParamKey::SkinSelectable, 1);
    Build(OutOptions());
    EXPECT_EQ(QDir(Out("skins")).entryList(QDir::Files | QDir::Hidden), QStringList { "mine.txt" });
}

TEST_F(TWindowsTargetTest, UnsoundBuildKeepsThePreviousApplication)
{
    fApplication.SetParamInt(TParamGroup::Windows, ParamKey::SkinSelectable, 1);
    Build(OutOptions());
    ASSERT_FALSE(fBuilder->BuildFailed()) << fLog.Lines(TLogKind::Error).join('|').toStdString();
    // The previous program and database are kept as bytes, to prove that nothing from the failed
    // build replaces them.
    const QByteArray program = ReadAll(Out("my_app"));
    const QByteArray database = ReadAll(Out("my_app.res"));

    // What a killed build left, and a runtime template that cannot run, so that the program
    // built from it fails its check: nothing is delivered.
    fDir.WriteFile("out ]'`x/.my_app.build~/files/my_app", "half a program");
    const QString runtime = fProgramFolder + "/Targets/Windows/Veruvira";
    const QFile::Permissions runnable = QFile::permissions(runtime);
    // Without execute permission, the program built from the template fails its check and the
    // build reports msgBuiltFileUnsound.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner);
    // Emptying the table and removing Green.asz change what a delivered build would contain. An
    // unchanged database and an unchanged skins/Green.asz therefore show that nothing was
    // delivered.
    fDesign.Execute("DELETE FROM [Odd'Name`x]");
    QFile::remove(fProgramFolder + "/Skins/Green.asz");
    Build(OutOptions());
    // The error names the staging copy under .my_app.build~/files, which is the same path where
    // the killed build's leftover was written.
    EXPECT_EQ(fLog.Lines(TLogKind::Error),
        QStringList { BuildText("msgBuiltFileUnsound").arg(fOut + "/.my_app.build~/files/my_app") });
    EXPECT_EQ(ReadAll(Out("my_app")), program);
    EXPECT_EQ(ReadAll(Out("my_app.res")), database);
    EXPECT_EQ(ReadAll(Out("skins/Green.asz")), "green skin");
    // After the failure the whole staging folder is gone, leftover included.
    EXPECT_FALSE(QFileInfo::exists(Out(".my_app.build~")));

    // Built again, the skins folder holds only the designer's skins.
    QFile::setPermissions(runtime, runnable);
    Build(OutOptions());
    ASSERT_FALSE(fBuilder->BuildFailed()) << fLog.Lines(TLogKind::Error).join('|').toStdString();
    // Green.asz is gone because it is no longer installed. The .built-skins file is the marker
    // that sets a built skins folder apart from a user's folder of that name.
    EXPECT_EQ(QDir(Out("skins")).entryList(QDir::Files | QDir::Hidden, QDir::Name),
        (QStringList { ".built-skins", "Blue.asz" }));
    // Nothing else stays in the output folder: no staging folder and no leftovers.
    EXPECT_EQ(QDir(fOut).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
        (QStringList { "my_app", "my_app.res", "skins" }));
}

TEST_F(TWindowsTargetTest, DesignNamedInOtherLetters)
{
    TBuildOptions options = OutOptions();
    // The design name is in Cyrillic; in this case the program name is expected to be the design's
    // base name in lower case.
    options.DesignFile = fDir.Path(QString::fromUtf8("Контакты.rivo"));
    Build(options);
    ASSERT_FALSE(fBuilder->BuildFailed()) << fLog.Lines(TLogKind::Error).join('|').toStdString();
    EXPECT_EQ(fBuilder->ExeFileName, Out(QString::fromUtf8("контакты")));
    EXPECT_TRUE(QFileInfo(Out(QString::fromUtf8("контакты.res"))).isFile());
}

TEST_F(TWindowsTargetTest, Installer)
{
    // Setup=1 asks for an installer, and the Title is expected as the first line of the licence
    // text.
    fApplication.SetParamInt(TParamGroup::Windows, ParamKey::Setup, 1);
    fApplication.SetParam(TParamGroup::Common, ParamKey::Title, "Shop");

    // No compiler installed: a warning, and the program stays.
    Build(OutOptions());
    // Without a compiler, the installer step only warns, and the build still delivers the program.
    EXPECT_FALSE(fBuilder->BuildFailed());
    EXPECT_TRUE(fLog.Has(TLogKind::Warning, BuildText("msgApplicationSetupAborted")));
    EXPECT_EQ(fBuilder->ExeFileName, Out("my_app"));

    // A compiler that fails: an error, and the program and its database stay.
    const QString compiler = fProgramFolder + "/Targets/Windows/Setup/compiler/iscc";
    // This stub compiler prints to stderr and exits with 2. Its stderr text is expected in the log
    // as an Info entry, beside the error.
    fDir.WriteFile(
        "program/Targets/Windows/Setup/compiler/iscc", "#!/bin/sh\necho cannot compile >&2\nexit 2\n");
    QFile::setPermissions(compiler, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    Build(OutOptions());
    EXPECT_EQ(fLog.Lines(TLogKind::Error), QStringList { BuildText("msgApplicationSetupAborted") });
    EXPECT_TRUE(fLog.Has(TLogKind::Info, "cannot compile"));
    EXPECT_TRUE(QFileInfo::exists(Out("my_app")));
    EXPECT_TRUE(QFileInfo::exists(Out("my_app.res")));

    // A working compiler: the installer alone is left, made from the filled script.
    fDir.WriteFile("program/Targets/Windows/Setup/compiler/iscc",
        "#!/bin/sh\n"
        "dir=$(sed -n 's/^OutputDir=//p' \"$1\" | tr -d '\\r')\n"
        "name=$(sed -n 's/^OutputBaseFilename=//p' \"$1\" | tr -d '\\r')\n"
        "lic=$(sed -n 's/^LicenseFile=//p' \"$1\" | tr -d '\\r')\n"
        "cp \"$1\" \"$dir/seen.iss\" && cp \"$lic\" \"$dir/seen.lic\" && echo setup > \"$dir$name\"\n");
    // The stub reads OutputDir, OutputBaseFilename and LicenseFile from the script it is given,
    // dropping carriage returns. It copies the script and licence beside the output, and writes
    // "setup" to $dir$name with no separator. OutputDir must therefore end with a slash for
    // Setupmy_app to land in fOut.
    Build(OutOptions());
    ASSERT_FALSE(fBuilder->BuildFailed()) << fLog.Lines(TLogKind::Error).join('|').toStdString();
    EXPECT_EQ(fBuilder->ExeFileName, Out("Setupmy_app"));
    EXPECT_EQ(ReadAll(Out("Setupmy_app")), "setup\n");
    // Once the installer is made, the separate program and database are removed, so ExeFileName
    // names the installer.
    EXPECT_FALSE(QFileInfo::exists(Out("my_app")));
    EXPECT_FALSE(QFileInfo::exists(Out("my_app.res")));
    const QString script = QString::fromLatin1(ReadAll(Out("seen.iss")));
    // No unfilled <# placeholder may remain, and lines end in CRLF.
    EXPECT_FALSE(script.contains("<#")) << script.toStdString();
    EXPECT_TRUE(script.contains("AppName=my_app\r\n"));
    // With no author set, the publisher is expected to be a single dot.
    EXPECT_TRUE(script.contains("AppPublisher=.\r\n"));
    // Skins are not selectable here, so the skins source lines stay commented out.
    EXPECT_TRUE(script.contains(";Source: \"" + fOut + "/skins")); // skins lines stay commented
    EXPECT_TRUE(ReadAll(Out("seen.lic")).startsWith("Shop\r\nCopyright \r\n"));
}

TEST(RuntimeLanguage, RenamedSectionsWithKeysInOrder)
{
    TTestDir dir;
    dir.WriteFile("lang.lng",
        "[frmMain]\nCaption=Designer\n"
        "[frmRMain]\nzeta=Z\nCaption=Runtime\nmsgTwo=one\\ntwo\n"
        "[TDBGridEx]\nmsgSort=Sort \xe9\n"
        "[frmRLogin]\nbtnOk.Caption=OK\n"
        "[Buttons]\nCancel=Annuler\n"
        "[frmSelectSkin]\nCaption=Skin\n"
        "[frmRUnknown]\nx=1\n"
        "[Language]\nLocale=fr_FR\n");
    TLanguage language;
    language.SetFileName(dir.Path("lang.lng"));
    // Runtime sections are renamed (frmRMain to frmMain, frmRLogin to frmLogin) and replace the
    // designer's frmMain. frmRUnknown is dropped, while TDBGridEx, frmSelectSkin and Buttons are
    // kept. Sections come out in the order shown, with [Language] first, and keys keep their input
    // order (zeta before Caption). Lines end in CRLF, the escaped \n stays literal, and the
    // non-ASCII byte passes through unchanged.
    EXPECT_EQ(RuntimeLanguageFile(language),
        QByteArray("[Language]\r\nLocale=fr_FR\r\n"
                   "[frmLogin]\r\nbtnOk.Caption=OK\r\n"
                   "[frmMain]\r\nzeta=Z\r\nCaption=Runtime\r\nmsgTwo=one\\ntwo\r\n"
                   "[TDBGridEx]\r\nmsgSort=Sort \xe9\r\n"
                   "[frmSelectSkin]\r\nCaption=Skin\r\n"
                   "[Buttons]\r\nCancel=Annuler\r\n"));
}
