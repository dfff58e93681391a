/*
 * Reads and writes one designed form's rows through a zdb connection held by reference. It also
 * reads chooser lists from the form, view, report and statistics tables. LoadForm and LoadFields
 * fill TFormProps and TFieldRow. Save writes them back in one transaction: it marks the form's
 * fields, updates or inserts each row, links rows by key, deletes what is still marked, and
 * updates the form row. The update and the insert are both built from the one FieldColumns list,
 * so their columns cannot drift apart. The key-and-caption queries share KeysAndCaptions.
 */
#include "FormStore.h"

#include "Connection.h"
#include "FormRules.h"

#include <QVariantMap>

namespace {

int IntOr(const QVariant& value, int fallback)
{
    // A null or non-numeric value fails the conversion and takes the fallback instead of 0.
    bool ok = false;
    const int i = value.toInt(&ok);
    return ok ? i : fallback;
}

// Each "column=:param" pair feeds both the update's SET list and, through InsertSql, the insert.
// FOR_DELETE=0 clears the mark that Save sets, so every written row survives the final delete. The
// VALUES column is bracketed, and its parameter is named FVALUES, unlike the other pairs.
const char* const FieldColumns = "FK_FORM=:FK_FORM, NORDER=:NORDER, TAB_ORDER=:TAB_ORDER, CAPTION=:CAPTION, "
                                 "FIELD_NAME=:FIELD_NAME, FIELD_TYPE=:FIELD_TYPE, REQUIRED=:REQUIRED, "
                                 "AUNIQUE=:AUNIQUE, UPPERCASE=:UPPERCASE, USE_INTEGRITY=:USE_INTEGRITY, "
                                 "USE_SYS_CURRENCY_STRING=:USE_SYS_CURRENCY_STRING, VISIBLE=:VISIBLE, "
                                 "LOCKED=:LOCKED, ENABLED=:ENABLED, READ_ONLY=:READ_ONLY, LIST_TYPE=:LIST_TYPE, "
                                 "[VALUES]=:FVALUES, DEFAULT_VALUE=:DEFAULT_VALUE, CURRENCY_STRING=:CURRENCY_STRING, "
                                 "PICTURE_TYPE=:PICTURE_TYPE, ATOP=:ATOP, ALEFT=:ALEFT, AWIDTH=:AWIDTH, "
                                 "AHEIGHT=:AHEIGHT, PICTURE_ATTRS=:PICTURE_ATTRS, PICTURE=:PICTURE, "
                                 "PARENT_TAB=:PARENT_TAB, FK_FORM_FIELD=:FK_FORM_FIELD, FOR_DELETE=0";

QString InsertSql()
{
    // The same columns as the update, as an insert.
    QStringList names, values;
    // Pairs are split on exactly ", ", so each pair must be separated by a comma and one blank.
    // For example, "ATOP=:ATOP" gives the name ATOP and the value :ATOP. "FOR_DELETE=0" gives the
    // literal 0 in the insert.
    for (const QString& pair : QString::fromLatin1(FieldColumns).split(QLatin1String(", "))) {
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        names << pair.left(eq);
        values << pair.mid(eq + 1);
    }
    return QStringLiteral("INSERT INTO T_FORM_FIELDS (%1) VALUES (%2)").arg(names.join(", "), values.join(", "));
}

QVariantMap FieldParams(int formId, const TFieldRow& f)
{
    // A picture is written only for a FixedImage that has a picture type. Otherwise PICTURE gets a
    // null value of byte-array type rather than the stale bytes.
    const bool picture = f.FieldType == int(TDesignFieldType::FixedImage) && !f.PictureType.isEmpty();
    return {
        { "FK_FORM", formId },
        { "NORDER", f.NOrder },
        { "TAB_ORDER", f.TabOrder },
        { "CAPTION", f.Caption.isEmpty() ? f.FieldName : f.Caption },
        { "FIELD_NAME", f.FieldName },
        { "FIELD_TYPE", f.FieldType },
        { "REQUIRED", f.Required },
        { "AUNIQUE", f.AUnique },
        { "UPPERCASE", f.Uppercase },
        { "USE_INTEGRITY", f.UseIntegrity },
        { "USE_SYS_CURRENCY_STRING", f.UseSysCurrency },
        { "VISIBLE", f.Visible },
        { "LOCKED", f.Locked },
        { "ENABLED", f.Enabled },
        { "READ_ONLY", f.ReadOnly },
        { "LIST_TYPE", f.ListType },
        { "FVALUES", f.Values },
        { "DEFAULT_VALUE", f.DefaultValue },
        { "CURRENCY_STRING", f.CurrencyString },
        { "PICTURE_TYPE", f.PictureType },
        { "ATOP", f.Top },
        { "ALEFT", f.Left },
        { "AWIDTH", f.Width },
        { "AHEIGHT", f.Height },
        { "PICTURE_ATTRS", f.PictureAttrs },
        { "PICTURE", picture ? QVariant(f.Picture) : QVariant(QMetaType(QMetaType::QByteArray)) },
        { "PARENT_TAB", f.ParentTab },
        { "FK_FORM_FIELD", f.FkFormField },
    };
}

} // namespace

