#pragma once

#include "Connection.h"

// Who runs the program, for the developer conveniences: when the developer user name is set
// and equals the login name (exact comparison), connections leave their files in Jet form.
struct TDeveloperSettings {
    QString DeveloperUserName; // a setting, empty by default
    QString UserName;          // the login name (GetWindowsUserName)

    bool KeepsJetForm() const { return !DeveloperUserName.isEmpty() && DeveloperUserName == UserName; }
};

// The two handlers of every connection to a database file: restore the Jet header before
// connecting; after disconnecting, hide it again unless the developer keeps the Jet form. With
// several connections on one file (of this process or of other programs, such as a second
// instance of the runtime), the last one to close hides it. When the open fails,
// TConnection::Open puts back the header that the restore changed.
void RestoreBeforeConnect(zdb::TConnection& connection);
void HideAfterDisconnect(zdb::TConnection& connection, const TDeveloperSettings& settings);
void InstallJetFileHandlers(zdb::TConnection& connection, const TDeveloperSettings& settings);
