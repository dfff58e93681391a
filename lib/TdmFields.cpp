/*
 * Gives the query builder's generic engine the design's forms and fields, read from T_FORM and
 * T_FORM_FIELDS over the shared connection. The constructor names the engine and points its table
 * and field callbacks at the two query methods. Those lambdas capture this, so the object must
 * outlive the engine's use of them, and copying is deleted so that no copy holds callbacks aimed
 * at the original.
 */
#include "TdmFields.h"

#include "Connection.h"
#include "UFieldTypes.h"

TdmFields::TdmFields(zdb::TConnection& connection)
    : fConnection(connection)
{
    DBEngineGeneric.Name = QStringLiteral("DBEngineGeneric");
    DBEngineGeneric.OnGetTables = [this](TDBEngineGeneric&, QStringList& tables) { DBEngineGenericGetTables(tables); };
    DBEngineGeneric.OnGetFields = [this](TDBEngineGeneric&, const QString& table, QStringList& fields,
                                      QStringList& types, QStringList& aliases) {
        DBEngineGenericGetFields(table, fields, types, aliases);
    };
}

void TdmFields::DBEngineGenericGetTables(QStringList& tables) const
{
    zdb::TStatement query = fConnection.Prepare("SELECT TABLE_NAME, CAPTION FROM T_FORM ORDER BY NORDER");
    while (query.Next())
        tables << query.Value(0).toString();
}

void TdmFields::DBEngineGenericGetFields(const QString& tableName, QStringList& fields, QStringList& types,
    QStringList& aliases) const
{
    // ID comes first for every table name, even one that has no fields or is unknown to T_FORM.
    fields << QStringLiteral("ID");
    types << QStringLiteral("Numeric");
    aliases << QStringLiteral("ID");
    zdb::TStatement query = fConnection.Prepare(
        "SELECT T_FORM_FIELDS.FIELD_NAME, T_FORM_FIELDS.FIELD_TYPE, T_FORM_FIELDS.CAPTION "
        "FROM T_FORM, T_FORM_FIELDS WHERE TABLE_NAME=:TABLE_NAME AND PK_FORM=FK_FORM "
        "ORDER BY T_FORM_FIELDS.NORDER");
    query.Bind("TABLE_NAME", tableName);
    while (query.Next()) {
        const TDesignFieldType type = FieldTypeFromValue(query.Value(1).toInt());
        // Field types without a data column are skipped; the three lists grow together and stay
        // the same length.
        if (!IsDataFieldType(type))
            continue;
        fields << query.Value(0).toString();
        types << FieldTypeName(type);
        aliases << query.Value(2).toString();
    }
}
