#pragma once

// Private to the engine: the state behind TConnection and TStatement.

#include "Connection.h"
#include "JetTranslator.h"
#include "JetTypes.h"

#include <QHash>
#include <set>
#include <vector>

namespace zdb {

struct TConnection::Impl {
    sqlite3* Db = nullptr;
    QString DataSource;
    QString OpenPath; // canonical path while open
    bool Exclusive = false;
    bool OpenExclusive = false; // as the handle was opened
    int TransDepth = 0;
    bool SchemaTrans = false; // foreign keys are off until the transaction ends
    QHash<QString, std::shared_ptr<const TTranslation>> Cache; // cleared when the schema may change
    QHash<std::pair<QString, QString>, std::optional<TColumnMeta>>
        Columns; // by table and column, read with Cache
    std::set<TStatement::Impl*> Statements; // finalized by Close

    sqlite3* Require() const; // the handle, or NotConnected
    std::shared_ptr<const TTranslation> TranslationOf(const QString& sql);
    [[noreturn]] void Raise(int rc, const QString& statement);
    void AfterFailure(); // a failed statement never leaves a transaction open
    void TransactionEnded(); // depth 0; foreign keys on again after a schema transaction
};

struct TStatement::Impl {
    TConnection* Connection = nullptr;
    sqlite3_stmt* Stmt = nullptr;
    std::shared_ptr<const TTranslation> Translation; // null for native statements
    QString Sql;                                     // as given, for messages
    QStringList Params;
    std::vector<TValueKind> Kinds;
    std::vector<QByteArray> Texts; // bound text by parameter, read by SQLite in place
    QVariantMap ActionParams; // DDL and SELECT INTO run by the engine on Execute
    bool Finished = false;

    ~Impl();
    void Detach(); // the connection closes
    int RunSchema(); // a statement the engine carries out; the translations made before go
    sqlite3_stmt* Require() const;
};

} // namespace zdb
