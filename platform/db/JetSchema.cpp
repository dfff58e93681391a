/*
 * Runs Jet's DDL statements (CREATE TABLE and INDEX, ALTER TABLE, DROP, SELECT INTO) on an SQLite
 * connection and keeps a catalog table of each column's Jet type beside the tables. Run dispatches
 * on the translation's kind. Each statement parses its tokens with TDdlParser, loads the current
 * definition through LoadTable (the stored CREATE text plus the catalog types), builds the next
 * definition and validates it. It then either executes SQLite's own statements under a savepoint
 * or calls Rebuild, which copies the rows into a new table that takes the old one's place.
 * Failures throw EDatabaseError after the savepoint or transaction is rolled back.
 */
#include "JetSchema.h"

#include "DbError.h"
#include "DbMessages.h"
#include "HeaderVfs.h"
#include "JetLike.h"
#include "JetTableDef.h"
#include "JetValues.h"

#include <QFileInfo>
#include <QHash>
#include <sqlite3.h>

namespace zdb::JetSchema {

namespace {

// Holds one row per column with its Jet type, keyed by table and column name without regard to
// case; EnsureCatalog creates it on demand, and TableNames hides it through its zdb$ prefix.
const char CatalogTable[] = "zdb$columns";
// The copy that a rebuild fills before it takes the old table's name.
const char RebuildTable[] = "zdb$rebuild";
// The schema name that SELECT INTO attaches another file under; it is detached after the commit or
// the rollback.
const char IntoSchema[] = "zdb$into";

// ---- small SQLite helpers -----------------------------------------------------------------

struct TStmt {
    sqlite3* Db;
    sqlite3_stmt* S = nullptr;
    // The user's statement, named in errors; when it is empty, the SQL itself is named.
    QString Statement;

    // Prepares sql and binds binds in order to ?1, ?2 and so on; a failed prepare throws through
    // RaiseSqlite. The destructor finalizes the statement.
    TStmt(sqlite3* db, const QString& sql, const QString& statement, const QVariantList& binds = {})
        : Db(db), Statement(statement)
    {
        const QByteArray utf8 = sql.toUtf8();
        const int rc = sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &S, nullptr);
        if (rc != SQLITE_OK)
            RaiseSqlite(db, rc, statement.isEmpty() ? sql : statement);
        for (qsizetype i = 0; i < binds.size(); ++i)
            JetValues::Bind(S, int(i) + 1, binds[i]);
    }
    ~TStmt() { sqlite3_finalize(S); }
    // Copying is deleted so that a statement is finalized only once.
    TStmt(const TStmt&) = delete;
    TStmt& operator=(const TStmt&) = delete;

    // Gives true for each row and false at the end; any other step result throws.
    bool Next()
    {
        const int rc = sqlite3_step(S);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            RaiseSqlite(Db, rc, Statement.isEmpty() ? QString::fromUtf8(sqlite3_sql(S)) : Statement);
        return false;
    }
    QString Text(int i) const
    {
        // Reads by byte count, so a text with an embedded nul is read whole.
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(S, i)), sqlite3_column_bytes(S, i));
    }
};

void Exec(sqlite3* db, const QString& sql, const QString& statement, const QVariantList& binds = {})
{
    TStmt s(db, sql, statement, binds);
    while (s.Next()) {
    }
}

QString Qualified(const QString& schema, const QString& name)
{
    return QuoteName(schema) + u'.' + QuoteName(name);
}

// SQLite is in autocommit mode only outside an explicit transaction.
bool InTransaction(sqlite3* db) { return !sqlite3_get_autocommit(db); }

[[noreturn]] void Fail(const QString& message, const QString& statement)
{
    throw EDatabaseError(TDbErrorKind::Other, message, statement);
}

// A savepoint that rolls back unless released.
class TSavepoint {
public:
    // The savepoint also begins a transaction when none is open, so all of a statement's steps
    // commit or roll back together.
    TSavepoint(sqlite3* db, const QString& statement) : fDb(db) { Exec(db, "SAVEPOINT zdb_ddl", statement); }
    // Without Release, this undoes every change since the savepoint and then removes it; errors
    // are ignored here because a destructor cannot throw.
    ~TSavepoint()
    {
        if (!fDone)
            sqlite3_exec(fDb, "ROLLBACK TO zdb_ddl; RELEASE zdb_ddl", nullptr, nullptr, nullptr);
    }
    // The savepoint is marked done only after RELEASE succeeds, so a failed release still rolls
    // back.
    void Release(const QString& statement)
    {
        Exec(fDb, "RELEASE zdb_ddl", statement);
        fDone = true;
    }

private:
    sqlite3* fDb;
    bool fDone = false;
};

// ---- catalog and table models -------------------------------------------------------------

bool HasCatalog(sqlite3* db, const QString& schema)
{
    // Reads the given schema's own sqlite_master, so an attached file's catalog is found apart
    // from main's.
    TStmt s(db, QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE type='table' AND name=?1").arg(QuoteName(schema)),
            QString(), {QString::fromLatin1(CatalogTable)});
    return s.Next();
}

// Keys are upper-cased column names, matching the lookups in LoadTable and ColumnJetType; the
// result is empty when the schema has no catalog.
QHash<QString, QString> CatalogTypes(sqlite3* db, const QString& schema, const QString& table)
{
    QHash<QString, QString> types;
    if (!HasCatalog(db, schema))
        return types;
    TStmt s(db,
            QStringLiteral("SELECT COLUMN_NAME, JET_TYPE FROM %1 WHERE TABLE_NAME=?1")
                .arg(Qualified(schema, QString::fromLatin1(CatalogTable))),
            QString(), {table});
    while (s.Next())
        types.insert(s.Text(0).toUpper(), s.Text(1));
    return types;
}

