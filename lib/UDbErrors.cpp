/*
 * Turns exceptions met while working on a database into the EZidoError a user reads: a short
 * translated message, with the raw wording kept as details. UserError picks the translator by the
 * exception's dynamic type. Database and file errors map their kind to a key of the language
 * section "DbErrors" through KindKey. Field errors pick a key per field error kind. When the
 * language text comes back empty, the untranslated message is used instead, so a program with no
 * language texts still reports something.
 */
#include "UDbErrors.h"

#include "FieldError.h"
#include "FileError.h"
#include "ULang.h"

#include <QDir>
#include <optional>

QString DbErrorDetails(const zdb::EDatabaseError& error)
{
    // Leaves the statement out when there is none or when the message already quotes it: a message
    // "near SELECT x" with statement "SELECT x" gives the message alone.
    if (error.Statement().isEmpty() || error.Message().contains(error.Statement()))
        return error.Message();
    return error.Message() + u'\n' + error.Statement();
}

namespace {

// The one table from what went wrong with a file to the text the user reads of it.
const char* KindKey(zdb::TDbErrorKind kind)
{
    // Other, and any value not listed, falls through to the generic "msgRefused" text.
    switch (kind) {
    case zdb::TDbErrorKind::Duplicate: return "msgDuplicate";
    case zdb::TDbErrorKind::FileInUse: return "msgFileInUse";
    case zdb::TDbErrorKind::NotADatabase: return "msgNotADatabase";
    case zdb::TDbErrorKind::Damaged: return "msgDamaged";
    case zdb::TDbErrorKind::TooDeep: return "msgTooDeep";
    case zdb::TDbErrorKind::NotFound: return "msgNotFound";
    case zdb::TDbErrorKind::ReadOnly: return "msgReadOnly";
    case zdb::TDbErrorKind::DiskFull: return "msgDiskFull";
    case zdb::TDbErrorKind::TypeMismatch: return "msgTypeMismatch";
    case zdb::TDbErrorKind::NotInAggregate: return "msgNotInAggregate";
    case zdb::TDbErrorKind::TooComplex: return "msgTooComplex";
    case zdb::TDbErrorKind::Other: break;
    }
    return "msgRefused";
}

// A file's fault is told as the engine's kind of the same name.
std::optional<zdb::TDbErrorKind> KindOf(TFileFault fault)
{
    // Only the three faults the engine also knows come back with a kind; Other gives no kind, so
    // the caller keeps the system's words.
    switch (fault) {
    case TFileFault::NotFound: return zdb::TDbErrorKind::NotFound;
    case TFileFault::ReadOnly: return zdb::TDbErrorKind::ReadOnly;
    case TFileFault::DiskFull: return zdb::TDbErrorKind::DiskFull;
    case TFileFault::Other: break;
    }
    return std::nullopt;
}

QString KindText(zdb::TDbErrorKind kind, const QString& fileName)
{
    const QString text = Language.SectionText("DbErrors", KindKey(kind));
    // An empty text is returned as is so callers can detect a missing language text and fall back;
    // otherwise the file name, with the platform's separators, fills the text's lowest marker.
    return text.isEmpty() ? text : text.arg(QDir::toNativeSeparators(fileName));
}

} // namespace

EZidoError TranslatedDbError(const zdb::EDatabaseError& error, const QString& fileName)
{
    // The caller's file name wins over the one the engine reports; with neither, no translation is
    // tried.
    const QString file = fileName.isEmpty() ? error.FileName() : fileName;
    QString message = file.isEmpty() ? QString() : KindText(error.Kind(), file);
    // a program without its language texts (or an error of no known file) still says something
    if (message.isEmpty())
        return EZidoError(error.Message(), error.Statement());
    // The file name already took the lowest marker, so each engine argument fills the next lowest
    // one, in order.
    for (const QString& argument : error.Arguments())
        message = message.arg(argument);
    return EZidoError(message, DbErrorDetails(error));
}

EZidoError TranslatedFileError(const EFileError& error)
{
    const std::optional<zdb::TDbErrorKind> kind = KindOf(error.Fault());
    const QString message = kind ? KindText(*kind, error.FileName()) : QString();
    // Without a kind or its text, the system's message stays the message; with one, the system's
    // message becomes the details.
    if (message.isEmpty())
        return EZidoError(error.Message(), error.Details());
    return EZidoError(message, error.Message());
}

EZidoError TranslatedFieldError(const zdb::EFieldError& error)
{
    QString message;
    // Each kind fills its text in its own order: value then field for the first two, field then
    // size for a text too long, field alone for the last two.
    switch (error.Kind()) {
    case zdb::TFieldErrorKind::InvalidValue:
        message = Language.SectionText("DbErrors", "msgInvalidValue").arg(error.Value(), error.Field());
        break;
    case zdb::TFieldErrorKind::OutOfRange:
        message = Language.SectionText("DbErrors", "msgOutOfRange").arg(error.Value(), error.Field());
        break;
    case zdb::TFieldErrorKind::TextTooLong:
        message = Language.SectionText("DbErrors", "msgTextTooLong").arg(error.Field()).arg(error.Size());
        break;
    case zdb::TFieldErrorKind::ReadOnly:
        message = Language.SectionText("DbErrors", "msgFieldReadOnly").arg(error.Field());
        break;
    case zdb::TFieldErrorKind::Required:
        message = Language.SectionText("DbErrors", "msgFieldRequired").arg(error.Field());
        break;
    }
    return EZidoError(message);
}

EZidoError UserError(const std::exception& error, const QString& fileName)
{
    // The first matching type wins, in the order database, field, file; only the database
    // translation uses fileName.
    if (auto db = dynamic_cast<const zdb::EDatabaseError*>(&error))
        return TranslatedDbError(*db, fileName);
    if (auto field = dynamic_cast<const zdb::EFieldError*>(&error))
        return TranslatedFieldError(*field);
    if (auto file = dynamic_cast<const EFileError*>(&error))
        return TranslatedFileError(*file);
    return EZidoError(ExceptionMessage(error), DetailsOf(error));
}
