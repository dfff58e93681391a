#pragma once

#include "Connection.h"
#include "UDeveloperSettings.h"

// The two handlers of every connection to a database file: restore the Jet header before
// connecting; after disconnecting, hide it again unless the developer keeps the Jet form. With
// several connections on one file (of this process or of other programs, such as a second
// instance of the runtime), the last one to close hides it. When the open fails,
// TConnection::Open puts back the header that the restore changed.
void RestoreBeforeConnect(zdb::TConnection& connection);
void HideAfterDisconnect(zdb::TConnection& connection, const TDeveloperSettings& settings);
void InstallJetFileHandlers(zdb::TConnection& connection, const TDeveloperSettings& settings);