// Replaces all of the table's rows with one row per column of def, so a dropped column leaves no
// stale type behind.
void WriteCatalog(sqlite3* db, const QString& schema, const TTableDef& def, const QString& statement)
{
    EnsureCatalog(db, schema);
    const QString catalog = Qualified(schema, QString::fromLatin1(CatalogTable));
    Exec(db, QStringLiteral("DELETE FROM %1 WHERE TABLE_NAME=?1").arg(catalog), statement, {def.Name});
    for (const TColumnDef& c : def.Columns)
        Exec(db, QStringLiteral("INSERT INTO %1 (TABLE_NAME, COLUMN_NAME, JET_TYPE) VALUES (?1, ?2, ?3)").arg(catalog),
             statement, {def.Name, c.Name, c.JetType});
}

// The table as stored, with the Jet types of the catalog; null name when missing.
TTableDef LoadTable(sqlite3* db, const QString& schema, const QString& table, const QString& statement)
{
    // Parses the CREATE TABLE text that SQLite stored, so the name and the columns keep their
    // stored spelling even when table differs from it in case.
    QString sql;
    {
        TStmt s(db,
                QStringLiteral("SELECT sql, name FROM %1.sqlite_master WHERE type='table' AND name=?1 COLLATE NOCASE")
                    .arg(QuoteName(schema)),
                statement, {table});
        if (!s.Next())
            return TTableDef();
        sql = s.Text(0);
    }
    const QList<TToken> tokens = Tokenize(sql, true);
    TDdlParser parser(tokens, sql, true);
    parser.ExpectWord("CREATE");
    parser.ExpectWord("TABLE");
    TTableDef def = parser.CreateTable();
    const QHash<QString, QString> types = CatalogTypes(db, schema, def.Name);
    for (TColumnDef& c : def.Columns)
        c.JetType = types.value(c.Name.toUpper(), c.Type.Counter ? QStringLiteral("COUNTER") : c.Type.SqlType);
    return def;
}

TTableDef RequireTable(sqlite3* db, const QString& schema, const QString& table, const QString& statement)
{
    TTableDef def = LoadTable(db, schema, table, statement);
    // LoadTable returns an empty name for a missing table.
    if (def.Name.isEmpty())
        Fail(DbMessages::NoSuchTable(table), statement);
    return def;
}

struct TIndex {
    QString Name;
    QString Sql;
    bool Unique = false;
    QStringList Columns;
};

QList<TIndex> IndexesOf(sqlite3* db, const QString& table, const QString& statement)
{
    QList<TIndex> indexes;
    {
        // Indexes with null SQL, which SQLite makes itself, are left out.
        TStmt s(db,
                "SELECT name, sql FROM sqlite_master WHERE type='index' AND tbl_name=?1 COLLATE NOCASE AND sql IS NOT NULL",
                statement, {table});
        while (s.Next())
            indexes.append({s.Text(0), s.Text(1), s.Text(1).startsWith(QLatin1String("CREATE UNIQUE"), Qt::CaseInsensitive), {}});
    }
    for (TIndex& index : indexes) {
        TStmt s(db, QStringLiteral("SELECT name FROM pragma_index_info(?1)"), statement, {index.Name});
        while (s.Next())
            index.Columns << s.Text(0);
    }
    return indexes;
}

// Compares without regard to case or order: (a, b) and (B, A) count as the same.
bool SameColumns(const QStringList& a, const QStringList& b)
{
    if (a.size() != b.size())
        return false;
    for (const QString& x : a)
        if (!b.contains(x, Qt::CaseInsensitive))
            return false;
    return true;
}

// ---- rebuild ------------------------------------------------------------------------------

// Kind passed to zdb_convert for a column whose type changes.
QString ConvertKind(const TJetType& type)
{
    // The Text flag comes first; after it, INTEGER, SMALLINT and TINYINT give int, DATETIME gives
    // date, and any SqlType not named here gives real.
    const QString t = type.SqlType;
    if (type.Text)
        return QStringLiteral("text");
    if (t == "INTEGER" || t == "SMALLINT" || t == "TINYINT")
        return QStringLiteral("int");
    if (t == "BIT")
        return QStringLiteral("bool");
    if (t == "DATETIME")
        return QStringLiteral("date");
    if (t == "BLOB")
        return QStringLiteral("blob");
    return QStringLiteral("real");
}

// What ReplaceTable needs: the new definition and, for each of its columns, where the column's
// value comes from.
struct TRebuild {
    TTableDef Def;
    QStringList Sources;        // per column of Def: an SQLite expression over the old table, or empty
    QStringList DroppedColumns; // indexes on them go with them
    // Set when a foreign key is added, so that the copied rows are checked against it.
    bool CheckForeignKeys = false;
};

bool ForeignKeysOn(sqlite3* db)
{
    TStmt s(db, "PRAGMA foreign_keys", QString());
    return s.Next() && sqlite3_column_int(s.S, 0) != 0;
}

