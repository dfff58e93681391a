#pragma once

#include <QByteArray>
#include <QString>

// The designer's own settings under "Software\Zidoruvi" (HKCU): missing or wrong-typed values
// give the defaults below.
struct TDesignerSettings {
    static const QString Key; // "Software\Zidoruvi"

    QString Version;           // of the last run
    int WindowState = 0;       // 0 normal, 1 minimised, 2 maximised
    QString SkinName = QStringLiteral("Office2010 BlueX");
    bool ShowStatusBar = true;
    bool ShowTools = true;
    bool ShowAdvancedMode = false;
    bool AutoRun = false;
    QByteArray RecentFiles;    // each path followed by CR LF
    QString Lang;              // empty: the start-up's choice
    // Read only: the addresses of the maker's services (empty update server: no daily request).
    QString UpdateServer;
    QString TutorialsAddress = QStringLiteral("https://zidoruvi.example/tutorials");
    QString WebSiteAddress = QStringLiteral("https://zidoruvi.example/");

    static TDesignerSettings Load();
    void Save() const; // all but the addresses
};

// Day of the month (1 to 31) of the last version check; -1 when there was none.
int ReadLastUpdateCheck();
void WriteLastUpdateCheck(int day);

// The language chosen in the language box, also under "Software\<program name>\Settings",
// the key the start-up reads.
void WriteLanguageChoice(const QString& programName, const QString& language);
