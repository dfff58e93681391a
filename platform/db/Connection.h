#pragma once

#include "Errors.h"
#include "WorkProgress.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace zdb {

// What callers test instead of a message text.
enum class TDbErrorKind {
    Other,
    Duplicate, // a unique index or key is broken: message holds "risque de doublon"
    FileInUse, // the file is held by another connection or program: "fichier en cours"
    NotADatabase, // the file is not one of ours
    Damaged, // the file is one of ours but its database is damaged
    TooDeep, // a statement nests deeper than MaxNesting: Arguments() are its depth and the limit
    TypeMismatch, // a conversion was given a value it cannot convert: Arguments() are the function and the value
    NotInAggregate, // a column beside an aggregate or a GROUP BY is in neither: Arguments() is its name
    TooComplex, // within MaxNesting, but nested deeper than SQLite's parser holds
    NotFound, // the file, or the folder it goes into, is missing
    ReadOnly, // the file, or the folder it goes into, may not be written (IsReadOnlyPath)
    DiskFull, // its disk has no room left
};

class EDatabaseError : public EZidoError {
public:
    EDatabaseError(TDbErrorKind kind, const QString& message, const QString& statement = QString(),
        const QStringList& arguments = {});
    TDbErrorKind Kind() const noexcept { return fKind; }
    const QString& Statement() const noexcept { return fStatement; }
    const QStringList& Arguments() const noexcept { return fArguments; } // what the kind's text names
    // The database file the error was met on, when the engine knows it.
    const QString& FileName() const noexcept { return fFileName; }
    void SetFileName(const QString& fileName) { fFileName = fileName; }

private:
    TDbErrorKind fKind;
    QString fStatement;
    QStringList fArguments;
    QString fFileName;
};

// A column as declared in Jet SQL: `Type` reads back as written ("VARCHAR(50)", "INTEGER",
// "COUNTER", "BIT", "MEMO", "DATETIME", "Currency", "BINARY", "LongBinary").
struct TColumnInfo {
    QString Name;
    QString Type;
    int Size = 0; // VARCHAR(n): n; else 0
    bool NotNull = false;
    bool AutoIncrement = false;
    bool PrimaryKey = false;
};

// An index of a table other than its primary key, by its Jet name.
struct TIndexInfo {
    QString Name;
    QStringList Columns;
    bool Unique = false;
};

// A relationship (foreign key) declared on a table.
struct TRelationInfo {
    QString Name; // empty when unnamed
    QStringList Columns;
    QString RefTable;
    QStringList RefColumns;
    bool CascadeDelete = false;
};

// A prepared statement (Jet SQL, translated once and cached by the connection).
// Parameters are bound by name without the colon.
class TStatement {
public:
    TStatement(TStatement&&) noexcept;
    TStatement& operator=(TStatement&&) noexcept;
    ~TStatement();

    void Bind(const QString& name, const QVariant& value);
    // The parameter at `position` (from 0, in the order the text names them first).
    void BindAt(int position, const QVariant& value);
    void BindAll(const QVariantMap& params);
    bool Next(); // steps; true while a row is there; throws EDatabaseError
    int Execute(); // runs to the end; rows changed
    void Reset();

    int ColumnCount() const;
    QString ColumnName(int i) const;
    QVariant Value(int i) const;
    QVariant Value(const QString& column) const; // without regard to case
    QVariant StoredValue(int i) const; // as SQLite holds it: booleans -1/0, dates ISO text, no rounding
    void StoredValues(int first, int count, QVariant* values) const; // columns first.. into values[0..], reusing their room
    QString ColumnType(int i) const; // Jet type of the table column behind a result column, or empty
    // Typed reads without a QVariant, for row keys and bulk reads.
    bool IsNull(int i) const;
    qint64 Int64(int i) const;
    QString Text(int i) const;

private:
    friend class TConnection;
    struct Impl;
    explicit TStatement(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};

// A connection to one database file ("Data Source").
class TConnection {
public:
    TConnection();
    ~TConnection();
    TConnection(const TConnection&) = delete;
    TConnection& operator=(const TConnection&) = delete;