// Copies the table into its new definition and puts the copy in its place; every row, index
// and other constraint is kept. Foreign keys are off, so no cascade fires.
void ReplaceTable(sqlite3* db, const QString& table, const TRebuild& r, const QString& statement)
{
    // The old table's AUTOINCREMENT counter, read before the drop removes its row, so the copy
    // never reuses a key; sqlite_sequence exists only once some table uses AUTOINCREMENT, so it is
    // checked for first.
    QVariant sequence;
    {
        TStmt has(db, "SELECT 1 FROM sqlite_master WHERE name='sqlite_sequence'", statement);
        if (has.Next()) {
            TStmt s(db, "SELECT seq FROM sqlite_sequence WHERE name=?1 COLLATE NOCASE", statement, {table});
            if (s.Next())
                sequence = sqlite3_column_int64(s.S, 0);
        }
    }
    // Indexes are read before the drop deletes them; an index over any dropped column cannot be
    // recreated, so it is left out.
    QList<TIndex> indexes = IndexesOf(db, table, statement);
    indexes.removeIf([&](const TIndex& index) {
        for (const QString& c : index.Columns)
            if (r.DroppedColumns.contains(c, Qt::CaseInsensitive))
                return true;
        return false;
    });
    Exec(db, r.Def.CreateSql(QString(), QString::fromLatin1(RebuildTable)), statement);
    QStringList targets, sources;
    // Columns whose source is empty are omitted from the INSERT, so they take the new table's
    // defaults.
    for (qsizetype i = 0; i < r.Def.Columns.size(); ++i) {
        if (r.Sources[i].isEmpty())
            continue;
        targets << QuoteName(r.Def.Columns[i].Name);
        sources << r.Sources[i];
    }
    // With no source column at all, no rows are copied.
    if (!targets.isEmpty())
        Exec(db,
             QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
                 .arg(QuoteName(QString::fromLatin1(RebuildTable)), targets.join(u','), sources.join(u','),
                      QuoteName(table)),
             statement);
    // The old table is dropped first so that the copy can take its name.
    Exec(db, QLatin1String("DROP TABLE ") + QuoteName(table), statement);
    Exec(db, QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(QuoteName(QString::fromLatin1(RebuildTable)), QuoteName(r.Def.Name)),
         statement);
    // Each index is recreated from its stored SQL, which names the table by the name the copy now
    // holds.
    for (const TIndex& index : indexes)
        Exec(db, index.Sql, statement);
    // max keeps the higher of the old counter and the value the copied rows reached.
    if (sequence.isValid())
        Exec(db, "UPDATE sqlite_sequence SET seq=max(seq, ?2) WHERE name=?1", statement, {r.Def.Name, sequence});
    // Only main tables are rebuilt, so main's catalog is the one written.
    WriteCatalog(db, "main", r.Def, statement);
    if (r.CheckForeignKeys) {
        TStmt check(db, QStringLiteral("SELECT 1 FROM pragma_foreign_key_check(?1)"), statement, {r.Def.Name});
        if (check.Next())
            throw EDatabaseError(TDbErrorKind::Other, DbMessages::ForeignKeyViolation(), statement);
    }
}

// Rebuilds a table in one transaction with foreign keys off, so that no cascade fires and
// child rows stay. Inside a transaction only where foreign keys are already off (a schema
// transaction of the connection, which checks them before its commit).
void Rebuild(sqlite3* db, const QString& table, const TRebuild& r, const QString& statement)
{
    if (InTransaction(db)) {
        if (ForeignKeysOn(db))
            Fail(DbMessages::NotInTransaction(QStringLiteral("ALTER TABLE")), statement);
        TSavepoint savepoint(db, statement);
        ReplaceTable(db, table, r, statement);
        savepoint.Release(statement);
        return;
    }
    Exec(db, "PRAGMA foreign_keys=OFF", statement);
    try {
        Exec(db, "BEGIN IMMEDIATE", statement);
        ReplaceTable(db, table, r, statement);
        Exec(db, "COMMIT", statement);
    } catch (...) {
        // Whatever failed, foreign keys are turned back on after the rollback, outside the
        // transaction.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "PRAGMA foreign_keys=ON", nullptr, nullptr, nullptr);
        throw;
    }
    Exec(db, "PRAGMA foreign_keys=ON", statement);
}

// A rebuild that copies each column of def from the column of the same name; callers then change
// the sources of the columns they add or alter.
TRebuild SameTable(const TTableDef& def)
{
    TRebuild r;
    r.Def = def;
    for (const TColumnDef& c : def.Columns)
        r.Sources << QuoteName(c.Name);
    return r;
}

// ---- statements ---------------------------------------------------------------------------

void CreateUniqueIndex(sqlite3* db, const QString& table, const TUniqueDef& u, int number, const QString& statement)
{
    QStringList columns;
    for (const QString& c : u.Columns)
        columns << QuoteName(c);
    // An unnamed constraint is numbered by its 1-based position: the second unnamed one on table T
    // becomes T.zdb$unique2.
    const QString name = u.Name.isEmpty() ? QStringLiteral("zdb$unique%1").arg(number) : u.Name;
    // The index is stored under IndexSqlName's table.name, so each Jet index name is kept apart
    // per table.
    Exec(db,
         QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (%3)")
             .arg(QuoteName(IndexSqlName(table, name)), QuoteName(table), columns.join(QLatin1String(", "))),
         statement);
}