TFormProps TFormStore::LoadForm(int formId, const QString& defaultTab) const
{
    zdb::TStatement row = fConnection.Prepare("SELECT * FROM T_FORM WHERE PK_FORM=:PK_FORM");
    row.Bind("PK_FORM", formId);
    // A missing form row is an error, not an empty result.
    if (!row.Next())
        throw EZidoError(QStringLiteral("T_FORM %1").arg(formId));
    TFormProps form;
    form.Width = IntOr(row.Value("AWIDTH"), 500);
    form.Height = IntOr(row.Value("AHEIGHT"), 400);
    form.Category = row.Value("CATEGORY").toString();
    form.Visible = row.Value("FVISIBLE").toBool();
    form.IconType = row.Value("ICON_TYPE").toString();
    // The icon bytes are read only when an icon type is set, matching how Save writes ICON.
    if (!form.IconType.isEmpty())
        form.Icon = row.Value("ICON").toByteArray();
    form.XmlAction = row.Value("XML_ACTION").toString();
    form.JsAction = row.Value("JS_ACTION").toString();
    form.Tabs = TabsFromText(row.Value("TABS").toString(), defaultTab);
    form.TabsPos = IntOr(row.Value("TABS_POS"), 0);
    return form;
}

QList<TFieldRow> TFormStore::LoadFields(int formId) const
{
    zdb::TStatement rows
        = fConnection.Prepare("SELECT * FROM T_FORM_FIELDS WHERE FK_FORM=:FK_FORM ORDER BY PARENT_TAB, NORDER");
    rows.Bind("FK_FORM", formId);
    QList<TFieldRow> fields;
    while (rows.Next()) {
        TFieldRow f;
        f.PkFormField = rows.Value("PK_FORM_FIELD").toInt();
        f.NOrder = rows.Value("NORDER").toInt();
        f.TabOrder = rows.Value("TAB_ORDER").toInt();
        // A null PARENT_TAB reads as -1, which PageOfParentTab maps to the first page.
        f.ParentTab = IntOr(rows.Value("PARENT_TAB"), -1);
        f.Caption = rows.Value("CAPTION").toString();
        f.FieldName = rows.Value("FIELD_NAME").toString();
        f.FieldType = rows.Value("FIELD_TYPE").toInt();
        f.Required = rows.Value("REQUIRED").toBool();
        f.AUnique = rows.Value("AUNIQUE").toBool();
        f.Uppercase = rows.Value("UPPERCASE").toBool();
        f.UseIntegrity = rows.Value("USE_INTEGRITY").toBool();
        f.UseSysCurrency = rows.Value("USE_SYS_CURRENCY_STRING").toBool();
        f.Visible = rows.Value("VISIBLE").toBool();
        f.Locked = rows.Value("LOCKED").toBool();
        f.Enabled = rows.Value("ENABLED").toBool();
        f.ReadOnly = rows.Value("READ_ONLY").toBool();
        f.ListType = rows.Value("LIST_TYPE").toInt();
        f.Values = rows.Value("VALUES").toString();
        f.DefaultValue = rows.Value("DEFAULT_VALUE").toString();
        f.CurrencyString = rows.Value("CURRENCY_STRING").toString();
        f.PictureType = rows.Value("PICTURE_TYPE").toString();
        f.Top = rows.Value("ATOP").toInt();
        f.Left = rows.Value("ALEFT").toInt();
        f.Width = rows.Value("AWIDTH").toInt();
        f.Height = rows.Value("AHEIGHT").toInt();
        f.PictureAttrs = rows.Value("PICTURE_ATTRS").toInt();
        // The picture is read under the same condition FieldParams uses to write it.
        if (f.FieldType == int(TDesignFieldType::FixedImage) && !f.PictureType.isEmpty())
            f.Picture = rows.Value("PICTURE").toByteArray();
        f.FkFormField = rows.Value("FK_FORM_FIELD").toInt();
        fields << f;
    }
    return fields;
}

