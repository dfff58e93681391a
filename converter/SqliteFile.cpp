/*
 * Wraps one sqlite3 connection. Each failing call ends in Fail, which throws EConvertError with
 * the connection's last error message, naming Current when it is set and the database's file
 * otherwise. Prepare hands its statement to a pointer that finalizes it.
 */
#include "SqliteFile.h"

#include "ConvertDatabase.h"

#include <QFile>

TSqliteFile::TSqliteFile(const QString& fileName)
    : fFileName(fileName)
{
    // SQLite returns a handle even when opening fails, so Fail can read its message and the
    // destructor still closes it.
    if (sqlite3_open_v2(QFile::encodeName(fileName).constData(), &fDb,
            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        != SQLITE_OK)
        Fail(0);
}

TSqliteFile::~TSqliteFile()
{
    // sqlite3_close_v2 does nothing with a null handle.
    sqlite3_close_v2(fDb);
}

void TSqliteFile::Execute(const QByteArray& sql, int line)
{
    if (sqlite3_exec(fDb, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        Fail(line);
}

TStatementPtr TSqliteFile::Prepare(const QByteArray& sql, int line)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(fDb, sql.constData(), int(sql.size()), &statement, nullptr) != SQLITE_OK)
        Fail(line);
    return TStatementPtr(statement, sqlite3_finalize);
}

int TSqliteFile::ScalarInt(const QByteArray& sql)
{
    const TStatementPtr statement = Prepare(sql);
    // A query that gives no row returns 0.
    return sqlite3_step(statement.get()) == SQLITE_ROW ? sqlite3_column_int(statement.get(), 0) : 0;
}

void TSqliteFile::Fail(int line) const
{
    throw EConvertError(
        Current.isEmpty() ? fFileName : Current, line, QString::fromUtf8(sqlite3_errmsg(fDb)));
}

QByteArray QuotedName(const QString& name)
{
    // Example: a"b becomes "a""b".
    return '"' + name.toUtf8().replace('"', "\"\"") + '"';
}
