/*
 * Decides whether to start the external updater and starts it with a fixed list of arguments.
 * DayOfMonth, Fetch and Start are replaceable function members. By default they are the system
 * date, an HTTP text fetch limited to 5 s and 256 bytes, and a detached start in the updater's own
 * folder. In Check mode, Run asks the update server at most once a day and starts the updater only
 * when the answer differs from this build's version.
 */
#include "VersionCheck.h"

#include "DesignerSettings.h"
#include "HttpGet.h"
#include "ProgramFolders.h"
#include "ReplaceFile.h"
#include "Version.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>

namespace {

constexpr int kTimeoutMs = 5000;
constexpr qint64 kMaxAnswer = 256; // a version text

} // namespace

TVersionCheck::TVersionCheck()
    : DayOfMonth([] { return QDate::currentDate().day(); }),
      Fetch([](const QUrl& url) { return HttpGetText(url, kTimeoutMs, kMaxAnswer); }),
      Start([](const QString& program, const QStringList& arguments) {
          return QProcess::startDetached(program, arguments, QFileInfo(program).absolutePath());
      })
{
}

QString TVersionCheck::VersionPage()
{
    return QStringLiteral("getVersion.php?app=Zidoruvi&version=") + QLatin1String(kProgramVersion);
}

QString TVersionCheck::UpdaterFile() const
{
    return QDir(ProgramFolder).filePath(ExecutableName(QStringLiteral("wrenmend")));
}

QStringList TVersionCheck::UpdaterArguments(TMode mode) const
{
    return { QStringLiteral("Zidoruvi"), QLatin1String(kProgramVersion), UpdateServer, VersionPage(),
        ExecutableName(QStringLiteral("updateZidoruvi")), ProgramPath,
        mode == TMode::Check ? QStringLiteral("check") : QStringLiteral("Show"), QStringLiteral("ZidoruviHisto.html"),
        QStringLiteral(" "), SkinFolder, SkinName };
}

QString TVersionCheck::LatestVersion()
{
    const int today = DayOfMonth();
    if (today == ReadLastUpdateCheck())
        return QString();
    // The day is stored before the fetch, so a failed or empty answer is not retried until the day
    // number changes. An empty UpdateServer still counts as a check.
    WriteLastUpdateCheck(today);
    if (UpdateServer.isEmpty())
        return QString();
    return Fetch(QUrl(QStringLiteral("http://") + UpdateServer + QLatin1Char('/') + VersionPage())).trimmed();
}

bool TVersionCheck::Run(TMode mode)
{
    if (mode == TMode::Check) {
        const QString latest = LatestVersion();
        // Any answer different from kProgramVersion starts the updater, not only a higher one.
        if (latest.isEmpty() || latest == QLatin1String(kProgramVersion))
            return false;
    }
    return StartUpdater(mode);
}

// A newer updater delivered beside the program ("wrenmend.xex") replaces the old one first.
bool TVersionCheck::StartUpdater(TMode mode)
{
    const QString updater = UpdaterFile();
    const QString delivered = QDir(ProgramFolder).filePath(QStringLiteral("wrenmend.xex"));
    // Replacing before the existence check lets a delivered file provide an updater that was
    // missing.
    if (QFile::exists(delivered))
        ReplaceFile(delivered, updater);
    if (!QFile::exists(updater))
        return false;
    return Start(updater, UpdaterArguments(mode));
}
