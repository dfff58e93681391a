/*
 * Tests process helpers. These run a program with merged output captured line by line, run a
 * program and wait with a timeout, and start a file. They also include a delay that may process
 * events, and listing and ending processes by name.
 */
#include "Delay.h"
#include "Processes.h"
#include "Shell.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

TEST(RunCaptured, CrAndLfEachEndALine)
{
    QStringList lines;
    QStringList seen;
    // printf receives "first\r\nsecond\r\n" as its format. Each CR and each LF ends a line, so CR
    // LF yields a line followed by an empty one: first, "", second, "".
    EXPECT_TRUE(RunCaptured("", "printf", { "first\r\nsecond\r\n" }, &lines,
        [&](QStringList* list, const QString& line) {
            EXPECT_EQ(list, &lines);
            // The callback gets the same list pointer that was given to RunCaptured, and sees
            // every line in the same order.
            seen << line;
        }));
    EXPECT_EQ(lines, QStringList({ "first", "", "second", "" }));
    EXPECT_EQ(seen, lines);
}

TEST(RunCaptured, ChildGetsNoInputAndErrorsAreMerged)
{
    QStringList lines;
    // cat would wait forever on an open input; it ends at once here because the child's input is
    // already at its end.
    EXPECT_TRUE(RunCaptured("", "cat", {}, &lines)); // returns: stdin is at its end at once
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_TRUE(RunCaptured("", "sh", { "-c", "echo out; echo err >&2; printf last" }, &lines));
    // A line written to stderr arrives among the stdout lines, and a last line without a newline
    // is still delivered.
    EXPECT_EQ(lines, QStringList({ "out", "err", "last" }));
}

TEST(RunCaptured, WorkingFolderAndArgumentsAsGiven)
{
    TTestDir dir;
    QStringList lines;
    // The argument with spaces, a semicolon and $( ) reaches the script as one word and is not
    // interpreted. pwd is compared with the canonical path because the test folder's path may pass
    // through links.
    EXPECT_TRUE(RunCaptured(dir.Path(), "sh", { "-c", "pwd; printf '%s\\n' \"$1\"", "sh", "a b;$(x)" }, &lines));
    EXPECT_EQ(lines, QStringList({ QDir(dir.Path()).canonicalPath(), "a b;$(x)" }));
}

TEST(RunCaptured, ProgramThatCannotStartDeliversNothing)
{
    QStringList lines;
    EXPECT_FALSE(RunCaptured("", "/no/such/program", {}, &lines));
    EXPECT_TRUE(lines.isEmpty());
}

TEST(RunAndWait, WaitsOrTimesOut)
{
    EXPECT_TRUE(RunAndWait("true", {}, true, 0));
    EXPECT_TRUE(RunAndWait("true", {}, false, 5000));
    // sleep 5 outlasts the 50 ms limit, so RunAndWait reports false, as it does for a program that
    // cannot start.
    EXPECT_FALSE(RunAndWait("sleep", { "5" }, false, 50));
    EXPECT_FALSE(RunAndWait("/no/such/program", {}, true, 0));
}

TEST(ExecuteFileEx, ReportsWhetherTheStartSucceeded)
{
    TTestDir dir;
    EXPECT_FALSE(ExecuteFileEx(dir.Path("missing"), {}, false));

    dir.WriteFile("script.sh", "#!/bin/sh\necho \"$1\" > \"$2\"\n");
    QFile::setPermissions(dir.Path("script.sh"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The script writes its first argument into the file named by its second. Success is reported
    // at the start, so the test polls up to 10 s for the file to fill.
    EXPECT_TRUE(ExecuteFileEx(dir.Path("script.sh"), { "hello", dir.Path("out.txt") }, true));
    QElapsedTimer clock;
    clock.start();
    while (QFileInfo(dir.Path("out.txt")).size() == 0 && clock.elapsed() < 10000)
        QThread::msleep(10);
    QFile out(dir.Path("out.txt"));
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_EQ(out.readAll(), "hello\n");
}

TEST(Delay, RunsPendingEventsOnlyWhenAsked)
{
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    // Waiting without event processing leaves the zero-time timer pending; the second call runs
    // it.
    Delay(false, 20);
    EXPECT_FALSE(ran);
    Delay(true, 20);
    EXPECT_TRUE(ran);
}

// Two instances of a program of a name of their own, ended together; a name no process has
// ends nothing.
TEST(KillProcessesByName, EndsEveryInstanceOfTheProgram)
{
    TTestDir dir;
    // A copy of sleep under a name carrying this test's process id, so that ending it by name
    // reaches no other sleep processes.
    const QString sleeper = dir.Path(QString("zido-sleeper-%1").arg(QCoreApplication::applicationPid()));
    ASSERT_TRUE(QFile::copy(QStandardPaths::findExecutable("sleep"), sleeper));
    QProcess first, second;
    for (QProcess* p : { &first, &second }) {
        p->start(sleeper, { "30" });
        ASSERT_TRUE(p->waitForStarted());
    }
    const QList<TProcRecord> processes = ListProcesses();
    int listed = 0;
    // Counts the listed processes with the copy's name whose id belongs to one of the two
    // children.
    for (const TProcRecord& process : processes)
        if (process.Name == QFileInfo(sleeper).fileName())
            listed += process.Id == quint32(first.processId()) || process.Id == quint32(second.processId());
    EXPECT_EQ(listed, 2);

    EXPECT_FALSE(KillProcessesByName("/nowhere/zido-no-such-program"));
    EXPECT_EQ(first.state(), QProcess::Running);
    // Only the file name is compared: a different folder still ends both instances.
    EXPECT_TRUE(KillProcessesByName("/elsewhere/" + QFileInfo(sleeper).fileName()));
    EXPECT_TRUE(first.waitForFinished(5000));
    EXPECT_TRUE(second.waitForFinished(5000));
}
