/*
 * Turns failed SQLite calls into EDatabaseError, choosing the kind from the extended code first,
 * then the primary code, then tags that the engine's own checks and functions put into their
 * messages. MismatchText writes the mismatch tag that RaiseSqlite reads back, and ExecNative sends
 * plain text through the same path.
 */
#include "DbError.h"

#include "DbMessages.h"
#include "JetFunctions.h"

#include <sqlite3.h>

namespace zdb {

EDatabaseError::EDatabaseError(
    TDbErrorKind kind, const QString& message, const QString& statement, const QStringList& arguments)
    : EZidoError(message)
    , fKind(kind)
    , fStatement(statement)
    , fArguments(arguments)
{
}

namespace {

// Our own constraint and function errors carry a tag and the column name.
const char LengthTag[] = "CHECK constraint failed: zdb$len$";
const char ConvertTag[] = "zdb$convert:";
const char MismatchTag[] = "zdb$mismatch:"; // then the function, ':' and the value
const char ArgumentCountTag[] = "wrong number of arguments to function ";

// SQLite's refusal of a call by its count names our SQLite name: give the Jet one.
QString JetMessage(const QString& message)
{
    if (!message.startsWith(QLatin1String(ArgumentCountTag)))
        return message;
    // sizeof counts the terminating zero, hence the minus one; "wrong number of arguments to
    // function foo()" leaves "foo()", then "foo".
    QString name = message.mid(int(sizeof ArgumentCountTag) - 1);
    if (name.endsWith(QLatin1String("()")))
        name.chop(2);
    const QString jetName = JetFunctions::JetNameOf(name);
    // A name JetNameOf does not know keeps SQLite's message as it was.
    return jetName.isEmpty() ? message : DbMessages::WrongArgumentCount(jetName);
}

} // namespace

namespace {

// Errors thrown through here carry the file name; the constraint, mismatch, complexity and
// conversion errors thrown directly do not.
[[noreturn]] void RaiseKind(TDbErrorKind kind, const QString& message, const QString& statement, const QString& fileName)
{
    EDatabaseError error(kind, message, statement);
    error.SetFileName(fileName);
    throw error;
}

} // namespace

void RaiseSqlite(sqlite3* db, int rc, const QString& statement, const QString& givenName)
{
    const char* own = db ? sqlite3_db_filename(db, "main") : nullptr;
    // A name given by the caller wins over the handle's own file; without a handle the name is the
    // given one or empty.
    const QString fileName = givenName.isEmpty() && own ? QString::fromUtf8(own) : givenName;
    // Without a handle there is no message to read, so sqlite3_errstr gives the generic text of
    // rc.
    const QString message = JetMessage(db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc)));
    const int extended = db ? sqlite3_extended_errcode(db) : rc;
    switch (extended) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        throw EDatabaseError(TDbErrorKind::Duplicate, DbMessages::Duplicate(), statement);
    case SQLITE_CONSTRAINT_FOREIGNKEY:
        throw EDatabaseError(TDbErrorKind::Other, DbMessages::ForeignKeyViolation(), statement);
    case SQLITE_CONSTRAINT_CHECK:
        // "CHECK constraint failed: zdb$len$Name" reports the column Name; other CHECK failures
        // fall through to the later tests.
        if (message.startsWith(QLatin1String(LengthTag)))
            throw EDatabaseError(TDbErrorKind::Other, DbMessages::ValueTooLong(message.mid(int(sizeof LengthTag) - 1)),
                                 statement);
        break;
    default: break;
    }
    // The low byte is the primary code, so every extended code of these groups lands here too.
    switch (rc & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: RaiseKind(TDbErrorKind::FileInUse, DbMessages::FileInUse(fileName), statement, fileName);
    case SQLITE_NOTADB: RaiseKind(TDbErrorKind::NotADatabase, DbMessages::NotADatabase(fileName), statement, fileName);
    case SQLITE_CORRUPT: RaiseKind(TDbErrorKind::Damaged, DbMessages::Damaged(fileName), statement, fileName);
    case SQLITE_READONLY: RaiseKind(TDbErrorKind::ReadOnly, DbMessages::ReadOnly(fileName), statement, fileName);
    case SQLITE_FULL: RaiseKind(TDbErrorKind::DiskFull, DbMessages::DiskFull(fileName), statement, fileName);
    default: break;
    }
    if (message.startsWith(QLatin1String(MismatchTag))) {
        const QString rest = message.mid(int(sizeof MismatchTag) - 1);
        // Only the first ':' splits: "CInt:a:b" gives the function CInt and the value "a:b".
        const QString function = rest.section(u':', 0, 0), value = rest.section(u':', 1);
        throw EDatabaseError(TDbErrorKind::TypeMismatch, DbMessages::TypeMismatch(function, value) + u'\n' + statement,
            statement, { function, value });
    }
    // SQLite's parser holds fewer levels than the translator lets through
    if (message == QLatin1String("parser stack overflow") || message.startsWith(QLatin1String("Expression tree is too large")))
        throw EDatabaseError(TDbErrorKind::TooComplex, DbMessages::TooComplex() + u'\n' + statement, statement);
    if (message.startsWith(QLatin1String(ConvertTag))) {
        const QStringList parts = message.mid(int(sizeof ConvertTag) - 1).split(u':');
        // value() gives an empty string where a part is missing.
        throw EDatabaseError(TDbErrorKind::Other, DbMessages::CannotConvert(parts.value(0), parts.value(1)), statement);
    }
    RaiseKind(TDbErrorKind::Other, statement.isEmpty() ? message : message + u'\n' + statement, statement, fileName);
}

QString MismatchText(const QString& function, const QString& value)
{
    return QLatin1String(MismatchTag) + function + u':' + value;
}

void ExecNative(sqlite3* db, const QString& sql, const QString& statement)
{
    const QByteArray utf8 = sql.toUtf8();
    const int rc = sqlite3_exec(db, utf8.constData(), nullptr, nullptr, nullptr);
    // The error names the caller's statement when one is given, else the text that was run.
    if (rc != SQLITE_OK)
        RaiseSqlite(db, rc, statement.isEmpty() ? sql : statement);
}

} // namespace zdb