QStringList TFormStore::LoadCategories() const
{
    // UNION drops categories repeated across tables. ORDER BY 1 sorts by the single selected
    // column.
    zdb::TStatement rows = fConnection.Prepare(
        "SELECT CATEGORY FROM T_FORM WHERE CATEGORY<>'' UNION SELECT CATEGORY FROM T_VIEW WHERE CATEGORY<>'' "
        "UNION SELECT CATEGORY FROM T_REPORT WHERE CATEGORY<>'' UNION SELECT CATEGORY FROM T_QSTAT "
        "WHERE CATEGORY<>'' ORDER BY 1");
    QStringList categories;
    while (rows.Next())
        categories << rows.Value(0).toString();
    return categories;
}

namespace {

// Column 0 of the statement is the key and column 1 the caption. The statement is taken by value
// and stepped to its end.
QList<TKeyCaption> KeysAndCaptions(zdb::TStatement rows)
{
    QList<TKeyCaption> list;
    while (rows.Next())
        list.append({ rows.Value(0).toInt(), rows.Value(1).toString() });
    return list;
}

} // namespace

QList<TKeyCaption> TFormStore::OtherForms(int formId) const
{
    zdb::TStatement rows = fConnection.Prepare("SELECT PK_FORM, CAPTION FROM T_FORM WHERE PK_FORM<>:PK_FORM");
    rows.Bind("PK_FORM", formId);
    return KeysAndCaptions(std::move(rows));
}

QList<TKeyCaption> TFormStore::DataFields(int formId) const
{
    zdb::TStatement rows = fConnection.Prepare(
        "SELECT PK_FORM_FIELD, CAPTION, FIELD_TYPE FROM T_FORM_FIELDS WHERE FK_FORM=:FK_FORM ORDER BY NORDER");
    rows.Bind("FK_FORM", formId);
    QList<TKeyCaption> fields;
    // The type test is done in C++, so every row of the form is read and the non-data fields are
    // skipped here.
    while (rows.Next())
        if (IsDataFieldType(FieldTypeFromValue(rows.Value(2).toInt())))
            fields.append({ rows.Value(0).toInt(), rows.Value(1).toString() });
    return fields;
}

int TFormStore::FormOfField(int fieldKey) const
{
    return fConnection.Scalar("SELECT FK_FORM FROM T_FORM_FIELDS WHERE PK_FORM_FIELD=:PK_FORM_FIELD",
                          { { "PK_FORM_FIELD", fieldKey } })
        .toInt();
}

QList<TKeyCaption> TFormStore::Views() const
{
    return KeysAndCaptions(fConnection.Prepare("SELECT PK_VIEW, CAPTION FROM T_VIEW ORDER BY NORDER"));
}

