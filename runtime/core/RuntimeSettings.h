#pragma once

#include <QString>

// The runtime's settings, kept under "Software\<program name>" of the current user.
struct TRuntimeSettings {
    int WindowState = 0; // 0 normal, 1 minimised, 2 maximised
    bool ShowStatusBar = true;
    bool ShowHomePage = true;
    QString SkinName;

    // Values missing from the registry keep what the struct holds.
    void Read(const QString& programName);
    void Write(const QString& programName) const;
};
