/*
 * Reads and writes field values. A TRecord pairs a data set with one row of storage columns.
 * TField turns that storage into typed values, text or display text through the storage
 * conversions, and derives lookup and calculated fields from other fields. Writing goes through
 * the current record: the value is converted to storage and handed to the data set after
 * CheckEditing. Any value that cannot be converted is reported as an EFieldError.
 */
#include "TField.h"

#include "Errors.h"
#include "FieldError.h"
#include "TDataSet.h"

namespace zdb {

QVariant TRecord::Value(int fieldIndex) const
{
    return fDataSet->Fields(fieldIndex).ValueOf(*this);
}

QVariant TRecord::Value(const QString& fieldName) const
{
    return fDataSet->FieldByName(fieldName).ValueOf(*this);
}

TField::TField(TDataSet& dataSet, int index, const QString& name, TFieldClass fieldClass, const TFieldType& type)
    : fDataSet(dataSet), fIndex(index), fName(name), fClass(fieldClass), fType(type)
{
}

bool TField::ReadOnly() const
{
    // Calculated fields and AutoInc kinds are read-only whatever fReadOnly says, so SetValue
    // refuses them.
    return fReadOnly || fClass == TFieldClass::Calculated || fType.Kind == TFieldKind::AutoInc;
}

QVariant TField::StorageOf(const TRecord& record) const
{
    // Only data fields have a storage column; fIndex indexes the record's storage array. A record
    // without values yields null.
    if (fClass != TFieldClass::Data || !record.IsValid())
        return QVariant();
    return record.Storage()[fIndex];
}

QVariant TField::ValueOf(const TRecord& record) const
{
    switch (fClass) {
    case TFieldClass::Data:
        return StorageToValue(fType.Kind, StorageOf(record));
    case TFieldClass::Lookup: {
        // Reads this record's key field, finds the lookup row whose LookupKeyField equals it, and
        // returns that row's LookupResultField as a string. A missing lookup data set, a null key
        // or no match gives null.
        if (!record.IsValid() || !fLookup->LookupDataSet)
            return QVariant();
        const QVariant key = record.Value(fLookup->KeyField);
        if (key.isNull())
            return QVariant();
        const QVariant result
            = fLookup->LookupDataSet->Lookup({ fLookup->LookupKeyField }, { key }, fLookup->LookupResultField);
        return result.isNull() ? QVariant() : QVariant(result.toString());
    }
    case TFieldClass::Calculated:
        // fCalc is called only for a record that has values.
        return record.IsValid() ? (*fCalc)(record) : QVariant();
    }
    return QVariant();
}

QString TField::TextOf(const TRecord& record) const
{
    if (fClass == TFieldClass::Data)
        return StorageToText(fType.Kind, StorageOf(record));
    // A non-data value is first converted to the storage form of its declared type, so it formats
    // like a data field. If it does not convert, its plain toString is used.
    QVariant stored;
    const QVariant value = ValueOf(record);
    if (zdb::ToStorage(fType, value, stored) != TConversion::Ok)
        return value.toString();
    return StorageToText(fType.Kind, stored);
}

QString TField::DisplayTextOf(const TRecord& record) const
{
    // The symbol is passed only when fCurrency is set; StorageToDisplay then shows numeric kinds
    // as currency.
    if (fClass == TFieldClass::Data)
        return StorageToDisplay(fType.Kind, StorageOf(record), fCurrency ? &fCurrencySymbol : nullptr);
    QVariant stored;
    const QVariant value = ValueOf(record);
    if (zdb::ToStorage(fType, value, stored) != TConversion::Ok)
        return value.toString();
    return StorageToDisplay(fType.Kind, stored, fCurrency ? &fCurrencySymbol : nullptr);
}

QVariant TField::Value() const
{
    if (fClass != TFieldClass::Data)
        return ValueOf(fDataSet.CurrentRecord());
    // A null storage row, meaning there is no current record, gives null.
    const QVariant* row = fDataSet.CurrentStorage();
    return row ? StorageToValue(fType.Kind, row[fIndex]) : QVariant();
}

QVariant TField::OldValue() const
{
    if (fClass != TFieldClass::Data)
        return Value();
    // Only in Edit or Insert is the data set's fOld row read; in any other state the current value
    // is returned.
    if (fDataSet.State() == TDataSetState::Edit || fDataSet.State() == TDataSetState::Insert)
        return StorageToValue(fType.Kind, fDataSet.fOld[fIndex]);
    return Value();
}

bool TField::IsNull() const
{
    return Value().isNull();
}

QString TField::AsString() const
{
    return TextOf(fDataSet.CurrentRecord());
}

QString TField::DisplayText() const
{
    return DisplayTextOf(fDataSet.CurrentRecord());
}

qint64 TField::AsInteger() const
{
    return Value().toLongLong();
}

double TField::AsFloat() const
{
    return Value().toDouble();
}

bool TField::AsBoolean() const
{
    const QVariant v = Value();
    // Text values are read with the Boolean text rules: "oui" gives true, "faux" false, and
    // unrecognised text false.
    if (v.typeId() == QMetaType::QString) {
        QVariant stored;
        if (TextToStorage(TFieldType { TFieldKind::Boolean }, v.toString(), stored) == TConversion::Ok)
            return stored.toLongLong() != 0;
        return false;
    }
    return v.toBool();
}

QDateTime TField::AsDateTime() const
{
    const QVariant v = Value();
    // Any value other than a QDateTime goes through StorageToDateTime, so text is parsed and null
    // gives an invalid QDateTime.
    return v.typeId() == QMetaType::QDateTime ? v.toDateTime() : StorageToDateTime(v);
}

QByteArray TField::AsBytes() const
{
    return Value().toByteArray();
}

QVariant TField::ToStorage(const QVariant& value) const
{
    QVariant stored;
    // Non-text values go through the typed conversion. Text is parsed, and for currency fields it
    // is first passed through CurrencyAmountText with the field's symbol.
    const TConversion result = value.typeId() != QMetaType::QString ? zdb::ToStorage(fType, value, stored)
        : fCurrency ? TextToStorage(fType, CurrencyAmountText(value.toString(), fCurrencySymbol), stored)
                    : TextToStorage(fType, value.toString(), stored);
    // Each failed conversion becomes an EFieldError carrying the label and the text of the value;
    // TooLong also carries fType.Size.
    switch (result) {
    case TConversion::Ok:
        return stored;
    case TConversion::TooLong:
        throw EFieldError(TFieldErrorKind::TextTooLong, DisplayLabel(), value.toString(), fType.Size);
    case TConversion::OutOfRange:
        throw EFieldError(TFieldErrorKind::OutOfRange, DisplayLabel(), value.toString());
    case TConversion::Invalid:
        break;
    }
    throw EFieldError(TFieldErrorKind::InvalidValue, DisplayLabel(), value.toString());
}

void TField::SetCurrency(bool currency, const QString& symbol)
{
    fCurrency = currency;
    fCurrencySymbol = symbol;
    // A currency field of a non-numeric kind is retyped as a plain Currency type, so any earlier
    // Size or range is replaced by the defaults.
    if (currency && !IsNumericKind(fType.Kind))
        fType = TFieldType { TFieldKind::Currency };
}

void TField::SetValue(const QVariant& value)
{
    // The editing check comes before the read-only check, so writing to a data set that is not
    // being edited fails on the first check.
    fDataSet.CheckEditing();
    if (ReadOnly())
        throw EFieldError(TFieldErrorKind::ReadOnly, DisplayLabel());
    if (fClass == TFieldClass::Lookup) {
        // A lookup field stores nothing of its own; it writes its key field instead.
        SetLookupValue(value);
        return;
    }
    fDataSet.SetStorage(*this, ToStorage(value));
}

void TField::SetAsString(const QString& text)
{
    SetValue(QVariant(text));
}

void TField::SetLookupValue(const QVariant& value)
{
    TField& keyField = fDataSet.FieldByName(fLookup->KeyField);
    // Null or empty text clears the key field.
    if (value.isNull() || value.toString().isEmpty()) {
        keyField.SetValue(QVariant());
        return;
    }
    TDataSet* lookup = fLookup->LookupDataSet;
    // This is the reverse lookup: the row whose result field equals the value supplies the key.
    // With no lookup data set or no match, InvalidValue is thrown. The key field's own SetValue
    // repeats its own checks.
    const QVariant key = lookup
        ? lookup->Lookup({ fLookup->LookupResultField }, { value }, fLookup->LookupKeyField)
        : QVariant();
    if (key.isNull())
        throw EFieldError(TFieldErrorKind::InvalidValue, DisplayLabel(), value.toString());
    keyField.SetValue(key);
}

QStringList TField::LookupValues() const
{
    QStringList values;
    const TDataSet* lookup = fLookup ? fLookup->LookupDataSet : nullptr;
    // Returns an empty list without a definition or with an inactive lookup data set. Otherwise
    // there is one text per row, in row order, with duplicates kept.
    if (!lookup || !lookup->Active())
        return values;
    const TField& result = lookup->FieldByName(fLookup->LookupResultField);
    for (int row = 0, n = lookup->RowCount(); row < n; ++row)
        values << result.TextOf(lookup->RowRecord(row));
    return values;
}

} // namespace zdb
