/*
 * Creates a form row and, for a chosen model, copies its fields, size, pages and actions.
 * ReadFields keeps only columns the design's T_FORM_FIELDS has; CopyModelFields inserts the copies
 * and then rebuilds the links between them; CreateForm checks and inserts inside one transaction.
 */
#include "UFormCreation.h"

#include "Connection.h"
#include "DesignObjects.h"
#include "JetTranslator.h"
#include "UFieldTypes.h"
#include "ULang.h"
#include "UObjectCreate.h"

#include <QHash>
#include <QSet>
#include <vector>

bool IsReservedTableName(const QString& tableName)
{
    // Uppercased once so every test, keyword check included, ignores case: "t_orders" and "User"
    // are both reserved.
    const QString name = tableName.toUpper();
    return name.isEmpty() || name.startsWith(QLatin1String("T_")) || name == QLatin1String("USER")
        || name == QLatin1String("LOCAL") || zdb::IsJetKeyword(name);
}

namespace {

void CheckTableName(zdb::TConnection& design, const QString& tableName)
{
    // Tested before the reserved names, which also cover an empty name, so an empty name gets its
    // own message.
    if (tableName.isEmpty())
        throw EZidoError(Language.SectionText("frmFormCreate", "msgEmptyTableName"));
    if (IsReservedTableName(tableName))
        throw EZidoError(Language.SectionText("frmFormCreate", "msgReservedNameError").arg(tableName));
    // The design makes only the caption unique: two forms must not share a data table.
    if (design
            .Scalar(QStringLiteral("SELECT COUNT(*) FROM T_FORM WHERE UCASE(TABLE_NAME)=:TABLE_NAME"),
                { { QStringLiteral("TABLE_NAME"), tableName.toUpper() } })
            .toInt()
        > 0)
        throw EZidoError(Language.SectionText("frmFormCreate", "msgFormAlreadyExist").arg(tableName));
}

// One field row of the model, by column name as the design's table names it.
struct TFieldRow {
    qint64 Key = 0;
    QVariantMap Values;
};

// SELECT * is read column by column: the key is set aside, FK_FORM is dropped for the new form's
// key, and columns the target table lacks are skipped. Names are uppercased to match
// targetColumns.
std::vector<TFieldRow> ReadFields(zdb::TConnection& source, int modelId, const QSet<QString>& targetColumns)
{
    std::vector<TFieldRow> rows;
    zdb::TStatement q = source.Prepare(
        QStringLiteral("SELECT * FROM T_FORM_FIELDS WHERE FK_FORM=:FK_FORM ORDER BY PK_FORM_FIELD"));
    q.Bind(QStringLiteral("FK_FORM"), modelId);
    while (q.Next()) {
        TFieldRow row;
        for (int i = 0; i < q.ColumnCount(); ++i) {
            const QString name = q.ColumnName(i).toUpper();
            if (name == QLatin1String("PK_FORM_FIELD"))
                row.Key = q.Int64(i);
            else if (name != QLatin1String("FK_FORM") && targetColumns.contains(name))
                row.Values.insert(name, q.StoredValue(i));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace

void CopyModelFields(zdb::TConnection& design, const TFormModel& model, int formId)
{
    QSet<QString> targetColumns;
    for (const zdb::TColumnInfo& c : design.GetColumns(QStringLiteral("T_FORM_FIELDS")))
        targetColumns.insert(c.Name.toUpper());
    // Read first: the model may be a form of the design itself.
    const std::vector<TFieldRow> rows = ReadFields(*model.Source, model.Id, targetColumns);
    // Compared by address: a model counts as foreign whenever it comes from a connection object
    // other than design.
    const bool foreign = model.Source != &design;

    QHash<qint64, qint64> copies; // model field key -> key of its copy
    for (const TFieldRow& row : rows) {
        QVariantMap values = row.Values;
        values.insert(QStringLiteral("FK_FORM"), formId);
        // Keys of another database mean nothing here: a link that leaves the model is cleared
        // (one within it is remapped below), and so are the chosen views of a View.
        if (foreign && !values.value(QStringLiteral("FK_FORM_FIELD")).isNull())
            values.insert(QStringLiteral("FK_FORM_FIELD"), 0);
        if (foreign
            && FieldTypeFromValue(values.value(QStringLiteral("FIELD_TYPE")).toInt())
                == TDesignFieldType::View)
            values.insert(QStringLiteral("VALUES"), QString());
        // The copy's new key, as InsertRow returns it, is recorded for the link pass below.
        copies.insert(row.Key, InsertRow(design, QStringLiteral("T_FORM_FIELDS"), values));
    }
    // Second pass, once every copy has a key. E.g. model fields 10 and 11, with 11 linking to 10,
    // copied as 57 and 58: row 58 gets FK_FORM_FIELD 57. Links are read from the model's values,
    // so a foreign link zeroed above is still remapped when it stays inside the model.
    for (const TFieldRow& row : rows) {
        const qint64 link = row.Values.value(QStringLiteral("FK_FORM_FIELD")).toLongLong();
        if (copies.contains(link))
            design.Execute(
                QStringLiteral("UPDATE T_FORM_FIELDS SET FK_FORM_FIELD=:LINK WHERE PK_FORM_FIELD=:KEY"),
                { { QStringLiteral("LINK"), copies.value(link) },
                    { QStringLiteral("KEY"), copies.value(row.Key) } });
    }
}

void CopyModel(zdb::TConnection& design, const TFormModel& model, int formId)
{
    CopyModelFields(design, model, formId);
    zdb::TStatement q = model.Source->Prepare(QStringLiteral(
        "SELECT AWIDTH, AHEIGHT, XML_ACTION, JS_ACTION, TABS, TABS_POS FROM T_FORM WHERE PK_FORM=:PK_FORM"));
    q.Bind(QStringLiteral("PK_FORM"), model.Id);
    // The fields are already copied by now; this throw reaches CreateForm before its commit.
    if (!q.Next())
        throw EZidoError(Language.SectionText("frmFormCreate", "msgModelNotFound"));
    const QVariantMap values { { QStringLiteral("AWIDTH"), q.StoredValue(0) },
        { QStringLiteral("AHEIGHT"), q.StoredValue(1) }, { QStringLiteral("XML_ACTION"), q.StoredValue(2) },
        { QStringLiteral("JS_ACTION"), q.StoredValue(3) }, { QStringLiteral("TABS"), q.StoredValue(4) },
        { QStringLiteral("TABS_POS"), q.StoredValue(5) }, { QStringLiteral("PK_FORM"), formId } };
    // The read statement is reset before the update; the model's source may be the design
    // connection itself.
    q.Reset();
    design.Execute(
        QStringLiteral("UPDATE T_FORM SET AWIDTH=:AWIDTH, AHEIGHT=:AHEIGHT, XML_ACTION=:XML_ACTION, "
                       "JS_ACTION=:JS_ACTION, TABS=:TABS, TABS_POS=:TABS_POS WHERE PK_FORM=:PK_FORM"),
        values);
}

int CreateForm(
    zdb::TConnection& design, const QString& caption, const QString& category, const TFormModel& model)
{
    // Checked before the transaction starts: a too-short caption or category never touches the
    // database.
    TObjectCreation::CheckLengths(caption, category,
        Language.SectionText("frmFormCreate", "msgCaptionLengthError"),
        Language.SectionText("frmFormCreate", "msgCategoryLengthError"));
    const QString tableName = NormalizeFieldName(caption);
    zdb::TTransactionGuard transaction(design);
    // Checked inside the transaction so the count and the insert below see the same data.
    CheckTableName(design, tableName);
    const int formId
        = TObjectCreation(design, otForm)
              .Insert(caption, category,
                  { { QStringLiteral("TABLE_NAME"), tableName }, { QStringLiteral("FVISIBLE"), true } },
                  Language.SectionText("frmFormCreate", "msgFormAlreadyExist").arg(tableName));
    if (model.Source)
        CopyModel(design, model, formId);
    transaction.Commit();
    return formId;
}
