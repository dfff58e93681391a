/*
 * Declares the engine's message builders, each returning a new string with the given names put
 * into it.
 */
#pragma once

#include <QString>

// The engine's own messages. Like those of any database engine they are the engine's, not
// the program's: callers that must tell cases apart test the error kind.
namespace zdb::DbMessages {

QString Duplicate();
// RaiseSqlite passes the caller's file name, else the handle's own.
QString FileInUse(const QString& fileName);
QString NotADatabase(const QString& fileName);
QString NotFound(const QString& fileName);
QString CannotCreate(const QString& fileName, const QString& reason);
QString AlreadyExists(const QString& fileName);
QString ValueTooLong(const QString& column);
QString NotConnected();
QString NoTransaction();
QString UnknownParameter(const QString& name);
QString TableReferenced(const QString& table, const QString& by);
QString NoSuchTable(const QString& table);
// Arguments go table, then column.
QString NoSuchColumn(const QString& table, const QString& column);
QString NoSuchConstraint(const QString& table, const QString& name);
QString ColumnInUse(const QString& column, const QString& use);
// Column first, then the type its values could not become.
QString CannotConvert(const QString& column, const QString& type);
QString NotInTransaction(const QString& what);
QString NoUniqueIndex(const QString& table);
QString ForeignKeyViolation();
QString Syntax(const QString& detail);
QString BadDate(const QString& text);
QString WrongArgumentCount(const QString& function);
QString DivisionByZero();
QString BadArgument(const QString& function);
QString Overflow(const QString& function);
QString DateOutOfRange(const QString& operation);
// Two integers: the depth reached and the limit admitted.
QString TooDeep(int depth, int limit);
// An empty name leaves the file out of the sentence; DiskFull does the same, ReadOnly does not.
QString Damaged(const QString& fileName);
// Built from the parts of a MismatchText message.
QString TypeMismatch(const QString& function, const QString& value);
QString NotInAggregate(const QString& expression);
QString TooComplex();
QString ReadOnly(const QString& fileName);
QString DiskFull(const QString& fileName);

} // namespace zdb::DbMessages
