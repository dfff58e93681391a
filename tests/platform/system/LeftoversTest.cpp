// What killed runs leave is removed only when no running process holds it.
#include "Leftovers.h"
#include "TempFolder.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// The id of a process that has ended.
qint64 EndedPid()
{
    QProcess process;
    process.start("true");
    process.waitForStarted();
    const qint64 pid = process.processId();
    process.waitForFinished();
    return pid;
}

QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

} // namespace

TEST(Leftovers, WhatARunningProcessHoldsStays)
{
    TTestDir dir;
    dir.WriteFile("inside/held.txt", "open in another process");
    dir.WriteFile("gone/old.txt", "left");
    dir.WriteFile("free.txt", "left");
    QDir(dir.Path()).mkdir("work");
    ASSERT_TRUE(QFile::link(dir.Path("inside/held.txt"), dir.Path("link")));
    TFileHolder holder(dir.Path("inside/held.txt"), dir.Path("work"));

    const QStringList candidates { dir.Path("free.txt"), dir.Path("inside"), dir.Path("work"), dir.Path("gone"),
        dir.Path("link") };
    EXPECT_EQ(PathsInUse(candidates), QStringList({ dir.Path("inside"), dir.Path("work"), dir.Path("link") }));
    RemoveLeftovers(candidates);
    EXPECT_EQ(Entries(dir.Path()), QStringList({ "inside", "link", "work" }));
    EXPECT_EQ(Entries(dir.Path("inside")), QStringList { "held.txt" });
}

// The folder of a killed process goes; those of running processes, those a running process
// holds, and whatever is not named as the program names its folders stay.
TEST(TempFolder, TheFoldersOfEndedProcessesAreRemoved)
{
    EXPECT_TRUE(QDir(GetTempDirectory()).dirName().startsWith(QStringLiteral("zidoruvi-%1-").arg(QCoreApplication::applicationPid())));
    TTestDir dir;
    const QString ended = QString::number(EndedPid());
    const QString killed = "zidoruvi-" + ended + "-a1B2c3";
    const QString heldOne = "zidoruvi-" + QString::number(EndedPid()) + "-d4E5f6";
    dir.WriteFile(killed + "/skin.asz", "left");
    dir.WriteFile(heldOne + "/report.pdf", "open in a reader");
    dir.WriteFile("zidoruvi-a1B2c3/old.lng", "an older program's");
    dir.WriteFile("zidoruvi-" + ended + "-a1/x", "not our name");
    dir.WriteFile("zidoruvi-" + ended + "-g7H8i9", "a file");
    TFileHolder holder(dir.Path(heldOne + "/report.pdf"), dir.Path());
    const QString running = "zidoruvi-" + QString::number(holder.Pid()) + "-j0K1l2";
    QDir(dir.Path()).mkdir(running);

    QStringList expected = Entries(dir.Path());
    expected.removeOne(killed);
    RemoveEndedTempFolders(dir.Path());
    EXPECT_EQ(Entries(dir.Path()), expected);
}
