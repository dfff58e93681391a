/*
 * Exception classes carrying a translated message and optional details, and helpers that read both
 * from any std::exception.
 */
#include "Errors.h"

EZidoError::EZidoError(const QString& message, const QString& details)
    : fMessage(message), fDetails(details), fUtf8(message.toUtf8())
{
}

EAbort::EAbort() : EZidoError(QString()) {}

QString ExceptionMessage(const std::exception& e)
{
    if (auto z = dynamic_cast<const EZidoError*>(&e))
        return z->Message();
    // Exceptions of other classes give only what(), read as local 8-bit text.
    return QString::fromLocal8Bit(e.what());
}

QString DetailsOf(const std::exception& e)
{
    if (auto z = dynamic_cast<const EZidoError*>(&e))
        return z->Details();
    return QString();
}
