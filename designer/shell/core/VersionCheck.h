#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

// The daily version check and the start of the outside updater.
class TVersionCheck {
public:
    enum class TMode { Check, Show }; // at start-up; the Update command

    // What the check reaches outside, replaced by tests.
    std::function<int()> DayOfMonth;                // today's (1 to 31)
    std::function<QString(const QUrl&)> Fetch;      // the answer, empty on any failure
    std::function<bool(const QString&, const QStringList&)> Start; // starts a program, not waiting

    QString ProgramFolder;
    QString ProgramPath;
    QString UpdateServer; // host (and port); empty: no request
    QString SkinFolder;
    QString SkinName;

    TVersionCheck(); // the system's clock, HTTP and process start

    // "getVersion.php?app=Zidoruvi&version=V2.3.0.a"
    static QString VersionPage();
    // The eleven arguments the updater receives.
    QStringList UpdaterArguments(TMode mode) const;
    QString UpdaterFile() const; // "wrenmend" beside the program (with the platform's suffix)

    // Check: once per day of the month, asks the update server; a newer answer starts the
    // updater. Show: starts the updater. True when the updater was started. Never reports an
    // error: a failed request is no newer version, a missing updater is not started.
    bool Run(TMode mode);

private:
    QString LatestVersion();
    bool StartUpdater(TMode mode);
};
