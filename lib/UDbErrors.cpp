#include "UDbErrors.h"

#include "FieldError.h"
#include "ULang.h"

#include <QDir>

QString DbErrorDetails(const zdb::EDatabaseError& error)
{
    if (error.Statement().isEmpty() || error.Message().contains(error.Statement()))
        return error.Message();
    return error.Message() + u'\n' + error.Statement();
}

EZidoError TranslatedDbError(const zdb::EDatabaseError& error, const QString& fileName)
{
    QString message;
    switch (error.Kind()) {
    case zdb::TDbErrorKind::Duplicate: message = Language.SectionText("DbErrors", "msgDuplicate"); break;
    case zdb::TDbErrorKind::FileInUse: message = Language.SectionText("DbErrors", "msgFileInUse"); break;
    case zdb::TDbErrorKind::NotADatabase: message = Language.SectionText("DbErrors", "msgNotADatabase"); break;
    case zdb::TDbErrorKind::Damaged: message = Language.SectionText("DbErrors", "msgDamaged"); break;
    case zdb::TDbErrorKind::TooDeep:
        message = Language.SectionText("DbErrors", "msgTooDeep");
        break;
    case zdb::TDbErrorKind::TypeMismatch: message = Language.SectionText("DbErrors", "msgTypeMismatch"); break;
    case zdb::TDbErrorKind::NotInAggregate: message = Language.SectionText("DbErrors", "msgNotInAggregate"); break;
    case zdb::TDbErrorKind::TooComplex: message = Language.SectionText("DbErrors", "msgTooComplex"); break;
    case zdb::TDbErrorKind::Other: message = Language.SectionText("DbErrors", "msgRefused"); break;
    }
    // a program without its language texts still says something
    if (message.isEmpty())
        return EZidoError(error.Message(), error.Statement());
    message = message.arg(QDir::toNativeSeparators(fileName));
    for (const QString& argument : error.Arguments())
        message = message.arg(argument);
    return EZidoError(message, DbErrorDetails(error));
}

EZidoError TranslatedFieldError(const zdb::EFieldError& error)
{
    QString message;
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
    if (auto db = dynamic_cast<const zdb::EDatabaseError*>(&error))
        return TranslatedDbError(*db, fileName);
    if (auto field = dynamic_cast<const zdb::EFieldError*>(&error))
        return TranslatedFieldError(*field);
    return EZidoError(ExceptionMessage(error), DetailsOf(error));
}
