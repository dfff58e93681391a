#include "Delay.h"
#include "Processes.h"
#include "Shell.h"
#include "TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

TEST(RunCaptured, CrAndLfEachEndALine)
{
    QStringList lines;
    QStringList seen;
    EXPECT_TRUE(RunCaptured("", "printf", { "first\r\nsecond\r\n" }, &lines,
        [&](QStringList* list, const QString& line) {
            EXPECT_EQ(list, &lines);
            seen << line;
        }));
    EXPECT_EQ(lines, QStringList({ "first", "", "second", "" }));
    EXPECT_EQ(seen, lines);
}

TEST(RunCaptured, ChildGetsNoInputAndErrorsAreMerged)
{
    QStringList lines;
    EXPECT_TRUE(RunCaptured("", "cat", {}, &lines)); // returns: stdin is at its end at once
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_TRUE(RunCaptured("", "sh", { "-c", "echo out; echo err >&2; printf last" }, &lines));
    EXPECT_EQ(lines, QStringList({ "out", "err", "last" }));
}

TEST(RunCaptured, WorkingFolderAndArgumentsAsGiven)
{
    TTestDir dir;
    QStringList lines;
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
    EXPECT_FALSE(RunAndWait("sleep", { "5" }, false, 50));
    EXPECT_FALSE(RunAndWait("/no/such/program", {}, true, 0));
}

TEST(ExecuteFileEx, ReportsWhetherTheStartSucceeded)
{
    TTestDir dir;
    EXPECT_FALSE(ExecuteFileEx(dir.Path("missing"), {}, false));

    dir.WriteFile("script.sh", "#!/bin/sh\necho \"$1\" > \"$2\"\n");
    QFile::setPermissions(dir.Path("script.sh"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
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
    Delay(false, 20);
    EXPECT_FALSE(ran);
    Delay(true, 20);
    EXPECT_TRUE(ran);
}
