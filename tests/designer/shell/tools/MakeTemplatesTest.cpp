// The template writer run twice over one run tree: what it wrote is written anew, what a user
// changed since stays as it is, and its output names it.
#include "DesignFiles.h"
#include "TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

class MakeTemplates : public ::testing::Test {
protected:
    // The writer's output; a failed run fails the test.
    QString Run() const
    {
        QProcess run;
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(QStringLiteral(ZIDO_MAKE_TEMPLATES), { fTree, fRecord });
        EXPECT_TRUE(run.waitForFinished(120000));
        const QString output = QString::fromUtf8(run.readAll());
        EXPECT_EQ(run.exitCode(), 0) << output.toStdString();
        return output;
    }
    QString Path(const QString& relative) const { return QDir(fTree).filePath(relative); }
    static QByteArray Sum(const QString& file)
    {
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex();
    }
    QByteArray Record() const
    {
        QFile f(fRecord);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The record says that the build wrote this file as it now is.
    bool Recorded(const QString& relative) const { return Record().contains(Sum(Path(relative)) + "  " + relative.toUtf8() + '\n'); }
    QString FormCaptions(const QString& relative) const
    {
        TDesignConnection design;
        OpenForTest(design, Path(relative));
        QStringList captions;
        auto q = design.Prepare("SELECT CAPTION FROM T_FORM ORDER BY PK_FORM");
        while (q.Next())
            captions << q.Value(0).toString();
        return captions.join(',');
    }
    void RenameFirstForm(const QString& relative, const QString& caption) const
    {
        TDesignConnection design;
        OpenForTest(design, Path(relative));
        design.Execute("UPDATE T_FORM SET CAPTION=:C WHERE PK_FORM=(SELECT MIN(PK_FORM) FROM T_FORM)", { { "C", caption } });
    }
    static QString KeptLine(const QString& file) { return file + " was changed since the build wrote it: it is kept"; }

    TTestDir fDir;
    QString fTree = fDir.Path("stage");
    QString fRecord = fDir.Path("tools/make_templates.sums");
    const QStringList fWritten { "Templates/Empty.rivo", "Templates/English/Templates.rivo",
        "Templates/English/Personal/Contacts.rivo", "Templates/English/Personal/Contacts.png",
        "Samples/English/Sample.rivo", "Samples/English/Sample.db", QString::fromUtf8("Samples/Français/Sample.rivo") };
};

} // namespace

TEST_F(MakeTemplates, AFileAsTheBuildWroteItIsWrittenAnew)
{
    // The first run writes every file and records it.
    QString output = Run();
    EXPECT_FALSE(output.contains("kept")) << output.toStdString();
    for (const QString& file : fWritten) {
        EXPECT_TRUE(QFile::exists(Path(file))) << file.toStdString();
        EXPECT_TRUE(Recorded(file)) << file.toStdString();
    }
    EXPECT_EQ(QDir(fDir.Path("tools")).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList()); // no work left

    // An older build's sample: other bytes, which the record says the build wrote.
    RenameFirstForm("Samples/English/Sample.rivo", "Older build");
    const QByteArray older = Sum(Path("Samples/English/Sample.rivo"));
    const QByteArray record = Record();
    QFile::remove(fRecord);
    fDir.WriteFile("tools/make_templates.sums", record + older + "  Samples/English/Sample.rivo\n");

    output = Run();
    EXPECT_FALSE(output.contains("kept")) << output.toStdString();
    EXPECT_FALSE(FormCaptions("Samples/English/Sample.rivo").contains("Older build"));
    for (const QString& file : fWritten)
        EXPECT_TRUE(Recorded(file)) << file.toStdString();
    EXPECT_FALSE(Record().contains(older));
}

TEST_F(MakeTemplates, AFileTheUserChangedIsKeptAndNamed)
{
    Run();
    RenameFirstForm("Samples/English/Sample.rivo", "Renamed by the user");
    fDir.WriteFile("stage/Samples/English/Sample.db", "the user's rows");
    const QByteArray changed = Sum(Path("Samples/English/Sample.rivo"));

    QString output = Run();
    const QStringList lines = output.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << output.toStdString();
    EXPECT_TRUE(lines[0].contains(KeptLine(Path("Samples/English/Sample.db")))) << output.toStdString();
    EXPECT_TRUE(lines[1].contains(KeptLine(Path("Samples/English/Sample.rivo")))) << output.toStdString();
    EXPECT_EQ(Sum(Path("Samples/English/Sample.rivo")), changed);
    EXPECT_TRUE(FormCaptions("Samples/English/Sample.rivo").startsWith("Renamed by the user,"));
    EXPECT_FALSE(Recorded("Samples/English/Sample.rivo"));
    EXPECT_TRUE(Recorded(QString::fromUtf8("Samples/Français/Sample.rivo")));

    // Deleted, it is written again.
    QFile::remove(Path("Samples/English/Sample.rivo"));
    output = Run();
    EXPECT_EQ(output.count("kept"), 1) << output.toStdString(); // the data file still
    EXPECT_TRUE(Recorded("Samples/English/Sample.rivo"));

    // Without a record, a file that differs from the new one is kept; one that holds the new
    // bytes (the templates, written alike at each run) is taken as written.
    RenameFirstForm("Samples/English/Sample.rivo", "Renamed by the user");
    QFile::remove(fRecord);
    output = Run();
    EXPECT_TRUE(output.contains(KeptLine(Path("Samples/English/Sample.rivo")))) << output.toStdString();
    EXPECT_FALSE(output.contains("Templates/")) << output.toStdString();
    EXPECT_TRUE(FormCaptions("Samples/English/Sample.rivo").startsWith("Renamed by the user,"));
    EXPECT_TRUE(Recorded("Templates/Empty.rivo"));
}
