/*
 * Gives EFieldError its default message, picked by kind from the dataset layer's texts.
 */
#include "FieldError.h"

#include "DataSetMessages.h"

namespace zdb {

namespace {

QString DefaultMessage(TFieldErrorKind kind, const QString& field, const QString& value, int size)
{
    switch (kind) {
    case TFieldErrorKind::OutOfRange: return DataSetMessages::OutOfRange(value, field);
    case TFieldErrorKind::TextTooLong: return DataSetMessages::TextTooLong(field, size);
    case TFieldErrorKind::ReadOnly: return DataSetMessages::FieldReadOnly(field);
    case TFieldErrorKind::Required: return DataSetMessages::FieldRequired(field);
    case TFieldErrorKind::InvalidValue: break;
    }
    // InvalidValue breaks out to here, as does any value outside the enum's listed kinds.
    return DataSetMessages::InvalidValue(value, field);
}

} // namespace

// The message is built from the same arguments the error keeps, so the kept value, field and size
// match its text.
EFieldError::EFieldError(TFieldErrorKind kind, const QString& field, const QString& value, int size)
    : EZidoError(DefaultMessage(kind, field, value, size)), fKind(kind), fField(field), fValue(value), fSize(size)
{
}

} // namespace zdb
