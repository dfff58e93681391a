#pragma once

#include "Errors.h"

namespace zdb {

enum class TFieldErrorKind {
    InvalidValue, // the text is not a value of the field's type
    OutOfRange,   // a number beyond the column's limits
    TextTooLong,  // more characters than the column holds
    ReadOnly,     // the field cannot be changed
    Required,     // a record is posted without a value the field must have
};

// A value the data layer refuses for a field. Its message is the layer's own; a program tells
// the kinds apart to show its language's text with the value and the field's label.
class EFieldError : public EZidoError {
public:
    EFieldError(TFieldErrorKind kind, const QString& field, const QString& value = QString(), int size = 0);
    TFieldErrorKind Kind() const noexcept { return fKind; }
    const QString& Field() const noexcept { return fField; }
    const QString& Value() const noexcept { return fValue; }
    int Size() const noexcept { return fSize; }

private:
    TFieldErrorKind fKind;
    QString fField, fValue;
    int fSize;
};

} // namespace zdb