QList<int> TFormStore::Save(int formId, const TFormProps& form, const QList<TFieldRow>& fields,
    const QDateTime& updated)
{
    // Any exception before Commit leaves the guard to roll back every statement below.
    zdb::TTransactionGuard transaction(fConnection);
    // Every existing field row of the form is marked. A row stays marked only if no update below
    // reaches it.
    fConnection.Execute("UPDATE T_FORM_FIELDS SET FOR_DELETE=1 WHERE FK_FORM=:FK_FORM", { { "FK_FORM", formId } });
    const QString update = QStringLiteral("UPDATE T_FORM_FIELDS SET %1 WHERE FK_FORM=:FK_FORM AND "
                                          "PK_FORM_FIELD=:PK_FORM_FIELD")
                               .arg(QLatin1String(FieldColumns));
    const QString insert = InsertSql();
    QList<int> keys;
    for (const TFieldRow& field : fields) {
        QVariantMap params = FieldParams(formId, field);
        int key = field.PkFormField;
        bool stored = false;
        // Key 0 means the row is not stored yet. The update also filters on FK_FORM, so a key that
        // matches no row of this form updates nothing, and the row is inserted with a new key.
        if (key != 0) {
            params.insert("PK_FORM_FIELD", key);
            stored = fConnection.Execute(update, params) > 0;
            // The key parameter is removed again because the insert has no PK_FORM_FIELD
            // placeholder.
            params.remove("PK_FORM_FIELD");
        }
        if (!stored) {
            fConnection.Execute(insert, params);
            key = int(fConnection.LastInsertId());
        }
        keys << key;
    }
    // Links are set in a second pass, once all keys are known, so a row may point at a row
    // inserted later in the list. FkRow -1 or out of range leaves FK_FORM_FIELD as written above.
    // For example, fields[2].FkRow 0 with keys {41, 42, 57} sets row 57's FK_FORM_FIELD to 41.
    for (qsizetype i = 0; i < fields.size(); ++i)
        if (const int row = fields[i].FkRow; row >= 0 && row < keys.size())
            fConnection.Execute("UPDATE T_FORM_FIELDS SET FK_FORM_FIELD=:K WHERE PK_FORM_FIELD=:PK",
                { { "K", keys[row] }, { "PK", keys[i] } });
    // The rows still marked are those that no entry of `fields` updated, and they go here.
    fConnection.Execute(
        "DELETE FROM T_FORM_FIELDS WHERE FK_FORM=:FK_FORM AND FOR_DELETE=1", { { "FK_FORM", formId } });
    // Without an icon type, ICON is written as null, the same way as PICTURE.
    const bool icon = !form.IconType.isEmpty();
    fConnection.Execute("UPDATE T_FORM SET UPDATED=:UPDATED, AWIDTH=:AWIDTH, AHEIGHT=:AHEIGHT, CATEGORY=:CATEGORY, "
                        "FVISIBLE=:FVISIBLE, ICON=:ICON, ICON_TYPE=:ICON_TYPE, XML_ACTION=:XML_ACTION, "
                        "JS_ACTION=:JS_ACTION, TABS=:TABS, TABS_POS=:TABS_POS WHERE PK_FORM=:PK_FORM",
        {
            { "UPDATED", updated },
            { "AWIDTH", form.Width },
            { "AHEIGHT", form.Height },
            { "CATEGORY", form.Category },
            { "FVISIBLE", form.Visible },
            { "ICON", icon ? QVariant(form.Icon) : QVariant(QMetaType(QMetaType::QByteArray)) },
            { "ICON_TYPE", form.IconType },
            { "XML_ACTION", form.XmlAction },
            { "JS_ACTION", form.JsAction },
            { "TABS", LinesText(form.Tabs) },
            { "TABS_POS", form.TabsPos },
            { "PK_FORM", formId },
        });
    // Keys come back in the order of `fields`, including those of newly inserted rows.
    transaction.Commit();
    return keys;
}
