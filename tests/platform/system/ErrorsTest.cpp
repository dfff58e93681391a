#include "Errors.h"
#include "FileError.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <stdexcept>

TEST(Errors, MessageOfEachKind)
{
    EXPECT_EQ(ExceptionMessage(EZidoError("Fichier « é » absent")), QString("Fichier « é » absent"));
    EXPECT_EQ(ExceptionMessage(std::runtime_error("plain")), QString("plain"));
    EXPECT_TRUE(ExceptionMessage(EAbort()).isEmpty());
}

// A failed write is sorted by what is around the file: a missing folder, a file or folder that
// may not be written (by its mode, so also for a superuser), a disk the system says is full.
TEST(Errors, AFileFaultIsToldByWhatIsAroundTheFile)
{
    TTestDir dir;
    dir.WriteFile("sealed.txt", "x");
    dir.WriteFile("open.txt", "x");
    QDir().mkpath(dir.Path("locked"));
    QFile::setPermissions(dir.Path("sealed.txt"), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    QFile::setPermissions(dir.Path("locked"), QFile::ReadOwner | QFile::ExeOwner);
    const struct {
        const char* File;
        bool Writing, DiskReported;
        TFileFault Fault;
    } cases[] = {
        { "no/such/folder/a.txt", true, false, TFileFault::NotFound },
        { "missing.txt", false, false, TFileFault::NotFound },
        { "open.txt", false, false, TFileFault::Other },
        { "sealed.txt", true, false, TFileFault::ReadOnly },
        { "locked/new.txt", true, false, TFileFault::ReadOnly },
        { "open.txt", true, true, TFileFault::DiskFull },
        { "open.txt", true, false, TFileFault::Other },
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileFaultOf(dir.Path(c.File), c.Writing, c.DiskReported), c.Fault) << c.File << c.Writing;
    QFile::setPermissions(dir.Path("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QFile folder(dir.Path("locked")); // a folder cannot be opened as a file
    ASSERT_FALSE(folder.open(QIODevice::WriteOnly));
    try {
        RaiseFileError(folder, true);
    } catch (const EFileError& e) {
        EXPECT_EQ(e.FileName(), dir.Path("locked"));
        EXPECT_TRUE(e.Message().startsWith(dir.Path("locked") + ": "));
    }
}
