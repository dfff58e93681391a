#pragma once

#include "Connection.h"
#include "JetTranslator.h"

struct sqlite3;

// The DDL of the dialect and the engine's catalog of Jet column types ("zdb$columns").
// Tables are changed by SQLite's ALTER where it can, by a rebuild otherwise.
namespace zdb::JetSchema {

// Runs a statement that is not plain (CREATE/ALTER/DROP, SELECT INTO); rows copied or 0.
int Run(TConnection& connection, const TTranslation& translation, const QString& statement,
        const QVariantMap& params);

void EnsureCatalog(sqlite3* db, const QString& schema);
QStringList TableNames(sqlite3* db);
QList<TColumnInfo> Columns(sqlite3* db, const QString& table);
QList<TIndexInfo> Indexes(sqlite3* db, const QString& table);
QList<TRelationInfo> Relations(sqlite3* db, const QString& table);
QString ColumnJetType(sqlite3* db, const QString& schema, const QString& table, const QString& column);

// SQLite's name of a Jet index, which belongs to its table.
QString IndexSqlName(const QString& table, const QString& index);

} // namespace zdb::JetSchema
