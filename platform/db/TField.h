#pragma once

#include "CurrencyText.h"
#include "TFieldValue.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace zdb {

class TDataSet;
class TField;

// One row of a data set seen through its fields: the current record, or any row a grid
// shows. Values are typed as TField::Value gives them.
class TRecord {
public:
    TRecord(const TDataSet* dataSet, const QVariant* values) : fDataSet(dataSet), fValues(values) {}
    bool IsValid() const { return fValues != nullptr; }
    QVariant Value(int fieldIndex) const;
    QVariant Value(const QString& fieldName) const;
    const QVariant* Storage() const { return fValues; } // the data columns in storage form

private:
    const TDataSet* fDataSet;
    const QVariant* fValues;
};

// How a field gets its value.
enum class TFieldClass { Data, Lookup, Calculated };

// A lookup field shows the result column of the row of another data set whose key equals
// this row's key field; setting it stores that row's key.
struct TLookupDef {
    QString KeyField;
    TDataSet* LookupDataSet = nullptr;
    QString LookupKeyField;
    QString LookupResultField;
};

using TCalcFunction = std::function<QVariant(const TRecord& record)>;

// A field of an open data set. Data fields are made at each open from the columns;
// lookup and calculated fields from the definitions the data set keeps.
class TField {
public:
    TField(TDataSet& dataSet, int index, const QString& name, TFieldClass fieldClass, const TFieldType& type);

    TDataSet& DataSet() const { return fDataSet; }
    int Index() const { return fIndex; }
    const QString& FieldName() const { return fName; }
    TFieldClass FieldClass() const { return fClass; }
    TFieldKind Kind() const { return fType.Kind; }
    const TFieldType& Type() const { return fType; }
    int Size() const { return fType.Size; }
    bool IsBlob() const { return fType.Kind == TFieldKind::Blob; }

    QString DisplayLabel() const { return fDisplayLabel.isEmpty() ? fName : fDisplayLabel; }
    void SetDisplayLabel(const QString& label) { fDisplayLabel = label; }
    bool ReadOnly() const;
    void SetReadOnly(bool readOnly) { fReadOnly = readOnly; }
    bool Required() const { return fRequired; }
    void SetRequired(bool required) { fRequired = required; }
    const QString& DefaultExpression() const { return fDefaultExpression; }
    void SetDefaultExpression(const QString& expression) { fDefaultExpression = expression; }
    bool Currency() const { return fCurrency; } // display in the currency format
    const QString& CurrencySymbol() const { return fCurrencySymbol; }
    // A field shown as currency holds amounts, a computed one too whatever its first rows held.
    void SetCurrency(bool currency, const QString& symbol = SystemCurrencySymbol());

    // The current record.
    QVariant Value() const;
    void SetValue(const QVariant& value); // converts; a value that does not fit throws
    QVariant OldValue() const;            // before the edit; null while inserting
    bool IsNull() const;
    void Clear() { SetValue(QVariant()); }
    QString AsString() const;
    void SetAsString(const QString& text);
    qint64 AsInteger() const;
    double AsFloat() const;
    bool AsBoolean() const;
    QDateTime AsDateTime() const;
    QByteArray AsBytes() const;
    QString DisplayText() const;

    // Any row.
    QVariant ValueOf(const TRecord& record) const;
    QString TextOf(const TRecord& record) const;
    QString DisplayTextOf(const TRecord& record) const;

    // Lookup fields: the result values to choose from.
    QStringList LookupValues() const;
    const TLookupDef* Lookup() const { return fLookup; }

private:
    friend class TDataSet;
    QVariant StorageOf(const TRecord& record) const;
    QVariant ToStorage(const QVariant& value) const;
    void SetLookupValue(const QVariant& value);

    TDataSet& fDataSet;
    int fIndex;
    QString fName;
    TFieldClass fClass;
    TFieldType fType;
    QString fDisplayLabel;
    bool fReadOnly = false;
    bool fRequired = false;
    bool fCurrency = false;
    QString fCurrencySymbol;
    QString fDefaultExpression;
    const TLookupDef* fLookup = nullptr;
    const TCalcFunction* fCalc = nullptr;
};

} // namespace zdb