// Validates before any change; the table, its unique indexes and its catalog rows are written
// under one savepoint, so a failing index leaves no table behind.
int CreateTable(sqlite3* db, const QList<TToken>& tokens, const QString& statement)
{
    TDdlParser parser(tokens, statement);
    parser.ExpectWord("CREATE");
    parser.ExpectWord("TABLE");
    TTableDef def = parser.CreateTable();
    def.Validate(statement);
    TSavepoint savepoint(db, statement);
    Exec(db, def.CreateSql(QString(), def.Name), statement);
    for (qsizetype i = 0; i < def.Uniques.size(); ++i)
        CreateUniqueIndex(db, def.Name, def.Uniques[i], int(i) + 1, statement);
    WriteCatalog(db, "main", def, statement);
    savepoint.Release(statement);
    return 0;
}

int CreateIndex(sqlite3* db, const QList<TToken>& tokens, const QString& statement)
{
    TDdlParser parser(tokens, statement);
    parser.ExpectWord("CREATE");
    const bool unique = parser.AcceptWord("UNIQUE");
    parser.ExpectWord("INDEX");
    const QString name = parser.Name();
    parser.ExpectWord("ON");
    const QString table = parser.Name();
    QStringList columns;
    parser.ExpectSymbol("(");
    do {
        QString column = QuoteName(parser.Name());
        if (parser.AcceptWord("DESC"))
            column += QLatin1String(" DESC");
        else
            parser.AcceptWord("ASC");
        columns << column;
    } while (parser.AcceptSymbol(","));
    parser.ExpectSymbol(")");
    // Jet's WITH options (DISALLOW NULL, IGNORE NULL, PRIMARY) are read and dropped, and none of
    // them reaches the SQLite index; the loop continues after another WITH or when the next token
    // is a name.
    if (parser.AcceptWord("WITH")) {
        do {
            if (parser.AcceptWord("DISALLOW") || parser.AcceptWord("IGNORE"))
                parser.ExpectWord("NULL");
            else
                parser.ExpectWord("PRIMARY");
        } while (parser.AcceptWord("WITH") || (parser.Peek() && parser.Peek()->IsName()));
    }
    parser.ExpectEnd();
    // Only checks that the table exists, so the error is Jet's message rather than SQLite's.
    RequireTable(db, "main", table, statement);
    Exec(db,
         QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
             .arg(unique ? QStringLiteral("UNIQUE ") : QString(), QuoteName(IndexSqlName(table, name)),
                  QuoteName(table), columns.join(QLatin1String(", "))),
         statement);
    return 0;
}

int DropIndex(sqlite3* db, const QList<TToken>& tokens, const QString& statement)
{
    TDdlParser parser(tokens, statement);
    parser.ExpectWord("DROP");
    parser.ExpectWord("INDEX");
    const QString name = parser.Name();
    parser.ExpectWord("ON");
    const QString table = parser.Name();
    parser.ExpectEnd();
    // Jet names the index's table, and together the two give the stored name table.index.
    Exec(db, QLatin1String("DROP INDEX ") + QuoteName(IndexSqlName(table, name)), statement);
    return 0;
}

// Another table whose foreign key names the table, or empty.
QString ReferencedBy(sqlite3* db, const QString& table, const QString& statement)
{
    // Joins the foreign key list of every table; the table's own self-reference does not count.
    TStmt s(db,
            "SELECT m.name FROM sqlite_master m, pragma_foreign_key_list(m.name) f "
            "WHERE m.type='table' AND f.\"table\"=?1 COLLATE NOCASE AND m.name<>?1 COLLATE NOCASE",
            statement, {table});
    return s.Next() ? s.Text(0) : QString();
}

int DropTable(sqlite3* db, const QList<TToken>& tokens, const QString& statement)
{
    TDdlParser parser(tokens, statement);
    parser.ExpectWord("DROP");
    parser.ExpectWord("TABLE");
    const QString table = parser.Name();
    parser.ExpectEnd();
    // From here on the stored name from RequireTable is used, whatever case the statement wrote.
    const TTableDef def = RequireTable(db, "main", table, statement);
    const QString by = ReferencedBy(db, def.Name, statement);
    // The drop is refused while another table refers to this one, and the message names that
    // table.
    if (!by.isEmpty())
        Fail(DbMessages::TableReferenced(def.Name, by), statement);
    TSavepoint savepoint(db, statement);
    Exec(db, QLatin1String("DROP TABLE ") + QuoteName(def.Name), statement);
    // A database that never had a catalog has no catalog rows to delete.
    if (HasCatalog(db, "main"))
        Exec(db, QStringLiteral("DELETE FROM %1 WHERE TABLE_NAME=?1").arg(QuoteName(QString::fromLatin1(CatalogTable))),
             statement, {def.Name});
    savepoint.Release(statement);
    return 0;
}

// Columns that SQLite's own ADD COLUMN takes; the others need a rebuild.
bool SimpleAddColumn(const TColumnDef& c, const TTableDef& parsed)
{
    // SQLite's ADD COLUMN cannot add a counter, a primary key, or NOT NULL without a default; such
    // columns go through a rebuild.
    return !c.Type.Counter && parsed.PrimaryKey.isEmpty() && !(c.NotNull && c.Default.isEmpty());
}

