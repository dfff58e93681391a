/*
 * Connects to SQLite database files and runs Jet-style SQL on them. TConnection owns an Impl
 * holding the sqlite3 handle, a cache of translated statements keyed by their Jet text, a
 * column-metadata map that translation consults, and the transaction depth. Prepare fetches or
 * builds a TPrepared and takes over its idle sqlite3 statement when there is one. Failures go
 * through Raise, which drops the cached statements and brings the transaction state back in line
 * before throwing. Transactions nest as BEGIN IMMEDIATE followed by savepoints zdb_tN, and a
 * mutex-guarded, process-wide count of open canonical paths answers OpenCount from any thread.
 */
#include "Connection.h"

#include "ConnectionImpl.h"
#include "DbError.h"
#include "DbFileHeader.h"
#include "DbMessages.h"
#include "FileError.h"
#include "FileHandles.h"
#include "HeaderVfs.h"
#include "JetFunctions.h"
#include "JetSchema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <mutex>
#include <sqlite3.h>
#include <utility>

namespace zdb {

namespace {

// Once the cache holds this many statements, the next new one clears it entirely rather than
// evicting a single entry.
constexpr qsizetype CacheLimit = 500;

// The files open through connections of this process, with how many each; connections may
// open and close on several threads.
struct TOpenFiles {
    std::mutex Lock;
    QHash<QString, int> Count;
};

TOpenFiles& OpenFiles()
{
    // This function-local static is created once, on first use, in a thread-safe way.
    static TOpenFiles files;
    return files;
}

void CountOpen(const QString& path, int change)
{
    TOpenFiles& files = OpenFiles();
    const std::lock_guard guard(files.Lock);
    // operator[] inserts 0 for a path not yet seen, and the entry is removed when its count falls
    // to 0 or below. For example, two opens give 2, and two closes bring it back to 0 and remove
    // it.
    if ((files.Count[path] += change) <= 0)
        files.Count.remove(path);
}

QString CanonicalPath(const QString& fileName)
{
    const QFileInfo info(fileName);
    const QString canonical = info.canonicalFilePath();
    // canonicalFilePath is empty for a file that does not exist, so the absolute path is used
    // instead.
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

// The first page of a file as it lies on disk; empty when it cannot be read.
QByteArray ReadHead(const QString& fileName)
{
    QFile file(fileName);
    // A file shorter than a page gives a shorter array.
    return file.open(QIODevice::ReadOnly) ? file.read(DbFileHeader::PageSize) : QByteArray();
}

// Puts back the first page that a failed open's before-connect handler changed, unless
// someone else has changed it since.
void PutBackHead(const QString& fileName, const QByteArray& before, const QByteArray& afterHandler)
{
    // Nothing is restored when the handler left the page as it was, or when the disk no longer
    // holds what the handler wrote.
    if (before == afterHandler || ReadHead(fileName) != afterHandler)
        return;
    QFile file(fileName);
    // ExistingOnly prevents recreating a file that was removed in the meantime; the write replaces
    // only the first before.size() bytes.
    if (file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        file.write(before);
}

// Builds a new database file under a hidden temporary name beside `fileName`, through `fill`
// given that name, and renames it when complete: a crash leaves no file or a whole one.
void BuildWhole(const QString& fileName, const std::function<void(const QString&)>& fill)
{
    if (QFileInfo::exists(fileName))
        throw EDatabaseError(TDbErrorKind::Other, DbMessages::AlreadyExists(fileName));
    const QFileInfo info(fileName);
    if (IsReadOnlyPath(info.absolutePath()))
        RaiseSqlite(nullptr, SQLITE_READONLY, QString(), fileName);
    QString temp;
    // Up to 10 random base-36 suffixes are tried, each giving a dot-prefixed name that does not
    // exist yet.
    for (int attempt = 0; attempt < 10 && temp.isEmpty(); ++attempt) {
        const QString name = info.absoluteDir().filePath(
            u'.' + info.fileName() + u'.' + QString::number(QRandomGenerator::global()->generate64(), 36));
        if (!QFileInfo::exists(name))
            temp = name;
    }
    if (temp.isEmpty())
        throw EDatabaseError(TDbErrorKind::Other, DbMessages::CannotCreate(fileName, QString()));
    StartNewFile(temp, fileName);
    try {
        fill(temp);
        if (!QFile::rename(temp, fileName))
            throw EDatabaseError(TDbErrorKind::Other, DbMessages::CannotCreate(fileName, QString()));
    } catch (...) {
        QFile::remove(temp);
        throw;
    }
}

bool HasForeignKeyViolation(sqlite3* db)
{
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT 1 FROM pragma_foreign_key_check", -1, &check, nullptr) != SQLITE_OK)
        RaiseSqlite(db, sqlite3_errcode(db), QStringLiteral("COMMIT"));
    const bool broken = sqlite3_step(check) == SQLITE_ROW;
    sqlite3_finalize(check);
    return broken;
}

} // namespace

// ---- Impl ---------------------------------------------------------------------------------

sqlite3* TConnection::Impl::Require() const
{
    if (!Db)
        throw EDatabaseError(TDbErrorKind::Other, DbMessages::NotConnected());
    return Db;
}

size_t TColumnNameHash::operator()(TColumnName name) const
{
    size_t hash = 14695981039346656037u; // FNV-1a, the table's characters, a mark, the column's
    for (const QStringView part : { name.first, name.second }) {
        for (const QChar c : part)
            hash = (hash ^ c.unicode()) * 1099511628211u;
        // The 0xffff mark after each part keeps pairs such as ("ab","c") and ("a","bc") from
        // feeding the same character sequence into the hash.
        hash = (hash ^ 0xffff) * 1099511628211u;
    }
    return hash;
}

std::optional<TColumnMeta> TConnection::Impl::ColumnMeta(QStringView table, QStringView column) const
{
    const char *type = nullptr, *collation = nullptr;
    // This returns SQLITE_OK only when both the table and the column exist; null type or collation
    // pointers become empty strings.
    if (sqlite3_table_column_metadata(Require(), nullptr, table.toUtf8().constData(),
            column.toUtf8().constData(), &type, &collation, nullptr, nullptr, nullptr)
        != SQLITE_OK)
        return {}; // no such table or column, which SQLite names when it prepares
    return TColumnMeta { QString::fromUtf8(type ? type : ""), QString::fromUtf8(collation ? collation : "") };
}

std::shared_ptr<TPrepared> TConnection::Impl::PreparedOf(const QString& sql)
{
    if (auto it = Cache.constFind(sql); it != Cache.constEnd())
        return *it;
    std::shared_ptr<const TTranslation> translation;
    if (Cache.isEmpty()) // cleared: the schema may have changed since the columns were read
        Columns.clear();
    // Lookups are memoized, misses included (stored as nullopt), so each table and column pair is
    // asked of SQLite once until the cache is next cleared. The key is built with owned strings
    // only when the pair is first inserted.
    const auto columns = [this](QStringView table, QStringView column) -> const TColumnMeta* {
        auto it = Columns.find(TColumnName { table, column });
        if (it == Columns.end())
            it = Columns.emplace(TColumnKey(table.toString(), column.toString()), ColumnMeta(table, column))
                     .first;
        return it->second ? &*it->second : nullptr; // the cache's elements stay where they are
    };
    try {
        translation = Translate(sql, columns);
    } catch (const EDatabaseError& e) {
        // The error is rethrown with the Jet text appended to the message and given as the
        // statement.
        throw EDatabaseError(e.Kind(), e.Message() + u'\n' + sql, sql, e.Arguments());
    }
    // A full cache is flushed before the insert; a TStatement already prepared keeps its own
    // shared TPrepared.
    if (Cache.size() >= CacheLimit)
        ForgetPrepared();
    auto prepared = std::make_shared<TPrepared>();
    prepared->Translation = std::move(translation);
    Cache.insert(sql, prepared);
    return prepared;
}

void TConnection::Impl::ForgetPrepared()
{
    for (const std::shared_ptr<TPrepared>& p : std::as_const(Cache)) {
        p->Forgotten = true;
        // Each entry is marked Forgotten and its idle handle is finalized; finalizing a null
        // statement does nothing in SQLite.
        sqlite3_finalize(std::exchange(p->Idle, nullptr));
    }
    Cache.clear();
}

void TConnection::Impl::Raise(int rc, const QString& statement)
{
    AfterFailure();
    RaiseSqlite(Db, rc, statement, DataSource);
}

void TConnection::Impl::AfterFailure()
{
    if (!Db)
        return;
    ForgetPrepared(); // a schema change may have been rolled back
    // Autocommit on means no transaction is open any more, so SQLite has ended it. If a
    // transaction is open while the depth is 0, it was not begun through BeginTrans and is rolled
    // back.
    if (sqlite3_get_autocommit(Db))
        TransactionEnded(); // SQLite has rolled the transaction back
    else if (TransDepth == 0)
        sqlite3_exec(Db, "ROLLBACK", nullptr, nullptr, nullptr);
}

void TConnection::Impl::TransactionEnded()
{
    TransDepth = 0;
    if (SchemaTrans && Db)
        sqlite3_exec(Db, "PRAGMA foreign_keys=ON", nullptr, nullptr, nullptr);
    SchemaTrans = false;
}

// ---- TConnection --------------------------------------------------------------------------

TConnection::TConnection() : d(std::make_unique<Impl>()) {}

TConnection::~TConnection()
{
    try {
        // Close can throw from AfterDisconnect.
        Close();
    } catch (...) {
        // a handler's failure cannot leave a destructor
    }
}

void TConnection::SetDataSource(const QString& fileName)
{
    if (d->Db)
        Close();
    d->DataSource = fileName;
}

const QString& TConnection::DataSource() const { return d->DataSource; }

void TConnection::SetExclusive(bool exclusive) { d->Exclusive = exclusive; }

void TConnection::Open()
{
    if (d->Db)
        return;
    // A file that may not be written is not opened, nor touched by the hooks.
    if (QFileInfo(d->DataSource).isFile() && IsReadOnlyPath(d->DataSource))
        RaiseSqlite(nullptr, SQLITE_READONLY, QString(), d->DataSource);
    // The first page is read before BeforeConnect runs, so that a failure can put it back.
    const QByteArray before = ReadHead(d->DataSource);
    try {
        if (BeforeConnect)
            BeforeConnect(*this);
        // The file is tested only after the handler, which may create or restore it.
        if (!QFileInfo(d->DataSource).isFile()) {
            EDatabaseError missing(TDbErrorKind::NotFound, DbMessages::NotFound(d->DataSource));
            missing.SetFileName(d->DataSource);
            throw missing;
        }
        d->Db = OpenHandle(d->DataSource, d->Exclusive);
        d->OpenExclusive = d->Exclusive;
    } catch (...) {
        PutBackHead(d->DataSource, before, ReadHead(d->DataSource));
        throw;
    }
    // Close decrements the same stored path that is counted here, so each open is matched by
    // exactly one decrement.
    d->OpenPath = CanonicalPath(d->DataSource);
    d->TransDepth = 0;
    d->SchemaTrans = false;
    CountOpen(d->OpenPath, 1);
}

void TConnection::Close()
{
    if (!d->Db)
        return;
    // Live statements are detached newest first by following their Older links; exchange moves on
    // before Detach runs.
    for (TStatement::Impl* s = d->Statements; s;)
        std::exchange(s, s->Older)->Detach();
    d->Statements = nullptr;
    // Cached statements are finalized while the handle is still open.
    d->ForgetPrepared();
    CloseHandle(d->Db, d->OpenExclusive);
    d->Db = nullptr;
    d->TransDepth = 0;
    d->SchemaTrans = false;
    CountOpen(d->OpenPath, -1);
    if (AfterDisconnect)
        AfterDisconnect(*this);
}

bool TConnection::Connected() const { return d->Db != nullptr; }

int TConnection::Execute(const QString& sql, const QVariantMap& params)
{
    TStatement statement = Prepare(sql);
    statement.BindAll(params);
    return statement.Execute();
}

QVariant TConnection::Scalar(const QString& sql, const QVariantMap& params)
{
    TStatement statement = Prepare(sql);
    statement.BindAll(params);
    // A null QVariant is returned when the query gives no row.
    return statement.Next() ? statement.Value(0) : QVariant();
}

TStatement TConnection::Prepare(const QString& sql)
{
    sqlite3* db = d->Require();
    auto impl = std::make_unique<TStatement::Impl>();
    impl->Sql = sql;
    impl->Prepared = d->PreparedOf(sql);
    impl->Translation = impl->Prepared->Translation;
    // The idle handle, with its Kinds and Texts, goes to one TStatement only; a second Prepare of
    // the same text while the first statement is still in use finds Idle null and compiles again.
    if (impl->Prepared->Idle) {
        impl->Stmt = std::exchange(impl->Prepared->Idle, nullptr);
        impl->Kinds = std::move(impl->Prepared->Kinds);
        impl->Texts = std::move(impl->Prepared->Texts);
    } else if (impl->Translation->Kind == TTranslation::Plain) {
        const QByteArray& text = impl->Translation->Sql;
        const int rc = sqlite3_prepare_v3(
            db, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &impl->Stmt, nullptr);
        if (rc != SQLITE_OK)
            d->Raise(rc, sql);
    }
    impl->Params = impl->Translation->Params;
    impl->Attach(this);
    return TStatement(std::move(impl));
}

TStatement TConnection::PrepareNative(const QString& sql)
{
    sqlite3* db = d->Require();
    auto impl = std::make_unique<TStatement::Impl>();
    impl->Sql = sql;
    const QByteArray text = sql.toUtf8();
    // Native statements bypass the cache and are compiled every time.
    const int rc = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &impl->Stmt, nullptr);
    if (rc != SQLITE_OK)
        d->Raise(rc, sql);
    const int count = sqlite3_bind_parameter_count(impl->Stmt);
    for (int i = 1; i <= count; ++i) {
        const char* name = sqlite3_bind_parameter_name(impl->Stmt, i);
        // The first character (':', '@' or '$') is dropped, so ":id" becomes "id"; an unnamed '?'
        // gives an empty name.
        impl->Params.append(name ? QString::fromUtf8(name + 1) : QString());
    }
    impl->Attach(this);
    return TStatement(std::move(impl));
}

TStatement TConnection::PrepareTempCopy(const QString& table, const QString& select)
{
    sqlite3* db = d->Require();
    auto impl = std::make_unique<TStatement::Impl>();
    impl->Sql = select;
    impl->Translation = d->PreparedOf(select)->Translation;
    // Only a Plain translation is a single SELECT that can be wrapped.
    if (impl->Translation->Kind != TTranslation::Plain)
        d->Raise(SQLITE_ERROR, select);
    // For example, table "t1" with a select translated to "SELECT a FROM x" gives "CREATE TEMP
    // TABLE t1 AS SELECT a FROM x".
    const QByteArray text = "CREATE TEMP TABLE " + table.toUtf8() + " AS " + impl->Translation->Sql;
    const int rc = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &impl->Stmt, nullptr);
    if (rc != SQLITE_OK)
        d->Raise(rc, select);
    impl->Params = impl->Translation->Params;
    impl->Attach(this);
    return TStatement(std::move(impl));
}

void TConnection::Interrupt()
{
    // sqlite3_interrupt may be called from another thread while a statement runs.
    if (d->Db)
        sqlite3_interrupt(d->Db);
}

std::unique_ptr<TConnection> TConnection::OpenReader() const
{
    // The reader opens the canonical path and does not inherit BeforeConnect, AfterDisconnect or
    // exclusivity.
    if (!d->Db || d->OpenExclusive || !sqlite3_get_autocommit(d->Db))
        return nullptr;
    auto reader = std::make_unique<TConnection>();
    reader->SetDataSource(d->OpenPath);
    reader->Open();
    return reader;
}

qint64 TConnection::LastInsertId() const { return sqlite3_last_insert_rowid(d->Require()); }

void TConnection::BeginTrans()
{
    sqlite3* db = d->Require();
    // A positive depth under autocommit means SQLite ended the transaction itself, so the depth is
    // reset before it is counted again.
    if (d->TransDepth > 0 && sqlite3_get_autocommit(db))
        d->TransactionEnded();
    // Depth 0 takes the write lock at once; otherwise a savepoint is named after the depth, so
    // with depth 2 the call issues SAVEPOINT zdb_t2.
    const QString sql = d->TransDepth == 0 ? QStringLiteral("BEGIN IMMEDIATE")
                                           : QStringLiteral("SAVEPOINT zdb_t%1").arg(d->TransDepth);
    const QByteArray utf8 = sql.toUtf8();
    const int rc = sqlite3_exec(db, utf8.constData(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        d->Raise(rc, sql);
    d->TransDepth++;
}

void TConnection::BeginSchemaTrans()
{
    sqlite3* db = d->Require();
    if (!sqlite3_get_autocommit(db))
        throw EDatabaseError(TDbErrorKind::Other, DbMessages::NotInTransaction(QStringLiteral("BEGIN")));
    d->TransDepth = 0;
    ExecNative(db, "PRAGMA foreign_keys=OFF");
    d->SchemaTrans = true;
    try {
        BeginTrans();
    } catch (...) {
        d->TransactionEnded();
        throw;
    }
}

void TConnection::CommitTrans()
{
    sqlite3* db = d->Require();
    if (d->TransDepth == 0 || sqlite3_get_autocommit(db)) {
        d->TransactionEnded();
        throw EDatabaseError(TDbErrorKind::Other, DbMessages::NoTransaction());
    }
    // Only the outermost commit checks for violations, while enforcement is still off; a broken
    // key rolls back the whole transaction.
    if (d->TransDepth == 1 && d->SchemaTrans && HasForeignKeyViolation(db)) {
        d->ForgetPrepared();
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        d->TransactionEnded();
        throw EDatabaseError(TDbErrorKind::Other, DbMessages::ForeignKeyViolation(), QStringLiteral("COMMIT"));
    }
    // For example, at depth 3 this releases zdb_t2, the savepoint opened at depth 2, leaving the
    // depth at 2.
    const QString sql = d->TransDepth == 1 ? QStringLiteral("COMMIT")
                                           : QStringLiteral("RELEASE zdb_t%1").arg(d->TransDepth - 1);
    const QByteArray utf8 = sql.toUtf8();
    const int rc = sqlite3_exec(db, utf8.constData(), nullptr, nullptr, nullptr);
    // A failed RELEASE leaves the transaction open and the depth unchanged; a failed COMMIT is
    // rolled back and ends it.
    if (rc != SQLITE_OK) {
        d->ForgetPrepared();
        if (d->TransDepth == 1)
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        if (sqlite3_get_autocommit(db))
            d->TransactionEnded();
        RaiseSqlite(db, rc, sql, d->DataSource);
    }
    if (--d->TransDepth == 0)
        d->TransactionEnded();
}

void TConnection::RollbackTrans()
{
    sqlite3* db = d->Require();
    if (d->TransDepth == 0 || sqlite3_get_autocommit(db)) {
        d->TransactionEnded();
        throw EDatabaseError(TDbErrorKind::Other, DbMessages::NoTransaction());
    }
    d->ForgetPrepared(); // a schema change may be rolled back
    if (d->TransDepth == 1) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    } else {
        const QByteArray name = QStringLiteral("zdb_t%1").arg(d->TransDepth - 1).toUtf8();
        // ROLLBACK TO keeps the savepoint open, so RELEASE follows it in the same sqlite3_exec
        // call to remove it. For example, at depth 2 this handles zdb_t1.
        sqlite3_exec(db, ("ROLLBACK TO " + name + "; RELEASE " + name).constData(), nullptr, nullptr, nullptr);
    }
    if (--d->TransDepth == 0)
        d->TransactionEnded();
}

bool TConnection::InTransaction() const { return d->Db && !sqlite3_get_autocommit(d->Db); }

QStringList TConnection::GetTableNames() const { return JetSchema::TableNames(d->Require()); }

QList<TColumnInfo> TConnection::GetColumns(const QString& table) const
{
    return JetSchema::Columns(d->Require(), table);
}

QList<TIndexInfo> TConnection::GetIndexes(const QString& table) const
{
    return JetSchema::Indexes(d->Require(), table);
}

QList<TRelationInfo> TConnection::GetRelations(const QString& table) const
{
    return JetSchema::Relations(d->Require(), table);
}

sqlite3* TConnection::Handle() const { return d->Db; }

void TConnection::CreateDatabase(const QString& fileName)
{
    BuildWhole(fileName, [](const QString& temp) {
        // The handle is closed on both paths before any error leaves the builder.
        sqlite3* db = OpenHandle(temp, true, true);
        try {
            JetSchema::EnsureCatalog(db, "main");
        } catch (...) {
            CloseHandle(db, true);
            throw;
        }
        CloseHandle(db, true);
    });
}

void TConnection::CompactDatabase(const QString& source, const QString& target)
{
    sqlite3* db = OpenHandle(source, true);
    try {
        BuildWhole(target, [db](const QString& temp) {
            const QString uri = QString::fromUtf8(HeaderVfs::Uri(temp, true, true));
            // VACUUM INTO writes the compacted pages straight into the temporary file through its
            // URI.
            ExecNative(db, QStringLiteral("VACUUM INTO '") + uri + u'\'');
        });
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    CloseHandle(db, true);
}

int TConnection::OpenCount(const QString& fileName)
{
    const QString path = CanonicalPath(fileName);
    TOpenFiles& files = OpenFiles();
    const std::lock_guard guard(files.Lock);
    // value() gives 0 for a path that is not in the map.
    return files.Count.value(path);
}

bool TConnection::IsFileInUse(const QString& fileName)
{
    // Connections of this process are checked first, before the HeaderVfs check.
    return OpenCount(fileName) > 0 || HeaderVfs::IsFileInUse(fileName);
}

// ---- TTransactionGuard --------------------------------------------------------------------

TTransactionGuard::TTransactionGuard(TConnection& connection) : fConnection(connection)
{
    fConnection.BeginTrans();
}

TTransactionGuard::~TTransactionGuard()
{
    // After a successful Commit there is nothing to roll back.
    if (fDone)
        return;
    try {
        if (fConnection.InTransaction())
            fConnection.RollbackTrans();
    } catch (...) {
        // the connection is gone or rolled back already
    }
}

void TTransactionGuard::Commit()
{
    fConnection.CommitTrans();
    // fDone is set only once CommitTrans returns, so a commit that throws still leaves the
    // destructor to roll back whatever remains open.
    fDone = true;
}

} // namespace zdb
