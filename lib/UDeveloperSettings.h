#pragma once

#include <QString>

// The developer's conveniences, in force when the developer user name is set and equals the
// login name (exact comparison): connections leave their files in Jet form after
// disconnecting, the settings window shows ckHvPub and the runtime keeps a copy of each form
// script it runs.
struct TDeveloperSettings {
    QString DeveloperUserName; // a setting, empty by default
    QString UserName;          // the login name (GetWindowsUserName)
    QString Folder;            // the developer folder, a setting, empty by default

    bool InForce() const { return !DeveloperUserName.isEmpty() && DeveloperUserName == UserName; }
    // Where the runtime copies the form scripts it runs: "script.js" in Folder, else in the
    // process's temporary folder; empty when the conveniences are not in force.
    QString ScriptCopyFile() const;
};

// Both programs read the two settings from HKCU "Software\Zidoruvi\Settings" (DevUserName,
// DevFolder); they are never written.
TDeveloperSettings ReadDeveloperSettings();
