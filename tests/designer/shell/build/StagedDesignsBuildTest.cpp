#include "BuildFixture.h"
#include "DesignFile.h"
#include "DesignFiles.h"
#include "TemplateGallery.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

// What a user starts from (the gallery's templates and the samples) builds into an application
// as it comes, and each of its views opens in the view editor: it has its query document.
TEST_F(TBuildTest, EveryStagedDesignBuilds)
{
    QStringList designs;
    for (const QString& language : { QString("English"), QString::fromUtf8("Français") }) {
        designs << StagePath("Samples/" + language + "/Sample.rivo");
        const QString base = TemplateBaseFolder(StagePath("Templates"), language);
        for (const QString& category : TemplateCategories(base))
            for (const TTemplateEntry& entry : ScanTemplates(base + category + "/"))
                designs << entry.Design;
    }
    ASSERT_GT(designs.size(), 2);
    int n = 0;
    for (const QString& design : designs) {
        SCOPED_TRACE(design.toStdString());
        const QString copy = fDir.Path(QString("staged%1/%2").arg(++n).arg(QFileInfo(design).fileName()));
        QDir().mkpath(QFileInfo(copy).path());
        ASSERT_TRUE(CopyDesignFile(design, copy));
        zdb::TConnection connection;
        OpenForTest(connection, copy);
        EXPECT_EQ(connection.Scalar("SELECT count(*) FROM T_VIEW WHERE QUERY_SRC IS NULL OR QUERY_SRC = ''")
                      .toInt(),
            0);
        TBuildOptions options = Options();
        options.DesignFile = copy;
        options.OutputFolder = fDir.Path(QString("out%1").arg(n));
        TApplicationBuilder builder(connection, fLog, options);
        builder.Run();
        EXPECT_FALSE(builder.BuildFailed()) << fLog.Lines(TLogKind::Error).join('|').toStdString();
        EXPECT_TRUE(QFileInfo::exists(builder.ExeFileName));
        fLog.Entries.clear();
    }
}

// The runtime template carries no debug information, which stays beside the build's own copy.
TEST(StagedRuntime, TemplateWithoutDebugInformation)
{
    QProcess readelf;
    readelf.start("readelf", { "--section-headers", "--wide", StagePath("Targets/Windows/Veruvira") });
    ASSERT_TRUE(readelf.waitForFinished());
    const QString sections = QString::fromLatin1(readelf.readAllStandardOutput());
    EXPECT_TRUE(sections.contains(".text")) << qPrintable(sections);
    EXPECT_FALSE(sections.contains(".debug_info"));
    EXPECT_TRUE(sections.contains(".gnu_debuglink"));
    EXPECT_TRUE(QFileInfo(StagePath("Veruvira.debug")).isFile());
}