// The new columns are parsed into a table of their own so that their constraints stay apart from
// the existing ones; a name already in def fails before anything changes.
void AddColumns(sqlite3* db, TTableDef def, TDdlParser& parser, const QString& statement)
{
    TTableDef added;
    added.Name = def.Name;
    do {
        added.Columns.append(parser.Column(added));
    } while (parser.AcceptSymbol(","));
    parser.ExpectEnd();
    for (const TColumnDef& c : added.Columns)
        if (def.IndexOf(c.Name) >= 0)
            Fail(QStringLiteral("duplicate column name: %1").arg(c.Name) + u'\n' + statement, statement);

    // A single column that SQLite cannot add sends all of them through a rebuild.
    bool simple = true;
    for (const TColumnDef& c : added.Columns)
        simple = simple && SimpleAddColumn(c, added);
    TTableDef next = def;
    next.Columns += added.Columns;
    next.ForeignKeys += added.ForeignKeys;
    if (!added.PrimaryKey.isEmpty()) {
        if (!def.PrimaryKey.isEmpty())
            Fail(DbMessages::Syntax(QStringLiteral("PRIMARY KEY")), statement);
        next.PrimaryKey = added.PrimaryKey;
        next.PrimaryKeyName = added.PrimaryKeyName;
    }
    // Unique constraints are kept out of the definition: the existing ones survive as indexes, and
    // the added ones are created as indexes afterwards.
    next.Uniques.clear();
    next.Validate(statement);

    // A new foreign key also takes the rebuild, so that the copied rows are checked against it.
    if (simple && added.ForeignKeys.isEmpty()) {
        TSavepoint savepoint(db, statement);
        for (const TColumnDef& c : added.Columns)
            Exec(db, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(QuoteName(def.Name), TTableDef::ColumnSql(c, false, QString())),
                 statement);
        WriteCatalog(db, "main", next, statement);
        for (qsizetype i = 0; i < added.Uniques.size(); ++i)
            CreateUniqueIndex(db, def.Name, added.Uniques[i], int(i) + 1, statement);
        savepoint.Release(statement);
        return;
    }
    TRebuild r = SameTable(next);
    // Each new column is filled from its default, wrapped in parentheses so that any expression
    // reads as one; a column without a default is left out of the copy.
    for (qsizetype i = def.Columns.size(); i < next.Columns.size(); ++i)
        r.Sources[i] = next.Columns[i].Default.isEmpty() ? QString() : u'(' + next.Columns[i].Default + u')';
    r.CheckForeignKeys = !added.ForeignKeys.isEmpty();
    Rebuild(db, def.Name, r, statement);
    // Created after the rebuild, since the rebuild only recreates the old table's indexes.
    for (qsizetype i = 0; i < added.Uniques.size(); ++i)
        CreateUniqueIndex(db, def.Name, added.Uniques[i], int(i) + 1, statement);
}

// The column's definition is parsed into scratch, so that constraints it carries are caught: a
// foreign key, a unique, or a primary key on a table that already has one fails.
void AlterColumn(sqlite3* db, const TTableDef& def, TDdlParser& parser, const QString& statement)
{
    TTableDef scratch;
    TColumnDef c = parser.Column(scratch);
    parser.ExpectEnd();
    const qsizetype at = def.IndexOf(c.Name);
    if (at < 0)
        Fail(DbMessages::NoSuchColumn(def.Name, c.Name), statement);
    if (!scratch.ForeignKeys.isEmpty() || !scratch.Uniques.isEmpty()
        || (!scratch.PrimaryKey.isEmpty() && !def.PrimaryKey.isEmpty()))
        Fail(DbMessages::Syntax(QStringLiteral("ALTER COLUMN")), statement);
    TTableDef next = def;
    // Keeps the stored spelling of the name, whatever case the statement wrote.
    c.Name = def.Columns[at].Name;
    next.Columns[at] = c;
    if (!scratch.PrimaryKey.isEmpty())
        next.PrimaryKey = {c.Name};
    next.Validate(statement);
    TRebuild r = SameTable(next);
    // Only the altered column is converted, by zdb_convert with the target kind and a name:JetType
    // label; for a column Qty whose new SqlType is SMALLINT, the kind is int.
    r.Sources[at] = QStringLiteral("zdb_convert(%1, %2, %3)")
                        .arg(QuoteName(c.Name), QuoteString(ConvertKind(c.Type)), QuoteString(c.Name + u':' + c.JetType));
    Rebuild(db, def.Name, r, statement);
}

void DropColumns(sqlite3* db, const TTableDef& def, TDdlParser& parser, const QString& statement)
{
    QStringList names;
    do {
        names << parser.Name();
    } while (parser.AcceptSymbol(","));
    parser.ExpectEnd();
    TTableDef next = def;
    // Each name is checked against next, so a name listed twice fails as missing the second time.
    for (const QString& name : names) {
        const qsizetype at = next.IndexOf(name);
        if (at < 0)
            Fail(DbMessages::NoSuchColumn(def.Name, name), statement);
        // A column in the primary key or in a foreign key fails, and the message names that key,
        // or the referenced table when the foreign key has no name.
        if (def.PrimaryKey.contains(name, Qt::CaseInsensitive))
            Fail(DbMessages::ColumnInUse(name, QStringLiteral("PRIMARY KEY")), statement);
        for (const TForeignKeyDef& fk : def.ForeignKeys)
            if (fk.Columns.contains(name, Qt::CaseInsensitive))
                Fail(DbMessages::ColumnInUse(name, fk.Name.isEmpty() ? fk.RefTable : fk.Name), statement);
        next.Columns.removeAt(at);
    }
    // A table may not lose all its columns.
    if (next.Columns.isEmpty())
        Fail(DbMessages::Syntax(QStringLiteral("DROP COLUMN")), statement);
    TRebuild r = SameTable(next);
    // Indexes on the dropped columns are left out of the rebuild.
    r.DroppedColumns = names;
    Rebuild(db, def.Name, r, statement);
}

