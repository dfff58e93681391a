// Kills build_demo at random moments over a previous build: what the output folder holds is
// always a whole application, the one built before or the new one.
#include "Connection.h"
#include "DesignFiles.h"
#include "ProgramResources.h"
#include "TestSupport.h"
#include "UApplication.h"
#include "UJetConnection.h"
#include "UParamKeys.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <random>

namespace {

// The test expects at least a fifth of these kills, here 10, to land while the build writes files.
constexpr int kKills = 50;

class TBuildKillTest : public ::testing::Test {
protected:
    TBuildKillTest()
    {
        // Three forms plus 200 rows of 500 characters make the build last long enough for random
        // kills to hit its middle. fTables records every table so Whole can require each one.
        WriteNewDesign(fDesign);
        TDesignConnection design;
        design.SetDataSource(fDesign);
        design.Open();
        for (int i = 1; i <= 3; ++i)
            AddTestForm(design, QString("Form %1").arg(i), "Main", i);
        design.Execute("CREATE TABLE T_EXTRA (ID COUNTER, NOTE MEMO, PRIMARY KEY (ID))");
        for (int i = 0; i < 200; ++i)
            design.Execute(
                "INSERT INTO T_EXTRA (NOTE) VALUES (:N)", { { "N", QString(500, QChar('a' + i % 26)) } });
        fTables = design.GetTableNames();
    }

    void Start(QProcess& process) const
    {
        // Channels are merged so a failed build's message shows all of its output. The arguments
        // are the design and the output folder.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(StagePath("build_demo"), { fDesign, fOut });
        ASSERT_TRUE(process.waitForStarted());
    }

    // The program carries its resources and can run; its database holds every design table
    // and is marked for the runtime.
    QString Whole() const
    {
        // The checks run in order and the first failure's reason is returned. Any exception from
        // reading resources or the database becomes the message.
        const QString program = fOut + "/kill";
        if (!QFileInfo(program).isExecutable())
            return "no program";
        try {
            const zres::TResources resources = zres::ReadResources(program);
            if (!resources.contains("LANG") || !resources.contains("SKIN"))
                return "a program without its resources";
            TDesignConnection database;
            database.SetDataSource(fOut + "/kill.res");
            database.Open();
            const QStringList tables = database.GetTableNames();
            for (const QString& table : fTables)
                if (!tables.contains(table, Qt::CaseInsensitive))
                    return "no table " + table;
            if (TdmApplication(database).GetParamInt(TParamGroup::Windows, ParamKey::RUNTIME, 0) != 1)
                return "not marked for the runtime";
            if (database.Scalar("PRAGMA integrity_check").toString() != "ok")
                return "a damaged database";
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
        return "whole";
    }

    TTestDir fDir;
    QString fDesign = fDir.Path("Kill.rivo");
    QString fOut = fDir.Path("out");
    QStringList fTables;
};

} // namespace

TEST_F(TBuildKillTest, KilledBuildLeavesTheApplicationWhole)
{
    // Two builds: the second, with a warm start, tells how long one lasts.
    int duration = 0;
    // Only the second build's time is kept, since the first one runs cold. Both leave a complete
    // application that the kills then build over.
    for (int i = 0; i < 2; ++i) {
        QElapsedTimer timer;
        timer.start();
        QProcess build;
        Start(build);
        ASSERT_TRUE(build.waitForFinished(60000));
        ASSERT_EQ(build.exitCode(), 0) << build.readAll().toStdString();
        duration = int(timer.elapsed());
    }
    ASSERT_EQ(Whole().toStdString(), "whole");

    const unsigned seed = std::random_device {}();
    std::mt19937 random(seed);
    // Kill moments are spread evenly over one build. A 900 ms build gives waits from 0 to 900 ms.
    std::uniform_int_distribution<int> moment(0, duration);
    int midway = 0; // kills while the build wrote its files
    for (int kill = 0; kill < kKills; ++kill) {
        const int at = moment(random);
        const QDateTime started = QDateTime::currentDateTime();
        QProcess build;
        Start(build);
        QThread::msleep(at);
        ::kill(pid_t(build.processId()), SIGKILL);
        build.waitForFinished();
        // The seed and moment are printed so a failing run can be replayed.
        ASSERT_EQ(Whole().toStdString(), "whole")
            << "seed " << seed << ", kill " << kill << " at " << at << " ms";
        const QFileInfo staged(fOut + "/.kill.build~/files");
        // Files staged after this start mean the kill fell while the build was writing.
        midway += staged.exists() && staged.lastModified() >= started ? 1 : 0;
    }
    std::printf("a build of %d ms, %d of %d kills in its middle\n", duration, midway, kKills);
    EXPECT_GE(midway, kKills / 5); // the moments fall where files are written

    QProcess last;
    Start(last);
    ASSERT_TRUE(last.waitForFinished(60000));
    EXPECT_EQ(last.exitCode(), 0) << last.readAll().toStdString();
    EXPECT_EQ(Whole().toStdString(), "whole");
    // After a full build only the program and its database remain, with no staging folder left
    // behind.
    EXPECT_EQ(QDir(fOut).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
        (QStringList { "kill", "kill.res" }));
}
