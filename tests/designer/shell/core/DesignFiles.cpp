/*
 * Builds design files for tests. WriteNewDesign creates an empty database file and opens it
 * exclusively through OpenForTest. It then lays down the base tables and upgrades the schema to
 * the current level. Only after that does it hand the connection to the caller's fill, and it
 * closes the file last. AddTestForm adds one visible form row on an already open connection and
 * returns its key.
 */
#include "DesignFiles.h"

#include "Connection.h"
#include "UApplication.h"
#include "UApplicationUpdate.h"
#include "UDesignSchema.h"
#include "UJetConnection.h"
#include "UMSAccess.h"

TDesignConnection::TDesignConnection()
{
    InstallJetFileHandlers(*this, {});
}

void OpenForTest(zdb::TConnection& connection, const QString& fileName)
{
    InstallJetFileHandlers(connection, {});
    connection.SetDataSource(fileName);
    connection.SetExclusive(true);
    connection.Open();
}

void WriteNewDesign(const QString& fileName, const std::function<void(zdb::TConnection&)>& fill)
{
    CreateMSAccessDatabase(fileName);
    TDesignConnection c;
    OpenForTest(c, fileName);
    CreateBaseTables(c);
    TdmApplication application(c);
    TdmApplicationUpdate(c, application).UpgradeSchema();
    if (fill)
        fill(c);
    c.Close();
}

int AddTestForm(zdb::TConnection& c, const QString& caption, const QString& category, int order)
{
    // TABLE_NAME is the caption in upper case, so a form captioned Clients gets the table name
    // CLIENTS.
    c.Execute("INSERT INTO T_FORM (CAPTION, CATEGORY, NORDER, TABLE_NAME, FVISIBLE) VALUES (:C, :G, :N, :T, true)",
              {{"C", caption}, {"G", category}, {"N", order}, {"T", caption.toUpper()}});
    // The key is taken as the largest PK_FORM, which is the new row only while nothing else
    // inserts into T_FORM between the two statements.
    return c.Scalar("SELECT MAX(PK_FORM) FROM T_FORM").toInt();
}