// Takes one constraint: a unique becomes an index with no rebuild, a primary key rebuilds the
// table with the new key, and a foreign key is checked against its parent and then rebuilt with a
// row check.
void AddConstraint(sqlite3* db, const TTableDef& def, TDdlParser& parser, const QString& statement)
{
    TTableDef added;
    added.Name = def.Name;
    if (!parser.TableConstraint(added))
        parser.Fail();
    parser.ExpectEnd();
    if (!added.Uniques.isEmpty()) {
        RequireTable(db, "main", def.Name, statement);
        // Numbered 1, so an unnamed unique is stored as table.zdb$unique1.
        CreateUniqueIndex(db, def.Name, added.Uniques[0], 1, statement);
        return;
    }
    TTableDef next = def;
    if (!added.PrimaryKey.isEmpty()) {
        if (!def.PrimaryKey.isEmpty())
            Fail(DbMessages::Syntax(QStringLiteral("PRIMARY KEY")), statement);
        next.PrimaryKey = added.PrimaryKey;
        next.PrimaryKeyName = added.PrimaryKeyName;
        next.Validate(statement);
        Rebuild(db, def.Name, SameTable(next), statement);
        return;
    }
    TForeignKeyDef fk = added.ForeignKeys.value(0);
    for (const TForeignKeyDef& other : def.ForeignKeys)
        if (!fk.Name.isEmpty() && other.Name.compare(fk.Name, Qt::CaseInsensitive) == 0)
            Fail(DbMessages::Syntax(fk.Name), statement);
    // For a self-reference, def serves as the parent and is not loaded again.
    const TTableDef parent = fk.RefTable.compare(def.Name, Qt::CaseInsensitive) == 0
                               ? def
                               : RequireTable(db, "main", fk.RefTable, statement);
    fk.RefTable = parent.Name;
    // When no columns are named, the key refers to the parent's primary key.
    if (fk.RefColumns.isEmpty())
        fk.RefColumns = parent.PrimaryKey;
    for (const QString& c : fk.RefColumns)
        if (parent.IndexOf(c) < 0)
            Fail(DbMessages::NoSuchColumn(parent.Name, c), statement);
    // The referenced columns must be the parent's primary key or the columns of one of its unique
    // indexes, in any order, and must match the key's own columns in number.
    bool keyed = SameColumns(fk.RefColumns, parent.PrimaryKey);
    for (const TIndex& index : IndexesOf(db, parent.Name, statement))
        keyed = keyed || (index.Unique && SameColumns(index.Columns, fk.RefColumns));
    if (!keyed || fk.RefColumns.size() != fk.Columns.size())
        Fail(DbMessages::NoUniqueIndex(parent.Name), statement);
    next.ForeignKeys.append(fk);
    next.Validate(statement);
    TRebuild r = SameTable(next);
    r.CheckForeignKeys = true;
    Rebuild(db, def.Name, r, statement);
}

void DropConstraint(sqlite3* db, const TTableDef& def, TDdlParser& parser, const QString& statement)
{
    // The name is looked up as a foreign key, then as a unique index, then as the primary key, and
    // the first match is dropped.
    const QString name = parser.Name();
    parser.ExpectEnd();
    TTableDef next = def;
    for (qsizetype i = 0; i < def.ForeignKeys.size(); ++i) {
        if (def.ForeignKeys[i].Name.compare(name, Qt::CaseInsensitive) == 0) {
            next.ForeignKeys.removeAt(i);
            Rebuild(db, def.Name, SameTable(next), statement);
            return;
        }
    }
    for (const TIndex& index : IndexesOf(db, def.Name, statement)) {
        if (index.Name.compare(IndexSqlName(def.Name, name), Qt::CaseInsensitive) == 0) {
            Exec(db, QLatin1String("DROP INDEX ") + QuoteName(index.Name), statement);
            return;
        }
    }
    if (!def.PrimaryKeyName.isEmpty() && def.PrimaryKeyName.compare(name, Qt::CaseInsensitive) == 0) {
        // A primary key that holds a counter column cannot be dropped.
        for (const QString& k : def.PrimaryKey)
            if (def.Columns[def.IndexOf(k)].Type.Counter)
                Fail(DbMessages::ColumnInUse(k, name), statement);
        next.PrimaryKey.clear();
        next.PrimaryKeyName.clear();
        Rebuild(db, def.Name, SameTable(next), statement);
        return;
    }
    Fail(DbMessages::NoSuchConstraint(def.Name, name), statement);
}

int AlterTable(sqlite3* db, const QList<TToken>& tokens, const QString& statement)
{
    TDdlParser parser(tokens, statement);
    parser.ExpectWord("ALTER");
    parser.ExpectWord("TABLE");
    const TTableDef def = RequireTable(db, "main", parser.Name(), statement);
    if (parser.AcceptWord("ADD")) {
        // The token is peeked before COLUMN is accepted: ADD x TEXT adds a column, while ADD
        // CONSTRAINT or ADD PRIMARY KEY adds a constraint.
        const TToken* next = parser.Peek();
        if (parser.AcceptWord("COLUMN") || !next
            || !(next->IsWord("CONSTRAINT") || next->IsWord("PRIMARY") || next->IsWord("FOREIGN") || next->IsWord("UNIQUE")))
            AddColumns(db, def, parser, statement);
        else
            AddConstraint(db, def, parser, statement);
    } else if (parser.AcceptWord("ALTER")) {
        // The word COLUMN is optional.
        parser.AcceptWord("COLUMN");
        AlterColumn(db, def, parser, statement);
    } else if (parser.AcceptWord("DROP")) {
        if (parser.AcceptWord("CONSTRAINT")) {
            DropConstraint(db, def, parser, statement);
        } else {
            parser.AcceptWord("COLUMN");
            DropColumns(db, def, parser, statement);
        }
    } else {
        parser.Fail();
    }
    return 0;
}

