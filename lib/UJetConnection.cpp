/*
 * Installs hooks on a connection so that the Jet header is restored before each connect and hidden
 * after each disconnect. Both hooks act only when the data source names an existing regular file.
 */
#include "UJetConnection.h"

#include "USimpleBase.h"

#include <QFileInfo>

void RestoreBeforeConnect(zdb::TConnection& connection)
{
    if (QFileInfo(connection.DataSource()).isFile())
        RestoreJetDatabase(connection.DataSource());
}

void HideAfterDisconnect(zdb::TConnection& connection, const TDeveloperSettings& settings)
{
    const QString& file = connection.DataSource();
    if (QFileInfo(file).isFile() && !settings.InForce() && !zdb::TConnection::IsFileInUse(file))
        HideJetDatabase(file);
}

void InstallJetFileHandlers(zdb::TConnection& connection, const TDeveloperSettings& settings)
{
    connection.BeforeConnect = RestoreBeforeConnect;
    // The settings are captured by value, so the handler outlives the caller's settings object.
    connection.AfterDisconnect = [settings](zdb::TConnection& c) { HideAfterDisconnect(c, settings); };
}
