// build_demo builds as the designer's Build does: the program carries the runtime's texts of
// the language the designer starts in, and the log is in that language.
#include "DesignFiles.h"
#include "ProgramResources.h"
#include "Registry.h"
#include "RuntimeLanguage.h"
#include "TestSupport.h"
#include "ULang.h"

#include <QProcess>
#include <gtest/gtest.h>

TEST(BuildDemo, WritesTheTextsOfTheLanguageTheDesignerStartsIn)
{
    for (const QString& language : { QString::fromUtf8("Français"), QString("English") }) {
        TTestDir dir;
        const QString design = dir.Path("Demo.rivo");
        WriteNewDesign(design, [](zdb::TConnection& c) { AddTestForm(c, "Clients", "Main", 1); });
        TRegistryIniFile("Software\\Zidoruvi").WriteString("Settings", "Lang", language);
        QProcess build;
        build.setProcessChannelMode(QProcess::MergedChannels);
        build.start(StagePath("build_demo"), { design, dir.Path("out") });
        ASSERT_TRUE(build.waitForFinished(60000));
        const QString log = QString::fromUtf8(build.readAll());
        ASSERT_EQ(build.exitCode(), 0) << log.toStdString();

        TLanguage texts;
        texts.SetFileName(StagePath("Langs/" + language + ".lng"));
        EXPECT_EQ(zres::ReadResources(dir.Path("out/demo"))["LANG"], RuntimeLanguageFile(texts))
            << language.toStdString();
        EXPECT_TRUE(log.contains(texts.SectionText("frmApplicationBuild", "msgEndBuild"))) << log.toStdString();
    }
}