// SELECT ... INTO [file].[table] FROM ...: a new table, in this file or another one of the
// engine, with the declared types of the source columns.
int SelectInto(TConnection& connection, const TTranslation& t, const QString& statement, const QVariantMap& params)
{
    sqlite3* db = connection.Handle();
    TDdlParser parser(t.Tokens, statement);
    // The target is either table or file.table; a file puts the new table in that database file.
    QString file, table = parser.Name();
    if (parser.AcceptSymbol(".")) {
        file = table;
        table = parser.Name();
    }
    parser.ExpectEnd();
    // Binds follow the translation's parameter order; the second loop matches names without regard
    // to case and overrides, so params {id: 1} binds the parameter ID.
    QVariantList binds;
    for (const QString& p : t.Params)
        binds << params.value(p);
    for (auto it = params.constBegin(); it != params.constEnd(); ++it)
        for (qsizetype i = 0; i < t.Params.size(); ++i)
            if (t.Params[i].compare(it.key(), Qt::CaseInsensitive) == 0)
                binds[i] = it.value();
    // Each LIKE range adds two binds after the parameters, its low and high values taken from the
    // pattern's bound value.
    for (const TLikeRange& range : t.LikeRanges)
        binds << JetLike::RangeValues(binds[range.Pattern], range.Escape);

    const QString schema = file.isEmpty() ? QStringLiteral("main") : QString::fromLatin1(IntoSchema);
    if (!file.isEmpty()) {
        // ATTACH cannot run inside a transaction, so the statement fails there.
        if (InTransaction(db))
            Fail(DbMessages::NotInTransaction(QStringLiteral("SELECT INTO")), statement);
        // Only an existing file is accepted.
        if (!QFileInfo(file).isFile())
            Fail(DbMessages::NotFound(file), statement);
        TStmt attach(db, QStringLiteral("ATTACH ?1 AS %1").arg(QuoteName(schema)), statement,
                     {QString::fromUtf8(HeaderVfs::Uri(file, false))});
        // Stepped here so that an error can name the file.
        const int rc = sqlite3_step(attach.S);
        if (rc != SQLITE_DONE)
            RaiseSqlite(db, rc, statement, file);
    }
    // Inside the caller's transaction, a savepoint lets a failure undo only this statement.
    const bool ownTransaction = !InTransaction(db);
    try {
        Exec(db, ownTransaction ? "BEGIN IMMEDIATE" : "SAVEPOINT zdb_into", statement);
        TTableDef def;
        def.Name = table;
        {
            // The source query is prepared to read its columns: a column that comes straight from
            // a table column takes that column's Jet type and type, and each table is loaded once.
            TStmt source(db, QString::fromUtf8(t.Sql), statement, binds);
            QHash<QString, TTableDef> origins;
            QString single;
            bool oneOrigin = true;
            for (int i = 0; i < sqlite3_column_count(source.S); ++i) {
                TColumnDef c;
                c.Name = QString::fromUtf8(sqlite3_column_name(source.S, i));
                const char* originTable = sqlite3_column_table_name(source.S, i);
                const char* originColumn = sqlite3_column_origin_name(source.S, i);
                if (originTable && originColumn) {
                    const QString key = QString::fromUtf8(sqlite3_column_database_name(source.S, i)) + u'.'
                                      + QString::fromUtf8(originTable);
                    if (!origins.contains(key))
                        origins.insert(key, LoadTable(db, key.section(u'.', 0, 0), key.section(u'.', 1), statement));
                    const TTableDef& origin = origins[key];
                    const qsizetype at = origin.IndexOf(QString::fromUtf8(originColumn));
                    if (at >= 0) {
                        const TColumnDef& o = origin.Columns[at];
                        c.JetType = o.JetType;
                        c.Type = o.Type;
                    }
                    // oneOrigin stays true only while every column comes from a single table.
                    oneOrigin = oneOrigin && (single.isEmpty() || single == key);
                    single = key;
                } else {
                    oneOrigin = false;
                }
                def.Columns.append(c);
            }
            const TTableDef origin = origins.value(single);
            // The source's primary key is kept only when every column comes from one table and
            // every key column is among them; otherwise counters become plain INTEGER columns.
            bool keepKey = oneOrigin && !origin.PrimaryKey.isEmpty();
            for (const QString& k : origin.PrimaryKey)
                keepKey = keepKey && def.IndexOf(k) >= 0;
            if (keepKey)
                def.PrimaryKey = origin.PrimaryKey;
            for (TColumnDef& c : def.Columns) {
                if (c.Type.Counter && !keepKey) {
                    c.Type.Counter = false;
                    c.JetType = QStringLiteral("INTEGER");
                }
            }
            def.Validate(statement);
        }
        // The table is created in main or in the attached file.
        Exec(db, def.CreateSql(schema, table), statement);
        WriteCatalog(db, schema, def, statement);
        QStringList columns;
        for (const TColumnDef& c : def.Columns)
            columns << QuoteName(c.Name);
        // Runs the source query again as INSERT ... SELECT with the same binds.
        Exec(db,
             QStringLiteral("INSERT INTO %1 (%2) ").arg(Qualified(schema, table), columns.join(u',')) + QString::fromUtf8(t.Sql),
             statement, binds);
        // The rows inserted by the last statement, read before COMMIT.
        const int rows = sqlite3_changes(db);
        Exec(db, ownTransaction ? "COMMIT" : "RELEASE zdb_into", statement);
        if (!file.isEmpty())
            Exec(db, QStringLiteral("DETACH %1").arg(QuoteName(schema)), statement);
        return rows;
    } catch (...) {
        // The attached file is detached by its literal name, the quoted IntoSchema.
        sqlite3_exec(db, ownTransaction ? "ROLLBACK" : "ROLLBACK TO zdb_into; RELEASE zdb_into", nullptr, nullptr, nullptr);
        if (!file.isEmpty())
            sqlite3_exec(db, "DETACH \"zdb$into\"", nullptr, nullptr, nullptr);
        throw;
    }
}

} // namespace

