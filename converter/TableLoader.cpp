#include "TableLoader.h"

#include "ConvertDatabase.h"

namespace {

// The name of a table of the database equal to `name` without regard to case, or empty.
QString ExistingTable(TSqliteFile& db, const QString& name)
{
    const TStatementPtr rows = db.Prepare("SELECT name FROM sqlite_master WHERE type = 'table'");
    while (sqlite3_step(rows.get()) == SQLITE_ROW) {
        const QString table
            = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(rows.get(), 0)));
        if (table.compare(name, Qt::CaseInsensitive) == 0)
            return table;
    }
    return {};
}

// Whether the library lets the schema's text be written (not in its defensive mode).
bool SchemaWritable(TSqliteFile& db)
{
    int defensive = 0;
    sqlite3_db_config(db.Handle(), SQLITE_DBCONFIG_DEFENSIVE, -1, &defensive);
    return defensive == 0;
}

} // namespace

TTableLoader::TTableLoader(TSqliteFile& db, const QString& table, const QStringList& columns)
    : fDb(db)
    , fTable(ExistingTable(db, table))
    , fColumns(columns)
    , fWidth(int(columns.size()))
{
    if (fTable.isEmpty()) {
        fTable = table;
        fDb.Prepare(CreateSql(fWidth), 1); // the names make a table
        fPending = true;
        fMayNarrow = SchemaWritable(fDb);
        return;
    }
    if (const int existing
        = fDb.ScalarInt("SELECT count(*) FROM pragma_table_info(" + QuotedName(fTable) + ")");
        existing != fWidth)
        throw EConvertError(fDb.Current, 1,
            QStringLiteral("the table %1 has %2 columns, the file %3").arg(fTable).arg(existing).arg(fWidth));
    PrepareInsert(1);
}

QByteArray TTableLoader::CreateSql(int width) const
{
    QByteArray sql = "CREATE TABLE " + QuotedName(fTable) + " (";
    for (int j = 0; j < width; ++j)
        sql += (j ? ", " : "") + QuotedName(fColumns[j]) + " TEXT DEFAULT ''";
    return sql + ')';
}

void TTableLoader::Create(int width, int line)
{
    fDb.Execute(CreateSql(width), line);
    fWidth = width;
    fPending = false;
}

// The table's text in the schema rewritten with more columns, as ADD COLUMN does it: the rows
// written before keep their fewer values and read the default of the columns added.
void TTableLoader::Widen(int width, int line)
{
    const int version = fDb.ScalarInt("PRAGMA schema_version");
    fDb.Execute("PRAGMA writable_schema = ON", line);
    const TStatementPtr update
        = fDb.Prepare("UPDATE sqlite_master SET sql = ?1 WHERE type = 'table' AND name = ?2", line);
    const QByteArray sql = CreateSql(width);
    const QByteArray name = fTable.toUtf8();
    sqlite3_bind_text(update.get(), 1, sql.constData(), int(sql.size()), SQLITE_STATIC);
    sqlite3_bind_text(update.get(), 2, name.constData(), int(name.size()), SQLITE_STATIC);
    const bool written = sqlite3_step(update.get()) == SQLITE_DONE && sqlite3_changes(fDb.Handle()) == 1;
    if (!written)
        fDb.Fail(line);
    fDb.Execute("PRAGMA schema_version = " + QByteArray::number(version + 1), line);
    fDb.Execute("PRAGMA writable_schema = OFF", line);
    fDb.Execute("SELECT 1 FROM sqlite_master LIMIT 1", line); // reads the new schema in
    fWidth = width;
}

void TTableLoader::PrepareInsert(int line)
{
    QByteArray sql = "INSERT INTO " + QuotedName(fTable) + " VALUES (";
    for (int j = 0; j < fWidth; ++j)
        sql += j ? ", ?" : "?";
    fInsert = fDb.Prepare(sql + ')', line);
    for (int j = 1; j <= fWidth; ++j)
        sqlite3_bind_text(fInsert.get(), j, "", 0, SQLITE_STATIC);
    fBound = 0;
}

void TTableLoader::Add(QByteArrayView line, int number)
{
    const int columns = int(fColumns.size());
    const char* p = line.data();
    const qsizetype size = line.size();

    // The pieces this line fills: at least one, at most the header's columns.
    int pieces = 1;
    for (qsizetype i = 0; i < size && pieces < columns; ++i)
        pieces += p[i] == '\t' ? 1 : 0;
    if (fPending) {
        Create(fMayNarrow ? pieces : columns, number);
        PrepareInsert(number);
    } else if (pieces > fWidth) {
        Widen(qMin(columns, qMax(pieces, 2 * fWidth)), number);
        PrepareInsert(number);
    }

    sqlite3_stmt* s = fInsert.get();
    qsizetype start = 0;
    for (int j = 0; j < pieces; ++j) {
        qsizetype end = start;
        while (end < size && p[end] != '\t')
            ++end;
        sqlite3_bind_text(s, j + 1, p + start, int(end - start), SQLITE_STATIC);
        start = end + 1;
    }
    for (int j = pieces; j < fBound; ++j)
        sqlite3_bind_text(s, j + 1, "", 0, SQLITE_STATIC);
    fBound = pieces;
    if (sqlite3_step(s) != SQLITE_DONE)
        fDb.Fail(number);
    sqlite3_reset(s);
}

void TTableLoader::Finish()
{
    if (fPending)
        Create(int(fColumns.size()), 0);
    else if (fWidth < int(fColumns.size()))
        Widen(int(fColumns.size()), 0);
}
