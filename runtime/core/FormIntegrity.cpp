/*
 * Keeps relation-list columns of other forms in step with the referenced fields of this form's
 * table. ReferencesTo asks the design connection which columns of other forms point at a field
 * with integrity on; the data connection then counts, updates or probes rows.
 * ForEachReferencedValue is the common filter: it picks referenced fields that have a value no
 * other record holds and that have references, then CascadeKeyChange carries a changed value into
 * the referencing rows, and CheckDeleteRestrict refuses a delete while one still refers to it. The
 * object keeps references to both connections and the form, which must outlive it.
 */
#include "FormIntegrity.h"

#include "Connection.h"
#include "Errors.h"
#include "TDataSet.h"
#include "TSqlText.h"
#include "ULang.h"

namespace {

bool RefersToNothing(const QVariant& value)
{
    // Only null and the empty string refer to nothing; an integer 0 is still a value.
    return value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isEmpty());
}

// The fields whose values other forms may refer to.
bool MayBeReferenced(TDesignFieldType type)
{
    return IsDataFieldType(type) && type != TDesignFieldType::Image;
}

} // namespace

// The three are kept by reference, not copied.
TFormIntegrity::TFormIntegrity(zdb::TConnection& design, zdb::TConnection& data, const TFormDesign& form)
    : fDesign(design)
    , fData(data)
    , fForm(form)
{
}

QList<TFieldReference> TFormIntegrity::ReferencesTo(int fieldId) const
{
    // Only relation lists with USE_INTEGRITY non-zero count; the four columns map in order onto
    // Table, Column, FormCaption and FieldCaption.
    zdb::TStatement query = fDesign.Prepare(QStringLiteral(
        "SELECT T_FORM.TABLE_NAME, T_FORM_FIELDS.FIELD_NAME, T_FORM.CAPTION, T_FORM_FIELDS.CAPTION "
        "FROM T_FORM, T_FORM_FIELDS "
        "WHERE T_FORM.PK_FORM=T_FORM_FIELDS.FK_FORM AND T_FORM_FIELDS.FK_FORM_FIELD=:FK_FORM_FIELD "
        "AND T_FORM_FIELDS.FIELD_TYPE=:FIELD_TYPE AND T_FORM_FIELDS.LIST_TYPE=:LIST_TYPE "
        "AND T_FORM_FIELDS.USE_INTEGRITY<>0"));
    query.Bind("FK_FORM_FIELD", fieldId);
    query.Bind("FIELD_TYPE", static_cast<int>(TDesignFieldType::List));
    query.Bind("LIST_TYPE", static_cast<int>(TListType::Relation));
    QList<TFieldReference> references;
    while (query.Next())
        references.append({ query.Value(0).toString(), query.Value(1).toString(), query.Value(2).toString(),
            query.Value(3).toString() });
    return references;
}

bool TFormIntegrity::HeldElsewhere(
    const zdb::TDataSet& record, const QString& column, const QVariant& value) const
{
    QVariantMap params { { "V", value } };
    // Names are bracketed and the value is bound, so the value never becomes part of the SQL text.
    QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2=:V")
                      .arg(zdb::BracketName(fForm.Table), zdb::BracketName(column));
    // With an ID the record's own row is excluded; without one (a new record) every row counts.
    // One other row with the same value gives a count of 1, so the value is held elsewhere and
    // needs no cascade or restriction.
    if (const zdb::TField* id = record.FindField("ID"); id && !id->Value().isNull()) {
        sql += " AND ID<>:ID";
        params["ID"] = id->Value();
    }
    return fData.Scalar(sql, params).toInt() > 0;
}

// The referenced fields of the record whose value (`old`: before the edit) refers to
// something no other record holds, with the columns that refer to it.
void TFormIntegrity::ForEachReferencedValue(const zdb::TDataSet& record, bool old,
    const std::function<void(const zdb::TField&, const QVariant&, const QList<TFieldReference>&)>& action)
    const
{
    for (const TFormField& field : fForm.Fields) {
        const zdb::TField* column = MayBeReferenced(field.Type) ? record.FindField(field.Name) : nullptr;
        if (!column)
            continue;
        const QVariant value = old ? column->OldValue() : column->Value();
        if (RefersToNothing(value))
            continue; // an inserted record has no old value
        const QList<TFieldReference> references = ReferencesTo(field.Id);
        // References are checked first so the COUNT query runs only for fields that something
        // refers to.
        if (!references.isEmpty() && !HeldElsewhere(record, field.Name, value))
            action(*column, value, references);
    }
}

void TFormIntegrity::CascadeKeyChange(const zdb::TDataSet& record) const
{
    ForEachReferencedValue(
        record, true, [this](const zdb::TField& column, const QVariant& old, const auto& references) {
            const QVariant now = column.Value();
            // Only changed values are carried over, so posting an unedited record writes nothing
            // to other tables.
            if (old == now)
                return;
            // Every row holding the old value in each referencing column gets the new one: old
            // "A", new "B" turns each "A" there into "B".
            for (const TFieldReference& ref : references)
                fData.Execute(QStringLiteral("UPDATE %1 SET %2=:NValue WHERE %2=:OValue")
                                  .arg(zdb::BracketName(ref.Table), zdb::BracketName(ref.Column)),
                    { { "NValue", now }, { "OValue", old } });
        });
}

void TFormIntegrity::CheckDeleteRestrict(const zdb::TDataSet& record) const
{
    ForEachReferencedValue(
        record, false, [this](const zdb::TField&, const QVariant& value, const auto& references) {
            for (const TFieldReference& ref : references) {
                // Only existence matters; the first column with a matching row raises, and the
                // rest are not checked.
                zdb::TStatement query
                    = fData.Prepare(QStringLiteral("SELECT %2 FROM %1 WHERE %2=:FValue")
                                        .arg(zdb::BracketName(ref.Table), zdb::BracketName(ref.Column)));
                query.Bind("FValue", value);
                if (query.Next())
                    throw EZidoError(Language.SectionText("frmForm", "msgForeignErrorDelete")
                                         .arg(ref.FormCaption, ref.FieldCaption));
            }
        });
}
