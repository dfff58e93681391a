/*
 * Runs one translated statement for a TConnection through the SQLite C API: values are bound by
 * parameter name or position, rows are stepped, and column values are read. Each Impl sits in the
 * connection's list of statements, joining it in Attach and leaving it in the destructor. A
 * translation that is a schema action has no SQLite statement; its bound values wait in
 * ActionParams and are handed to JetSchema on Next or Execute. Finished and Stepped track whether
 * a reset is needed before binding or running again. On destruction, a statement of a translation
 * already run may go back to its Prepared cache instead of being finalized.
 */
#include "Connection.h"

#include "ConnectionImpl.h"
#include "DbError.h"
#include "DbMessages.h"
#include "JetLike.h"
#include "JetSchema.h"
#include "JetValues.h"

#include <sqlite3.h>
#include <utility>

namespace zdb {

// A statement of a cached translation run before goes back to the cache, reset and unbound,
// unless the cache has one already or has forgotten it.
TStatement::Impl::~Impl()
{
    // The connection's Statements holds the newest statement of a list linked by Newer and Older,
    // so unlinking keeps it free of a statement being destroyed.
    if (Connection) {
        (Newer ? Newer->Older : Connection->d->Statements) = Older;
        if (Older)
            Older->Newer = Newer;
        // std::exchange sets RunBefore, so again is true only from the second destruction of a
        // statement of this translation on; a translation run once keeps no idle statement.
        const bool again = Prepared && std::exchange(Prepared->RunBefore, true);
        // At most one idle statement is kept per translation, and none once the cache has
        // forgotten it; Kinds and Texts go with it so the next user need not build them.
        if (Stmt && again && !Prepared->Forgotten && !Prepared->Idle) {
            sqlite3_reset(Stmt);
            sqlite3_clear_bindings(Stmt);
            Prepared->Idle = std::exchange(Stmt, nullptr);
            Prepared->Kinds = std::move(Kinds);
            Prepared->Texts = std::move(Texts);
        }
    }
    // Finalizing a null handle does nothing in SQLite, so this is harmless after the statement
    // went back to the cache.
    sqlite3_finalize(Stmt);
}

void TStatement::Impl::Attach(TConnection* connection)
{
    Connection = connection;
    // Becomes the newest statement in the connection's list.
    Older = std::exchange(connection->d->Statements, this);
    if (Older)
        Older->Newer = this;
}

void TStatement::Impl::Detach()
{
    // With Connection null, Require throws on any later use and the destructor skips the list.
    sqlite3_finalize(Stmt);
    Stmt = nullptr;
    Connection = nullptr;
    Older = Newer = nullptr;
}

namespace {

[[noreturn]] void RaiseNotConnected(const QString& sql)
{
    throw EDatabaseError(TDbErrorKind::Other, DbMessages::NotConnected(), sql);
}

} // namespace

int TStatement::Impl::RunSchema()
{
    // The prepared cache is cleared whether the schema action completes or throws half way.
    struct TForget {
        TConnection::Impl& Connection;
        ~TForget() { Connection.ForgetPrepared(); } // done or failed half way
    } forget{*Connection->d};
    return JetSchema::Run(*Connection, *Translation, Sql, ActionParams);
}

sqlite3_stmt* TStatement::Impl::Require() const
{
    if (!Connection)
        RaiseNotConnected(Sql); // out of line, so that the check inlines
    // A null result is no error: it marks a schema action that JetSchema runs.
    return Stmt;
}

TStatement::TStatement(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
TStatement::TStatement(TStatement&&) noexcept = default;
TStatement& TStatement::operator=(TStatement&&) noexcept = default;
TStatement::~TStatement() = default;

void TStatement::Bind(const QString& name, const QVariant& value)
{
    d->Require();
    // the name as written, else without regard to case (case folding keeps the length)
    qsizetype i = d->Params.indexOf(name);
    for (qsizetype p = 0; i < 0 && p < d->Params.size(); ++p)
        if (d->Params[p].size() == name.size() && d->Params[p].compare(name, Qt::CaseInsensitive) == 0)
            i = p;
    if (i < 0)
        throw EDatabaseError(TDbErrorKind::Other, DbMessages::UnknownParameter(name), d->Sql);
    BindAt(int(i), value);
}

void TStatement::BindAt(int position, const QVariant& value)
{
    d->Require();
    const QString& param = d->Params.at(position);
    // A schema action has no SQLite statement: the value waits in ActionParams, and clearing
    // Finished lets the next Next run the action again.
    if (!d->Stmt) {
        d->ActionParams.insert(param, value);
        d->Finished = false;
        return;
    }
    // SQLite refuses binding to a statement stepped and not reset, so any result rows not yet read
    // are dropped.
    if (d->Stepped) {
        sqlite3_reset(d->Stmt);
        d->Stepped = false;
    }
    d->Finished = false;
    d->Texts.resize(size_t(d->Params.size()));
    int rc = JetValues::Bind(d->Stmt, position + 1, value, &d->Texts[size_t(position)]);
    // A LIKE pattern parameter also fills two more parameters from range.Low with the bounds
    // JetLike::RangeValues derives from the value; Pattern counts from 0 like position, while Low
    // is passed as a SQLite index.
    for (const TLikeRange& range : d->Translation ? d->Translation->LikeRanges : QList<TLikeRange>())
        if (range.Pattern == position && rc == SQLITE_OK) {
            const QVariantList bounds = JetLike::RangeValues(value, range.Escape);
            rc = JetValues::Bind(d->Stmt, range.Low, bounds[0], nullptr);
            if (rc == SQLITE_OK)
                rc = JetValues::Bind(d->Stmt, range.Low + 1, bounds[1], nullptr);
        }
    if (rc != SQLITE_OK)
        d->Connection->d->Raise(rc, d->Sql);
}

void TStatement::BindAll(const QVariantMap& params)
{
    for (auto it = params.constBegin(); it != params.constEnd(); ++it)
        Bind(it.key(), it.value());
}

bool TStatement::Next()
{
    sqlite3_stmt* stmt = d->Require();
    // A schema action runs on the first Next, and later calls only return false until BindAt or
    // Reset clears Finished.
    if (!stmt) {
        if (!d->Finished)
            d->RunSchema();
        d->Finished = true;
        return false;
    }
    // After SQLITE_DONE or an error the statement is not stepped again until Reset.
    if (d->Finished)
        return false;
    d->Stepped = true;
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW)
        return true;
    d->Finished = true;
    if (rc == SQLITE_DONE) {
        if (d->Translation && d->Translation->ChangesSchema) // CREATE VIEW...
            d->Connection->d->ForgetPrepared();
        return false;
    }
    // The failed run is reset before raising, so the statement can be bound and run again.
    sqlite3_reset(stmt);
    d->Stepped = false;
    d->Connection->d->Raise(rc, d->Sql);
}

int TStatement::Execute()
{
    sqlite3_stmt* stmt = d->Require();
    if (!stmt) {
        const int changes = d->RunSchema();
        d->Finished = true;
        return changes;
    }
    // A finished statement is reset here, so Execute can be called again without a call to Reset.
    if (d->Finished)
        Reset();
    while (Next()) {
    }
    // Read-only statements report 0, since sqlite3_changes holds the count of the connection's
    // last writing statement.
    return sqlite3_stmt_readonly(stmt) ? 0 : sqlite3_changes(d->Connection->d->Db);
}

void TStatement::Reset()
{
    sqlite3_stmt* stmt = d->Require();
    if (stmt)
        sqlite3_reset(stmt);
    d->Finished = d->Stepped = false;
}

int TStatement::ColumnCount() const
{
    sqlite3_stmt* stmt = d->Require();
    return stmt ? sqlite3_column_count(stmt) : 0;
}

QString TStatement::ColumnName(int i) const
{
    return QString::fromUtf8(sqlite3_column_name(d->Require(), i));
}

QVariant TStatement::Value(int i) const
{
    sqlite3_stmt* stmt = d->Require();
    // Value kinds come from each column's declared type, read on first use and kept in Kinds; an
    // index past the last column gives a null QVariant.
    if (d->Kinds.empty()) {
        const int count = sqlite3_column_count(stmt);
        d->Kinds.reserve(size_t(count));
        for (int c = 0; c < count; ++c)
            d->Kinds.push_back(ValueKindOf(sqlite3_column_decltype(stmt, c)));
    }
    if (size_t(i) >= d->Kinds.size())
        return QVariant();
    return JetValues::Read(stmt, i, d->Kinds[size_t(i)]);
}

bool TStatement::IsNull(int i) const { return sqlite3_column_type(d->Require(), i) == SQLITE_NULL; }

qint64 TStatement::Int64(int i) const { return sqlite3_column_int64(d->Require(), i); }

QString TStatement::Text(int i) const
{
    sqlite3_stmt* stmt = d->Require();
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
    return QString::fromUtf8(text, sqlite3_column_bytes(stmt, i));
}

QVariant TStatement::Value(const QString& column) const
{
    const int count = ColumnCount();
    // The first column whose name matches without regard to case wins.
    for (int i = 0; i < count; ++i)
        if (ColumnName(i).compare(column, Qt::CaseInsensitive) == 0)
            return Value(i);
    throw EDatabaseError(TDbErrorKind::Other, DbMessages::NoSuchColumn(QString(), column), d->Sql);
}

QVariant TStatement::StoredValue(int i) const
{
    sqlite3_stmt* stmt = d->Require();
    // Reads the value as stored, without the declared-type conversion that Value applies.
    if (!stmt || i < 0 || i >= sqlite3_column_count(stmt))
        return QVariant();
    return JetValues::Read(stmt, i, TValueKind::Plain);
}

void TStatement::StoredValues(int first, int count, QVariant* values) const
{
    sqlite3_stmt* stmt = d->Require();
    const int columns = stmt ? sqlite3_column_count(stmt) : 0;
    // Positions outside the columns, before 0 or past the last, come back as null values.
    for (int c = 0; c < count; ++c) {
        if (first + c >= 0 && first + c < columns)
            JetValues::ReadInto(stmt, first + c, values[c]);
        else
            values[c] = QVariant();
    }
}

QString TStatement::ColumnType(int i) const
{
    sqlite3_stmt* stmt = d->Require();
    const char* table = sqlite3_column_table_name(stmt, i);
    const char* column = sqlite3_column_origin_name(stmt, i);
    const char* schema = sqlite3_column_database_name(stmt, i);
    // Expressions and constants have no origin table or column, so their type is an empty string.
    if (!table || !column)
        return QString();
    return JetSchema::ColumnJetType(sqlite3_db_handle(stmt), QString::fromUtf8(schema), QString::fromUtf8(table),
                                    QString::fromUtf8(column));
}

} // namespace zdb
