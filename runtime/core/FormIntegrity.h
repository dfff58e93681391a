#pragma once

#include "FormDesign.h"

#include <QVariant>
#include <functional>

namespace zdb {
class TConnection;
class TDataSet;
class TField;
}

// A column of another form's table whose relation list refers to a field of this form with
// referential integrity.
struct TFieldReference {
    QString Table, Column;
    QString FormCaption, FieldCaption; // as the user knows them
};

// The referential integrity between a form and the relation lists that refer to its fields:
// changed values are carried into the referencing rows, and a record whose values are still
// referred to cannot be deleted. A value counts only while no other record of the form holds
// it, and a null or empty value refers to nothing.
class TFormIntegrity {
public:
    TFormIntegrity(zdb::TConnection& design, zdb::TConnection& data, const TFormDesign& form);

    QList<TFieldReference> ReferencesTo(int fieldId) const;

    // The record being posted: every changed value of a referenced field is written into the
    // referencing rows. Call inside the transaction of the row write.
    void CascadeKeyChange(const zdb::TDataSet& record) const;
    // Raises "msgForeignErrorDelete" naming the form and the field of the first referencing row.
    void CheckDeleteRestrict(const zdb::TDataSet& record) const;

private:
    void ForEachReferencedValue(const zdb::TDataSet& record, bool old,
        const std::function<void(const zdb::TField&, const QVariant&, const QList<TFieldReference>&)>& action)
        const;
    bool HeldElsewhere(const zdb::TDataSet& record, const QString& column, const QVariant& value) const;

    zdb::TConnection& fDesign;
    zdb::TConnection& fData;
    const TFormDesign& fForm;
};
