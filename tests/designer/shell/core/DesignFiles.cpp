#include "DesignFiles.h"

#include "Connection.h"
#include "UApplication.h"
#include "UApplicationUpdate.h"
#include "UDesignSchema.h"
#include "USimpleBase.h"

void OpenForTest(zdb::TConnection& connection, const QString& fileName)
{
    UseJetFileHandlers(connection);
    connection.SetDataSource(fileName);
    connection.SetExclusive(true);
    connection.Open();
}

void WriteNewDesign(const QString& fileName)
{
    zdb::TConnection c;
    OpenForTest(c, fileName);
    CreateBaseTables(c);
    TdmApplication application(c);
    TdmApplicationUpdate(c, application).UpgradeSchema();
    c.Close();
}

int AddTestForm(zdb::TConnection& c, const QString& caption, const QString& category, int order)
{
    c.Execute("INSERT INTO T_FORM (CAPTION, CATEGORY, NORDER, TABLE_NAME, FVISIBLE) VALUES (:C, :G, :N, :T, true)",
              {{"C", caption}, {"G", category}, {"N", order}, {"T", caption.toUpper()}});
    return c.Scalar("SELECT MAX(PK_FORM) FROM T_FORM").toInt();
}
