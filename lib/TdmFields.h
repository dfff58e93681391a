#pragma once

#include "VQBEngine.h"

#include <QStringList>

namespace zdb {
class TConnection;
}

// The designed tables and their fields, as the query builder asks for them.
class TdmFields {
public:
    explicit TdmFields(zdb::TConnection& connection);
    TdmFields(const TdmFields&) = delete;
    TdmFields& operator=(const TdmFields&) = delete;

    // The engine every host of the builder is given; its handlers are the two below.
    TDBEngineGeneric DBEngineGeneric;

    // Appends the TABLE_NAME of every form, in NORDER order.
    void DBEngineGenericGetTables(QStringList& tables) const;

    // Appends "ID" (Numeric, alias "ID"), then each field of `tableName` that owns a data
    // column, in NORDER order: its FIELD_NAME, type name and CAPTION. The lists are not cleared.
    void DBEngineGenericGetFields(const QString& tableName, QStringList& fields, QStringList& types,
        QStringList& aliases) const;

private:
    zdb::TConnection& fConnection;
};
