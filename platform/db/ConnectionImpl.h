#pragma once

// Private to the engine: the state behind TConnection and TStatement.

#include "Connection.h"
#include "JetTranslator.h"
#include "JetTypes.h"

#include <QHash>
#include <algorithm>
#include <unordered_map>
#include <vector>

namespace zdb {

// A statement's translation and, from its second run on, while no statement uses it, its
// prepared SQLite statement: running the same text again takes it back without preparing.
struct TPrepared {
    std::shared_ptr<const TTranslation> Translation;
    sqlite3_stmt* Idle = nullptr; // reset, without bindings
    std::vector<TValueKind> Kinds; // how Idle's columns read, once asked
    std::vector<QByteArray> Texts; // the room of its bound texts
    bool RunBefore = false; // a statement given back is kept only then: a text run once keeps none
    bool Forgotten = false; // out of the cache: a statement given back is finalized
};

// A column by its table and its name, as the cache of column types is asked for it: seen in
// the statement's text, not copied. The cache's keys hash and compare alike.
using TColumnName = std::pair<QStringView, QStringView>;
using TColumnKey = std::pair<QString, QString>;
struct TColumnNameHash {
    using is_transparent = void;
    size_t operator()(TColumnName name) const;
    size_t operator()(const TColumnKey& key) const { return (*this)(TColumnName(key.first, key.second)); }
};
struct TColumnNameEqual {
    using is_transparent = void;
    template <class A, class B> bool operator()(const A& a, const B& b) const // short names: in place
    {
        return std::ranges::equal(QStringView(a.first), QStringView(b.first))
            && std::ranges::equal(QStringView(a.second), QStringView(b.second));
    }
};

struct TConnection::Impl {
    sqlite3* Db = nullptr;
    QString DataSource;
    QString OpenPath; // canonical path while open
    bool Exclusive = false;
    bool OpenExclusive = false; // as the handle was opened
    int TransDepth = 0;
    bool SchemaTrans = false; // foreign keys are off until the transaction ends
    QHash<QString, std::shared_ptr<TPrepared>> Cache; // by Jet text; forgotten when the schema may change
    std::unordered_map<TColumnKey, std::optional<TColumnMeta>, TColumnNameHash, TColumnNameEqual>
        Columns; // read with Cache
    TStatement::Impl* Statements = nullptr; // the newest open statement; Close finalizes them all

    sqlite3* Require() const; // the handle, or NotConnected
    std::shared_ptr<TPrepared> PreparedOf(const QString& sql);
    std::optional<TColumnMeta> ColumnMeta(QStringView table, QStringView column) const; // as SQLite reads it
    void ForgetPrepared(); // finalizes the idle statements and empties the cache
    [[noreturn]] void Raise(int rc, const QString& statement);
    void AfterFailure(); // a failed statement never leaves a transaction open
    void TransactionEnded(); // depth 0; foreign keys on again after a schema transaction
};

struct TStatement::Impl {
    TConnection* Connection = nullptr;
    sqlite3_stmt* Stmt = nullptr;
    std::shared_ptr<const TTranslation> Translation; // null for native statements
    std::shared_ptr<TPrepared> Prepared; // where Stmt goes back; null when it is not kept
    TStatement::Impl* Older = nullptr; // the connection's other open statements
    TStatement::Impl* Newer = nullptr;
    QString Sql;                                     // as given, for messages
    QStringList Params;
    std::vector<TValueKind> Kinds;
    std::vector<QByteArray> Texts; // bound text by parameter, read by SQLite in place
    QVariantMap ActionParams; // DDL and SELECT INTO run by the engine on Execute
    bool Finished = false;
    bool Stepped = false; // since its last reset, which a new binding needs first

    ~Impl();
    void Attach(TConnection* connection); // among the connection's open statements
    void Detach(); // the connection closes
    int RunSchema(); // a statement the engine carries out; the translations made before go
    sqlite3_stmt* Require() const;
};

} // namespace zdb
