#pragma once

#include <QString>

class TdmApplication;

namespace zdb {
class TConnection;
}

// Opens the application database on the design connection and checks that the build made it
// (parameter RUNTIME of group Windows is 1). A missing file raises "msgNotFound" (section
// DbErrors), a file that another program holds "msgApplicationInUse", a design that was not
// built "msgResDBNotValid", any other failure its own error; on a failure the connection is
// closed again.
void OpenApplicationDatabase(zdb::TConnection& connection, const QString& fileName);

// The data database of an application database: its name with the extension ".db", inside
// `sharedFolder` when that is not empty.
QString DataFileName(const QString& applicationDatabase, const QString& sharedFolder);

// With the parameter Setup of group Windows at 1, the folder named by the text
// "SharedDatabases" in the common documents folder, created with its parents (raises when it
// cannot be); else empty.
QString PrepareSharedDataFolder(const TdmApplication& application, const QString& commonDocuments);
