/*
 * Tests ShellOpenChecked, which opens an address with the desktop's opener found on PATH and calls
 * back when the opener fails or is absent. The answer comes later, so the test waits until every
 * opener process under the context has ended.
 */
#include "Shell.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <algorithm>
#include <gtest/gtest.h>

// The desktop's opener is a script on the path here: its answer says whether it could open.
TEST(ShellOpenChecked, TellsWhenTheDesktopCouldNotOpenTheAddress)
{
    const QByteArray path = qgetenv("PATH");
    // The first script exits 0 only when its single argument is the whole address, so the space
    // must not split it.
    const struct {
        const char* name;
        const char* opener; // none: no opener on the path
        bool failed;
    } cases[] = {
        { "opened", "#!/bin/sh\n[ \"$1\" = 'https://example.org/a b' ] || exit 9\nexit 0\n", false },
        { "no browser", "#!/bin/sh\nexit 3\n", true },
        { "no opener", nullptr, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TTestDir dir;
        if (c.opener) {
            dir.WriteFile("xdg-open", c.opener);
            QFile(dir.Path("xdg-open")).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        }
        // PATH holds only the test folder, so the script there is the one opener found, or none
        // is.
        qputenv("PATH", dir.Path().toLocal8Bit());
        QObject context;
        bool failed = false;
        ShellOpenChecked("https://example.org/a b", &context, [&] { failed = true; });
        EXPECT_TRUE(WaitUntil([&] {
            const QList<QProcess*> openers = context.findChildren<QProcess*>();
            return std::all_of(openers.begin(), openers.end(),
                [](QProcess* p) { return p->state() == QProcess::NotRunning; });
        }));
        // Lets queued events run so that a failure reported after the opener ended reaches the
        // callback.
        QCoreApplication::processEvents();
        EXPECT_EQ(failed, c.failed);
        // PATH is restored for each case.
        qputenv("PATH", path);
    }
}