    void SetDataSource(const QString& fileName);
    const QString& DataSource() const;
    void SetExclusive(bool exclusive); // the designer's design file; others share

    // Called around the physical open and close (header restore and hide).
    std::function<void(TConnection&)> BeforeConnect;
    std::function<void(TConnection&)> AfterDisconnect;

    void Open(); // on failure the file's first page is put back as BeforeConnect found it
    void Close();
    bool Connected() const;

    int Execute(const QString& sql, const QVariantMap& params = {});
    QVariant Scalar(const QString& sql, const QVariantMap& params = {}); // first column of first row
    TStatement Prepare(const QString& sql);
    TStatement PrepareNative(const QString& sql); // SQLite SQL of this layer, :name parameters, no translation
    // Makes the temporary table `table` of this connection from the rows of a Jet select, in
    // their order (row ids from 1); the select's parameters are the statement's.
    TStatement PrepareTempCopy(const QString& table, const QString& select);
    // Stops the statement running on this connection; safe from another thread.
    void Interrupt();
    qint64 LastInsertId() const;

    void BeginTrans();
    // BeginTrans for a transaction that may also rebuild tables (DROP COLUMN, ADD and DROP
    // CONSTRAINT...): foreign keys are not enforced inside it and are checked by its commit,
    // which fails on a broken one. Only outside any transaction.
    void BeginSchemaTrans();
    void CommitTrans();
    void RollbackTrans();
    bool InTransaction() const;

    QStringList GetTableNames() const; // no system tables, sorted without regard to case
    QList<TColumnInfo> GetColumns(const QString& table) const;
    QList<TIndexInfo> GetIndexes(const QString& table) const;
    QList<TRelationInfo> GetRelations(const QString& table) const;

    sqlite3* Handle() const; // for the other classes of this layer

    // Another connection on the same file, opened here and used by one thread at a time, to read
    // away from this one; none while this one holds the file alone or is in a transaction (the
    // other would wait for it, or miss what it has not committed).
    std::unique_ptr<TConnection> OpenReader() const;

    // A new empty database in Jet form; fails when the file exists or its folder is missing.
    // Built under a hidden temporary name beside it and renamed when whole.
    static void CreateDatabase(const QString& fileName);
    // Writes a compacted copy of a closed database into a new file, built the same way.
    static void CompactDatabase(const QString& source, const QString& target);
    // Copies a consistent snapshot of a database, open elsewhere or not, page by page into
    // `newFile`, which must not exist; no file is left on failure. `progress` hears of the pages
    // copied; when it says stop, the copy raises.
    static void SnapshotDatabase(
        const QString& source, const QString& newFile, const TProgress& progress = {});
    // Compacts a database in place. While the file is held exclusively (else FileInUse), a
    // compacted copy is built in `tempFile` beside it (a leftover there is replaced) and checked
    // (else Damaged), `beforeReplace` may keep the old content, then the copy is renamed over
    // the file. A failure removes the copy and leaves the file as it was. `progress` hears of
    // the pages read, from the thread that runs this; when it says stop, the statement running
    // is interrupted and raises.
    static void CompactInPlace(const QString& fileName, const QString& tempFile,
        const std::function<void(const QString& copy)>& beforeReplace, const TProgress& progress = {});
    // Connections of this process open on the file.
    static int OpenCount(const QString& fileName);
    // True when a connection of this process or another program has the file open.
    static bool IsFileInUse(const QString& fileName);

private:
    friend class TStatement;
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Rolls back unless committed.
class TTransactionGuard {
public:
    explicit TTransactionGuard(TConnection& connection);
    ~TTransactionGuard();
    void Commit();

private:
    TConnection& fConnection;
    bool fDone = false;
};

} // namespace zdb
