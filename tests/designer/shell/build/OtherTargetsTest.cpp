/*
 * Tests the builds of the targets other than Windows, each run alone into the folder "out": the
 * tab-separated table dumps, Android, Jsc, PHP and Linux. The TOtherTargetsTest constructor turns
 * Windows off, and BuildOnly selects one group and runs a build with "out" as the output folder.
 * Groups selected earlier stay selected unless a test turns them off. Files lists hidden entries
 * too and sorts by name, so any leftover file in the output fails an exact comparison. Results are
 * read back as raw bytes, as Cp1252 text or through the SQLite API.
 */
#include "OtherTargets.h"
#include "BuildFixture.h"
#include "BuildFolders.h"
#include "Cp1252.h"
#include "DTools.h"
#include "PackageWriter.h"
#include "RuntimeLanguage.h"
#include "TableDump.h"
#include "ULang.h"
#include "UParamKeys.h"
#include "UPasswordHash.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <sqlite3.h>

namespace {

QByteArray ReadAll(const QString& fileName)
{
    QFile file(fileName);
    // A missing file reads as "<missing>", which no expected content equals, so the comparison
    // fails with a readable value.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QStringList Files(const QString& folder)
{
    // Hidden entries are included so staging leftovers or dot files appear in comparisons.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// The tables of a plain SQLite file, or "<not sqlite>".
QStringList SqliteTables(const QString& fileName)
{
    sqlite3* db = nullptr;
    QStringList tables;
    // The database is opened read-only. If the open fails the list is empty, and closing a null
    // handle does nothing.
    if (sqlite3_open_v2(QFile::encodeName(fileName).constData(), &db, SQLITE_OPEN_READONLY, nullptr)
        == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        // Table names come in name order. If the query cannot be prepared, the list holds "<not
        // sqlite>".
        if (sqlite3_prepare_v2(
                db, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name", -1, &s, nullptr)
            == SQLITE_OK)
            while (sqlite3_step(s) == SQLITE_ROW)
                tables << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        else
            tables << "<not sqlite>";
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return tables;
}

class TOtherTargetsTest : public TBuildTest {
protected:
    TOtherTargetsTest()
    {
        Select(TParamGroup::Windows, 0);
        // The trailing slash lets tests append file names directly, as fOut + "T_FORM.dbtext".
        fOut = fDir.Path("out") + '/';
    }
    // Builds `group` alone into the folder "out".
    void BuildOnly(TParamGroup group)
    {
        // Only this group is switched on. Groups turned on before stay on.
        Select(group, 1);
        TBuildOptions options = Options();
        options.OutputFolder = fOut;
        Build(options);
    }
    // The same name the build gives its output; "My App.rivo" gives my_app in the Linux files.
    QString App() const { return ApplicationName(fDesignFile); }
    QString fOut;
};

} // namespace

TEST_F(TOtherTargetsTest, DumpValuesAndLines)
{
    fDesign.Execute("CREATE TABLE T_X (A MEMO, B BIT, C LongBinary, D VARCHAR(10), E INTEGER)");
    // An empty table still gives the header line: each column name followed by a tab, then CRLF.
    EXPECT_EQ(TableDump(fDesign, "T_X", QString(), QString()), "A\tB\tC\tD\tE\t\r\n"); // empty: header only
    fDesign.Execute("INSERT INTO T_X VALUES (:A, true, :C, NULL, 7)",
        { { "A", QString("a\tb\r\nc") }, { "C", QByteArray("abc") } });
    fDesign.Execute("INSERT INTO T_X VALUES (:A, false, NULL, 'back\\slash', NULL)",
        { { "A", QString::fromUtf8("été €") } });
    // Tab and CRLF inside a memo become the escapes \t and \n. A bit becomes 1 or 0 and NULL an
    // empty field. A backslash in plain text stays as it is. The filter keeps both rows, and "E
    // DESC" puts 7 first. Text is written one byte per character, so the accented line is compared
    // as bytes.
    EXPECT_EQ(TableDump(fDesign, "T_X", "E IS NULL OR E=7", "E DESC"),
        "A\tB\tC\tD\tE\t\r\n"
        "a\\tb\\nc\t1\tYWJj=\t\t7\t\r\n"
        "\xe9t\xe9 \x80\t0\t\tback\\slash\t\t\r\n");
}

TEST_F(TOtherTargetsTest, AndroidDumpsInItsOrderWithTheHashedPassword)
{
    fApplication.SetParam(TParamGroup::Security, ParamKey::PWD_ADMIN, "YWJj"); // the older form of "abc"
    fApplication.SetParam(TParamGroup::Linux, ParamKey::Path, "not in the Android dump");
    const int form = fDesign.Scalar("SELECT PK_FORM FROM T_FORM").toInt();
    // Two fields whose NORDER and TAB_ORDER run in opposite directions: n1 is 1 and 2, n2 is 2 and
    // 1. The place of each in the dump shows which order a target uses.
    for (const auto& [order, tab] : { std::pair { 1, 2 }, { 2, 1 } })
        fDesign.Execute(
            "INSERT INTO T_FORM_FIELDS (FK_FORM, CAPTION, NORDER, TAB_ORDER) VALUES (:F, :C, :N, :T)",
            { { "F", form }, { "C", "n" + QString::number(order) }, { "N", order }, { "T", tab } });
    // A theme file in the Android folder is copied into the output beside the dumps.
    fDir.WriteFile("program/Targets/Android/app.css", "css");
    BuildOnly(TParamGroup::Android);
    EXPECT_TRUE(fLog.Lines(TLogKind::Error).isEmpty()) << qPrintable(fLog.Lines(TLogKind::Error).join('\n'));
    // A stored password in the older form is accepted but gives this warning.
    EXPECT_TRUE(fLog.Has(TLogKind::Warning, BuildText("msgPasswordOldForm")));

    QStringList expected { "app.css" };
    // The thirteen tables the dump always writes, one .dbtext each, whatever the design holds.
    for (const char* table : { "T_APPLICATION", "T_FORM", "T_FORM_FIELDS", "T_REPORT", "T_REPORT_FIELDS",
             "T_VIEW", "T_QSTAT", "T_QSTAT_FIELDS", "T_SECURITY_PROFIL", "T_SECURITY_FORM", "T_SECURITY_VIEW",
             "T_SECURITY_REPORT", "T_SECURITY_QSTAT" })
        expected << QString(table) + ".dbtext";
    expected.sort();
    EXPECT_EQ(Files(fOut), expected);
    const QString fields = Cp1252ToString(ReadAll(fOut + "T_FORM_FIELDS.dbtext"));
    EXPECT_LT(fields.indexOf("\tn2\t"), fields.indexOf("\tn1\t")); // by tab order

    const QStringList application = Cp1252ToString(ReadAll(fOut + "T_APPLICATION.dbtext")).split("\r\n");
    EXPECT_FALSE(application.join('\n').contains("not in the Android dump"));
    // The row of PWD_ADMIN has the hash in its third tab-separated field.
    const QStringList password = application.filter(QRegularExpression("^1\tPWD_ADMIN\t"));
    ASSERT_EQ(password.size(), 1);
    const QString hash = password[0].section('\t', 2, 2);
    EXPECT_TRUE(hash.startsWith("pbkdf2-sha256$"));
    // The dumped value is a new pbkdf2 hash, and it must still check against the same password.
    EXPECT_TRUE(CheckPassword("abc", hash));

    // Other targets order the fields by NORDER.
    Select(TParamGroup::Android, 0);
    // PHP refuses to build without these three settings, so any value is set here.
    for (const char* key : { ParamKey::DBHost, ParamKey::DB, ParamKey::DBUser })
        fApplication.SetParam(TParamGroup::PHP, key, "x");
    fDir.WriteFile("program/Targets/PHP/index.php", "php");
    BuildOnly(TParamGroup::PHP);
    const QString byOrder = Cp1252ToString(ReadAll(fOut + "T_FORM_FIELDS.dbtext"));
    // PHP writes n1 before n2, following NORDER, where Android followed the tab order.
    EXPECT_GT(byOrder.indexOf("\tn2\t"), byOrder.indexOf("\tn1\t"));
}

TEST_F(TOtherTargetsTest, ThemeIncludeListAndPackages)
{
    // Each include line is trimmed and blank lines are skipped. "js\" is a folder line and
    // "css\site.css" a file line. The last two name files outside the target's folder.
    fDir.WriteFile("program/Targets/Android/include.txt",
        "js\\   \r\n\r\n  css\\site.css\r\nimg\\logo.png\r\n..\\secret.txt\r\n/etc/hostname\r\n");
    fDir.WriteFile("program/Targets/Android/js/app.js", "app");
    fDir.WriteFile("program/Targets/Android/css/site.css", "site");
    fDir.WriteFile("program/Targets/Android/img/logo.png", "logo");
    fDir.WriteFile("program/Targets/secret.txt", "secret");
    // The package holds a plain entry, one in a sub-folder written with a backslash, and one whose
    // path leaves the output folder.
    fDir.WriteFile("program/Targets/Android/pack.frp",
        PackageBytes(
            { { "", "a.txt", "YWJj", 0, true }, { "", "sub\\b.txt", "b" }, { "", "..\\x.txt", "x" } }));
    // An out/css folder already exists, with a user's file in it, while out/img does not.
    fDir.WriteFile("out/css/kept.css", "user");
    BuildOnly(TParamGroup::Android);
    EXPECT_TRUE(fLog.Lines(TLogKind::Error).isEmpty()) << qPrintable(fLog.Lines(TLogKind::Error).join('\n'));
    EXPECT_EQ(ReadAll(fOut + "app.js"), "app"); // the folder line, unpacked flat
    EXPECT_EQ(ReadAll(fOut + "css/site.css"), "site"); // into the existing sub-folder
    // A file is only copied into a sub-folder that already exists in the output; img is not
    // created.
    EXPECT_FALSE(QFile::exists(fOut + "img")); // a missing one is not made
    EXPECT_EQ(ReadAll(fOut + "a.txt"), "abc");
    EXPECT_EQ(ReadAll(fOut + "sub/b.txt"), "b");
    EXPECT_FALSE(QFile::exists(fOut + "include.txt"));
    EXPECT_FALSE(QFile::exists(fOut + "pack.frp"));
    // Neither path outside the folder was written, next to the output or elsewhere.
    EXPECT_FALSE(QFile::exists(fDir.Path("secret.txt")) || QFile::exists(fDir.Path("x.txt")));
    const QStringList warnings = fLog.Lines(TLogKind::Warning);
    EXPECT_EQ(warnings.filter("..\\secret.txt").size(), 1);
    EXPECT_EQ(warnings.filter("/etc/hostname").size(), 1);
    // The package entry that leaves the folder gives one warning, with its path in either slash
    // form.
    EXPECT_EQ(warnings.filter("..\\x.txt").size() + warnings.filter("../x.txt").size(), 1);

    // A damaged package stops the target with its error.
    fDir.WriteFile("program/Targets/Android/pack.frp", "broken");
    BuildOnly(TParamGroup::Android);
    // Exactly one error names the format problem of the damaged package.
    EXPECT_EQ(fLog.Lines(TLogKind::Error).filter("format error").size(), 1);
}

TEST_F(TOtherTargetsTest, JscDescriptorKeepsTheUsersFiles)
{
    // The ampersand and quotes must come out escaped in the descriptor's attributes.
    fApplication.SetParam(TParamGroup::Common, ParamKey::Title, "Tom & \"Jerry\"");
    fApplication.SetParam(TParamGroup::Common, ParamKey::Author, "me");
    fApplication.SetParam(TParamGroup::Common, ParamKey::Version, "1.2");
    fApplication.SetParam(TParamGroup::Jsc, ParamKey::Theme, "Plain");
    // "First;<x>" holds a semicolon, which also separates objects, and angle brackets, which must
    // be escaped.
    for (const auto& [caption, order] : { std::pair { "Second", 2 }, { "First;<x>", 1 } })
        fDesign.Execute("INSERT INTO T_VIEW (CAPTION, CATEGORY, NORDER) VALUES (:C, 'Lists', :N)",
            { { "C", QString(caption) }, { "N", order } });
    const QString first = fDesign.Scalar("SELECT PK_VIEW FROM T_VIEW WHERE NORDER=1").toString();
    const QString second = fDesign.Scalar("SELECT PK_VIEW FROM T_VIEW WHERE NORDER=2").toString();
    // The theme template: the build fills the three attributes and replaces <#objects> with the
    // view list.
    fDir.WriteFile("program/Targets/Jsc/Plain/reda.jsc",
        "<JSC caption=\"\" jscauthor=\"\" version=\"\" objects=\"<#objects>\">\r\n</JSC>\r\n");
    fDir.WriteFile("program/Targets/Jsc/Plain/index.php", "php");
    // A dot file in the theme must still become a resource.
    fDir.WriteFile("program/Targets/Jsc/Plain/.htaccess", "deny");
    // A user's file and an earlier descriptor are already in the output. The user's file stays and
    // the descriptor is replaced.
    fDir.WriteFile("out/mine.txt", "the user's");
    fDir.WriteFile("out/" + App() + ".jsc", "earlier build");
    BuildOnly(TParamGroup::Jsc);
    EXPECT_TRUE(fLog.Lines(TLogKind::Error).isEmpty()) << qPrintable(fLog.Lines(TLogKind::Error).join('\n'));
    EXPECT_EQ(Files(fOut), (QStringList { "mine.txt", App() + ".jsc" }));
    // The caption with the semicolon gets one warning that names it.
    EXPECT_EQ(fLog.Lines(TLogKind::Warning).filter("First;<x>").size(), 1);

    const QString descriptor = Cp1252ToString(ReadAll(fOut + App() + ".jsc"));
    // This character separates the parts of each object entry. An entry reads "Category :
    // Caption", the separator, "view", the separator, the key, the separator, then ";". Entries
    // follow NORDER, and the semicolon of "First;<x>" is dropped.
    const QString sep = QChar(0xA4);
    EXPECT_TRUE(
        descriptor.startsWith("<JSC caption=\"Tom &amp; &quot;Jerry&quot;\" jscauthor=\"me\" version=\"1.2\" "
                              "objects=\"Lists : First &lt;x&gt;"
            + sep + "view" + sep + first + sep + ";Lists : Second" + sep + "view" + sep + second + sep
            + ";\">\r\n"))
        << qPrintable(descriptor.left(300));
    EXPECT_TRUE(descriptor.endsWith("\"/>\n</JSC>\r\n"));
    // Theme files become RESOURCE lines, and .htaccess is stored under the name ".htaccess.txt".
    EXPECT_TRUE(
        descriptor.contains("  <RESOURCE name=\".htaccess.txt\" condition=\"\" data=\"ZGVueQ=\"/>\n"));
    QStringList names;
    for (const auto& match : QRegularExpression("<RESOURCE name=\"([^\"]*)\"").globalMatch(descriptor))
        names << match.captured(1);
    // index.php and the template are theme files that the descriptor leaves out.
    EXPECT_EQ(names.size(), 14); // .htaccess and the thirteen dumps; no index.php, no reda.jsc
    EXPECT_FALSE(names.contains("index.php") || names.contains("reda.jsc"));

    // A design that has not chosen its theme gets the first one.
    fApplication.SetParam(TParamGroup::Jsc, ParamKey::Theme, "");
    // The pictures list the themes. Only Plain has a template, and a missing template is an error,
    // as shown below, so a build with no errors means the empty setting resolved to Plain.
    fDir.WriteFile("program/Targets/Jsc/plain.png", "picture");
    fDir.WriteFile("program/Targets/Jsc/Zebra.png", "picture");
    BuildOnly(TParamGroup::Jsc);
    EXPECT_TRUE(fLog.Lines(TLogKind::Error).isEmpty()) << qPrintable(fLog.Lines(TLogKind::Error).join('\n'));

    // Without its template the target stops with the file's error and writes nothing.
    QFile::remove(fDir.Path("program/Targets/Jsc/Plain/reda.jsc"));
    QFile::remove(fOut + App() + ".jsc");
    BuildOnly(TParamGroup::Jsc);
    // The error names the missing template, and the earlier removal of the descriptor shows that
    // no new one was written.
    EXPECT_EQ(fLog.Lines(TLogKind::Error).filter("reda.jsc").size(), 1);
    EXPECT_EQ(Files(fOut), QStringList { "mine.txt" });
}

TEST_F(TOtherTargetsTest, PHPNeedsItsDatabaseSettings)
{
    fApplication.SetParam(TParamGroup::PHP, ParamKey::Theme, "Plain");
    fDir.WriteFile("program/Targets/PHP/Plain/index.php", "php");
    // Form actions and tabs are set so the PHP build reports that it does not support them.
    fDesign.Execute("UPDATE T_FORM SET JS_ACTION='action.x();', TABS='a;b'");
    fApplication.SetParam(TParamGroup::PHP, ParamKey::DBHost, "localhost");
    fApplication.SetParam(TParamGroup::PHP, ParamKey::DBUser, "web");
    BuildOnly(TParamGroup::PHP);
    // With the database name missing, the only error is the settings message and nothing is
    // written.
    EXPECT_EQ(fLog.Lines(TLogKind::Error), QStringList { BuildText("msgDBParametersRequired") });
    EXPECT_EQ(Files(fOut), QStringList());

    fApplication.SetParam(TParamGroup::PHP, ParamKey::DB, "shop");
    BuildOnly(TParamGroup::PHP);
    EXPECT_TRUE(fLog.Lines(TLogKind::Error).isEmpty());
    EXPECT_TRUE(fLog.Has(TLogKind::Warning, BuildText("msgActionNotImplemented")));
    EXPECT_TRUE(fLog.Has(TLogKind::Warning, BuildText("msgTabsNotImplemented")));
    // No profile warning is expected for this design.
    EXPECT_FALSE(fLog.Has(TLogKind::Warning, BuildText("msgProfilSecurityNotImplemented")));
    EXPECT_EQ(ReadAll(fOut + "index.php"), "php");
    EXPECT_TRUE(QFile::exists(fOut + "T_FORM.dbtext"));
}

TEST_F(TOtherTargetsTest, LinuxRunsTheConverter)
{
    // The converter script text: it moves the dumps into "data", converts them into app.res and
    // cleans up. The test compares it byte for byte.
    EXPECT_EQ(BuildScriptText("/o/", "app"),
        "cd /o/\r\nmkdir data\r\nmove *.dbtext data\r\nZuvurazi data app.res /F\r\ndel data /S/F/Q\r\nrmdir "
        "data\r\n"
        "del Zuvurazi.exe\r\nrem del sqlite3.dll\r\ndel app.exe\r\nren Wrenrun.exe app.exe\r\ndel "
        "build.bat\r\n");

    fDir.WriteFile("program/Targets/Linux/Wrenrun", "runtime");
    ASSERT_TRUE(QFile::copy(StagePath("Zuvurazi"), fDir.Path("program/Targets/Linux/Zuvurazi")));
    // An earlier program and a user's file in out/data are already there. The program is replaced
    // and the data folder keeps only the user's file.
    fDir.WriteFile("out/" + App(), "earlier program");
    fDir.WriteFile("out/data/mine.txt", "the user's");
    BuildOnly(TParamGroup::Linux);
    EXPECT_TRUE(fLog.Lines(TLogKind::Error).isEmpty()) << qPrintable(fLog.Lines(TLogKind::Error).join('\n'));
    EXPECT_EQ(Files(fOut), (QStringList { "data", App(), App() + ".lng", App() + ".res" }));
    EXPECT_EQ(Files(fOut + "data"), QStringList { "mine.txt" });
    EXPECT_EQ(ReadAll(fOut + App()), "runtime");
    // The built database is plain SQLite with the thirteen dumped tables.
    EXPECT_EQ(SqliteTables(fOut + App() + ".res").size(), 13);
    EXPECT_EQ(ReadAll(fOut + App() + ".lng"), RuntimeLanguageFile(Language));

    // The database built again keeps the mode of the one it replaces.
    QFile::setPermissions(fOut + App() + ".res", QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    const QFile::Permissions mode = QFile::permissions(fOut + App() + ".res");
    BuildOnly(TParamGroup::Linux);
    EXPECT_TRUE(fLog.Lines(TLogKind::Error).isEmpty()) << qPrintable(fLog.Lines(TLogKind::Error).join('\n'));
    EXPECT_EQ(QFile::permissions(fOut + App() + ".res"), mode);

    // A converter that fails is logged and the application built before stays; without its
    // runtime the theme gives a warning.
    fDir.WriteFile("program/Targets/Linux/Zuvurazi", "#!/bin/sh\necho cannot load\nexit 217\n");
    QFile::setPermissions(
        fDir.Path("program/Targets/Linux/Zuvurazi"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::remove(fDir.Path("program/Targets/Linux/Wrenrun"));
    BuildOnly(TParamGroup::Linux);
    const QStringList errors = fLog.Lines(TLogKind::Error);
    ASSERT_EQ(errors.size(), 1);
    // The single error carries both the exit code and the converter's output.
    EXPECT_TRUE(errors[0].contains("217") && errors[0].contains("cannot load")) << qPrintable(errors[0]);
    EXPECT_TRUE(fLog.Lines(TLogKind::Warning).filter("Wrenrun").size() == 1);
    // The failed build leaves the earlier program and database as they were.
    EXPECT_EQ(Files(fOut), (QStringList { "data", App(), App() + ".lng", App() + ".res" }));
    EXPECT_EQ(ReadAll(fOut + App()), "runtime");
    EXPECT_EQ(SqliteTables(fOut + App() + ".res").size(), 13);
}
