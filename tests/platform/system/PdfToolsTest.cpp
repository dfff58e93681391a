/*
 * Tests how a PDF reader is found and started. It covers reading the program from a desktop
 * entry's Exec line and building page arguments for known readers. It also finds the default
 * reader through mimeapps.list under private XDG folders, then starts it through a launcher
 * callback.
 */
#include "PdfTools.h"
#include "TestSupport.h"

#include <QFile>
#include <QStandardPaths>
#include <gtest/gtest.h>

TEST(PdfTools, ProgramOfTheDesktopEntry)
{
    const struct {
        const char* Entry;
        const char* Program;
    } cases[] = {
        { "[Desktop Entry]\nName=R\nExec=/opt/r/reader %U\n", "/opt/r/reader" },
        { "[Desktop Entry]\nExec=\"/opt/my r/rea\\\"der\" --x %f\n", "/opt/my r/rea\"der" },
        { "[Desktop Action new]\nExec=/wrong\n[Desktop Entry]\nExec=/opt/right %f\n", "/opt/right" },
        { "[Desktop Entry]\nExec=\"/opt/unclosed %f\n", "" },
        { "[Desktop Entry]\nName=No command\n", "" },
        { "[Desktop Entry]\nExec=no-such-program-anywhere %f\n", "" },
    };
    // Only the [Desktop Entry] group counts, and a quoted program with an escaped quote is
    // unquoted. An unclosed quote, no Exec line, or a program found nowhere gives an empty result.
    for (const auto& c : cases)
        EXPECT_EQ(ProgramOfDesktopEntry(QString::fromUtf8(c.Entry)), QString::fromUtf8(c.Program)) << c.Entry;
    // A bare program name is looked up on PATH, so the result is the full path of sh.
    EXPECT_EQ(ProgramOfDesktopEntry("[Desktop Entry]\nExec=sh -c x\n"), QStandardPaths::findExecutable("sh"));
}

TEST(PdfTools, PageArgumentsOfKnownReaders)
{
    // Each reader takes the page its own way: evince with --page-index, okular with --page, mupdf
    // as an argument after the file. Page 0 or an unknown reader gives the file alone.
    EXPECT_EQ(PdfReaderArguments("/usr/bin/evince", "/m.pdf", 12), QStringList({ "--page-index=12", "/m.pdf" }));
    EXPECT_EQ(PdfReaderArguments("/usr/bin/okular", "/m.pdf", 3), QStringList({ "--page=3", "/m.pdf" }));
    EXPECT_EQ(PdfReaderArguments("/usr/bin/mupdf", "/m.pdf", 7), QStringList({ "/m.pdf", "7" }));
    EXPECT_EQ(PdfReaderArguments("/usr/bin/evince", "/m.pdf", 0), QStringList({ "/m.pdf" }));
    EXPECT_EQ(PdfReaderArguments("/opt/unknown", "/m.pdf", 12), QStringList({ "/m.pdf" }));
}

// The desktop's default reader found through its lists, and started with the page.
TEST(PdfTools, OpensWithTheDefaultReaderAtThePage)
{
    TTestDir dir;
    dir.WriteFile("config/mimeapps.list", "[Default Applications]\napplication/pdf=zido-test-reader.desktop\n");
    // The program's file name, zathura, decides the page argument, as the expected --page=12 at
    // the end shows.
    dir.WriteFile("bin/zathura", "#!/bin/sh\n");
    QFile::setPermissions(dir.Path("bin/zathura"), QFile::ReadOwner | QFile::ExeOwner);
    dir.WriteFile("data/applications/zido-test-reader.desktop",
        ("[Desktop Entry]\nType=Application\nName=R\nExec=" + dir.Path("bin/zathura") + " %f\n").toUtf8());
    // The previous XDG values are saved and put back at the end, so later tests see them again.
    const QByteArray config = qgetenv("XDG_CONFIG_HOME"), data = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_CONFIG_HOME", dir.Path("config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", dir.Path("data").toLocal8Bit());

    EXPECT_EQ(FindPDFReader(), dir.Path("bin/zathura"));
    QStringList started;
    // The callback records the program and its arguments in place of starting a process, and
    // returns true as if the start had worked.
    OpenPDF("/m.pdf", 12, false, [&](const QString& program, const QStringList& arguments) {
        started << program << arguments;
        return true;
    });
    EXPECT_EQ(started, QStringList({ dir.Path("bin/zathura"), "--page=12", "/m.pdf" }));

    qputenv("XDG_CONFIG_HOME", config);
    qputenv("XDG_DATA_HOME", data);
}