// For T and ix this gives T.ix; with an empty index it gives the prefix T., which Indexes strips.
QString IndexSqlName(const QString& table, const QString& index) { return table + u'.' + index; }

// WITHOUT ROWID, with the primary key on table and column and NOCASE, keeps one type per column
// whatever case the names are written in.
void EnsureCatalog(sqlite3* db, const QString& schema)
{
    Exec(db,
         QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (TABLE_NAME TEXT NOT NULL COLLATE NOCASE, COLUMN_NAME TEXT NOT NULL "
                        "COLLATE NOCASE, JET_TYPE TEXT NOT NULL, PRIMARY KEY (TABLE_NAME, COLUMN_NAME)) WITHOUT ROWID")
             .arg(Qualified(schema, QString::fromLatin1(CatalogTable))),
         QString());
}

int Run(TConnection& connection, const TTranslation& t, const QString& statement, const QVariantMap& params)
{
    sqlite3* db = connection.Handle();
    // SELECT INTO returns the rows it inserted; the other statements and Plain return 0.
    switch (t.Kind) {
    case TTranslation::CreateTable: return CreateTable(db, t.Tokens, statement);
    case TTranslation::CreateIndex: return CreateIndex(db, t.Tokens, statement);
    case TTranslation::AlterTable: return AlterTable(db, t.Tokens, statement);
    case TTranslation::DropTable: return DropTable(db, t.Tokens, statement);
    case TTranslation::DropIndex: return DropIndex(db, t.Tokens, statement);
    case TTranslation::SelectInto: return SelectInto(connection, t, statement, params);
    case TTranslation::Plain: break;
    }
    return 0;
}

QStringList TableNames(sqlite3* db)
{
    QStringList names;
    // Leaves out SQLite's own tables and this layer's zdb$ tables, then sorts without regard to
    // case; stable_sort keeps names that differ only in case in the order SQLite gave them.
    TStmt s(db,
            "SELECT name FROM sqlite_master WHERE type='table' AND substr(name, 1, 7)<>'sqlite_' "
            "AND substr(name, 1, 4)<>'zdb$'",
            QString());
    while (s.Next())
        names << s.Text(0);
    std::stable_sort(names.begin(), names.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

QList<TColumnInfo> Columns(sqlite3* db, const QString& table)
{
    const TTableDef def = RequireTable(db, "main", table, QString());
    QList<TColumnInfo> columns;
    for (const TColumnDef& c : def.Columns) {
        TColumnInfo info;
        info.Name = c.Name;
        // The type is the catalog's Jet type, and PrimaryKey is found by name without regard to
        // case.
        info.Type = c.JetType;
        info.Size = c.Type.Size;
        info.NotNull = c.NotNull;
        info.AutoIncrement = c.Type.Counter;
        info.PrimaryKey = def.PrimaryKey.contains(c.Name, Qt::CaseInsensitive);
        columns.append(info);
    }
    return columns;
}

QList<TIndexInfo> Indexes(sqlite3* db, const QString& table)
{
    const TTableDef def = RequireTable(db, "main", table, QString());
    // Indexes that this layer made carry the prefix table. and are shown by their Jet name; any
    // other index keeps its SQLite name.
    const QString prefix = IndexSqlName(def.Name, QString());
    QList<TIndexInfo> indexes;
    for (const TIndex& index : IndexesOf(db, def.Name, QString())) {
        const bool own = index.Name.startsWith(prefix, Qt::CaseInsensitive);
        indexes.append({own ? index.Name.mid(prefix.size()) : index.Name, index.Columns, index.Unique});
    }
    return indexes;
}

QList<TRelationInfo> Relations(sqlite3* db, const QString& table)
{
    const TTableDef def = RequireTable(db, "main", table, QString());
    QList<TRelationInfo> relations;
    for (const TForeignKeyDef& fk : def.ForeignKeys)
        relations.append({fk.Name, fk.Columns, fk.RefTable, fk.RefColumns,
                          fk.OnDelete.compare(QLatin1String("CASCADE"), Qt::CaseInsensitive) == 0});
    return relations;
}

QString ColumnJetType(sqlite3* db, const QString& schema, const QString& table, const QString& column)
{
    // Empty when the schema has no catalog or the column has no row in it.
    return CatalogTypes(db, schema, table).value(column.toUpper());
}

} // namespace zdb::JetSchema
