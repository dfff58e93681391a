/*
 * Tests the start-up decisions: when /V counts as the version switch, how the design argument is
 * resolved, how installer codes and the registry pick the start-up language, and what the helper
 * tool prints. The tests that start the staged program or helper as a child process point
 * ZIDO_REGISTRY_DIR at a fresh temporary folder. Settings read or written there stay away from the
 * real ones, and the folder can be checked afterwards.
 */
#include "Registry.h"
#include "StartupLanguage.h"
#include "TestSupport.h"
#include "VersionSwitch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

TEST(VersionSwitch, RecognisedOnlyWithAFileName)
{
    // The switch is matched case-insensitively and needs a non-empty file name right after it;
    // further arguments are allowed.
    const std::pair<QStringList, bool> cases[] = {
        { { "/V", "v.txt" }, true },
        { { "/v", "v.txt", "h.html" }, true },
        { { "/V" }, false },
        { { "/V", "" }, false },
        { { "design.rivo" }, false },
        { {}, false },
    };
    for (const auto& [arguments, expected] : cases)
        EXPECT_EQ(IsVersionSwitch(arguments), expected) << arguments.join(' ').toStdString();
}

TEST(VersionSwitch, ProgramWritesTheVersionBesideItselfWithoutAWindow)
{
    TTestDir registry;
    const QString file = StagePath("v-test.txt");
    const QString history = StagePath("h-test.html");
    QFile::remove(file);
    QFile::remove(history);
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY"); // a window would need one
    env.remove("QT_QPA_PLATFORM");
    // The registry goes to an empty temporary folder, so the final check can prove the version
    // switch touched no setting.
    env.insert("ZIDO_REGISTRY_DIR", registry.Path());
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(registry.Path()); // the name is relative to the program, not here
    // Both names are relative and are expected to land in the stage folder, checked through
    // StagePath.
    program.start(StagePath("Zidoruvi"), { "/V", "v-test.txt", "h-test.html" });
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The file holds the version text only, with no trailing newline.
    EXPECT_EQ(written.readAll(), "V2.3.0.a");
    written.remove();
    QFile page(history);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    page.remove();
    EXPECT_TRUE(html.contains(QString::fromUtf8("Boîte à propos"))); // the shipped French history
    EXPECT_TRUE(html.contains("<hr>"));
    EXPECT_FALSE(html.contains("width=608"));
    EXPECT_TRUE(QDir(registry.Path()).isEmpty()); // no setting read or written
}

TEST(CommandLine, DesignArgumentIsMadeAbsolute)
{
    // Only the first argument is used, and a relative name is resolved against the current
    // directory.
    EXPECT_EQ(DesignArgument({ "Stock.rivo" }), QDir::current().absoluteFilePath("Stock.rivo"));
    EXPECT_EQ(DesignArgument({ "/data/Stock.rivo", "more" }), "/data/Stock.rivo");
    EXPECT_EQ(DesignArgument({ "/V" }), "/V"); // opened as a design, and refused by the open
    // With no arguments, no design is opened.
    EXPECT_TRUE(DesignArgument({}).isEmpty());
}

TEST(VersionSwitch, UnwritableFileFails)
{
    TTestDir dir;
    // The file cannot be created in a folder that does not exist, and the handler reports this as
    // return value 1.
    EXPECT_EQ(HandleVersionSwitch({ "/V", "no/such/folder/v.txt" }, dir.Path()), 1);
}

TEST(StartupLanguage, InstallerValueTable)
{
    // Each known installer code maps to one language; an unknown or empty code falls back to
    // Français.
    const std::pair<const char*, const char*> cases[] = {
        { "1036", "Français" }, { "1033", "English" }, { "1031", "Deutsch" }, { "1034", "Español" },
        { "1040", "Italiano" }, { "2070", "Portugal" }, { "1045", "Polski" }, { "9999", "Français" },
        { "", "Français" },
    };
    for (auto [value, language] : cases)
        EXPECT_EQ(LanguageOfInstallerValue(value), QString::fromUtf8(language)) << value;
}

TEST(StartupLanguage, RegistryValueFirst)
{
    TRegistryIniFile ini("Software\\ZidoTestProgram");
    // With no Lang value stored, the language comes from the installer value; once a value is
    // written, it takes precedence.
    EXPECT_EQ(SelectStartupLanguage("ZidoTestProgram"), LanguageOfInstallerValue(InstallerLanguageValue()));
    ini.WriteString("Settings", "Lang", "English");
    EXPECT_EQ(SelectStartupLanguage("ZidoTestProgram"), "English");
    // Deleting the key makes a later run start again with no stored value.
    TRegistry().DeleteKey("Software\\ZidoTestProgram");
}

// scripts/run opens the sample of the language that this helper names: the designer's own.
TEST(StartupLanguage, TheRunScriptsHelperNamesTheLanguageTheDesignerStartsIn)
{
    struct TCase {
        const char* Setting; // value Lang, or none
        const char* Locale;
        const char* Expected;
    };
    // The C locale gets the default Français, and English is picked from an English locale.
    const TCase cases[] = {
        { nullptr, "C.UTF-8", "Français" },
        { nullptr, "en_US.UTF-8", "English" },
        { nullptr, "de_DE.UTF-8", "Français" }, // no language file: the default one
        { "English", "fr_FR.UTF-8", "English" },
    };
    for (const TCase& c : cases) {
        TTestDir registry;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZIDO_REGISTRY_DIR", registry.Path());
        // These variables would take precedence over LC_ALL or LANG for the helper, so only the
        // case's locale is left to decide.
        for (const char* name : { "LANGUAGE", "LC_MESSAGES", "LC_NUMERIC" })
            env.remove(name);
        env.insert("LC_ALL", c.Locale);
        env.insert("LANG", c.Locale);
        if (c.Setting) { // written into the helper's registry folder, not the one of this test
            // The registry classes of this process read ZIDO_REGISTRY_DIR, so it is swapped for
            // the helper's folder while writing and then restored.
            const QByteArray own = qgetenv("ZIDO_REGISTRY_DIR");
            qputenv("ZIDO_REGISTRY_DIR", registry.Path().toLocal8Bit());
            TRegistryIniFile("Software\\Zidoruvi").WriteString("Settings", "Lang", c.Setting);
            qputenv("ZIDO_REGISTRY_DIR", own);
        }
        QProcess helper;
        helper.setProcessEnvironment(env);
        // The helper sits in tools/ next to the stage folder and is given the stage folder as its
        // argument.
        helper.start(QDir(StagePath("..")).filePath("tools/startup_language"), { StagePath("") });
        ASSERT_TRUE(helper.waitForFinished(10000));
        // The output is trimmed so a trailing newline does not break the comparison.
        EXPECT_EQ(QString::fromUtf8(helper.readAllStandardOutput()).trimmed(), QString::fromUtf8(c.Expected)) << c.Locale;
    }
}
