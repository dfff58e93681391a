/*
 * Builds an application database for tests over its own connection. Only a file that did not exist
 * yet gets the base tables, the schema upgrade and the RUNTIME parameter. Every call writes the
 * given Windows parameters, clears T_FORM and inserts the forms with their fields in the order
 * given.
 */
#include "ApplicationFixture.h"

#include "Connection.h"
#include "UApplication.h"
#include "UApplicationUpdate.h"
#include "UDesignSchema.h"
#include "UJetConnection.h"
#include "UParamKeys.h"

#include <QFileInfo>

void WriteApplicationDatabase(const QString& fileName, const QList<TFormDef>& forms, const QString& runtime,
    const QVariantMap& windowsParams)
{
    // An existing file keeps its schema and parameters, and only its forms and the given
    // parameters are rewritten.
    const bool fresh = !QFileInfo::exists(fileName);
    if (fresh)
        zdb::TConnection::CreateDatabase(fileName);
    zdb::TConnection connection;
    InstallJetFileHandlers(connection, TDeveloperSettings {});
    connection.SetDataSource(fileName);
    connection.Open();
    TdmApplication application(connection);
    if (fresh) {
        CreateBaseTables(connection);
        TdmApplicationUpdate(connection, application).UpgradeSchema();
        if (!runtime.isEmpty())
            application.SetParam(TParamGroup::Windows, ParamKey::RUNTIME, runtime);
    }
    for (auto it = windowsParams.begin(); it != windowsParams.end(); ++it)
        application.SetParam(TParamGroup::Windows, it.key(), it.value().toString());
    connection.Execute("DELETE FROM T_FORM");
    int order = 0;
    for (const TFormDef& form : forms) {
        // FVISIBLE -1 stores true, and forms are numbered from 1 in NORDER.
        connection.Execute("INSERT INTO T_FORM (TABLE_NAME, CAPTION, NORDER, FVISIBLE) VALUES (:T, :C, :N, -1)",
            { { "T", form.Table }, { "C", form.Table + " form" }, { "N", ++order } });
        // The new form's row id links its fields through FK_FORM.
        const qint64 id = connection.LastInsertId();
        int fieldOrder = 0;
        for (const TFieldDef& field : form.Fields)
            connection.Execute("INSERT INTO T_FORM_FIELDS (FK_FORM, NORDER, FIELD_NAME, CAPTION, FIELD_TYPE, AUNIQUE, "
                               "REQUIRED) VALUES (:F, :N, :NAME, :NAME, :TYPE, :U, :R)",
                { { "F", id }, { "N", ++fieldOrder }, { "NAME", field.Name }, { "TYPE", field.Type },
                    { "U", field.Unique ? -1 : 0 }, { "R", field.Required ? -1 : 0 } });
    }
    connection.Close();
}
