#include "UDbErrors.h"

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
    case zdb::TDbErrorKind::Other: message = Language.SectionText("DbErrors", "msgRefused"); break;
    }
    return EZidoError(message.arg(QDir::toNativeSeparators(fileName)), DbErrorDetails(error));
}

EZidoError UserError(const std::exception& error, const QString& fileName)
{
    if (auto db = dynamic_cast<const zdb::EDatabaseError*>(&error))
        return TranslatedDbError(*db, fileName);
    return EZidoError(ExceptionMessage(error), DetailsOf(error));
}
