/*
 * Binds a runtime form's records to its rules by hooking the table's events in the constructor:
 * rights before edit, insert and delete, defaults after an insert, the required check and the
 * password hash before a post, the key cascade before the row write, and the delete restriction
 * after the confirmation. In each hook the script runs last, so a refused right or rule raises
 * before any script. The design's field settings, read-only names and currency symbols are
 * gathered once and applied to the fields each time the table opens. Every map is keyed by
 * upper-case column name, so lookups ignore case.
 */
#include "FormData.h"

#include "Errors.h"
#include "TSqlText.h"
#include "UDbErrors.h"
#include "ULang.h"
#include "UserPasswords.h"

namespace {

QString NotAuthorized()
{
    return Language.SectionText("frmForm", "msgNotAuthorized");
}

} // namespace

TFormData::TFormData(
    zdb::TConnection& design, zdb::TConnection& data, const TFormDesign& form, const TFormRights& rights)
    : Table(data)
    , Source(&Table)
    , fForm(form)
    , fRights(rights)
    , fIntegrity(design, data, form)
    , fPasswordColumn(UserPasswordColumn(design, form.Id))
{
    for (const TFormField& field : form.Fields) {
        if (HasFieldSettings(field.Type))
            fSettings.insert(field.Name.toUpper(), { field.Caption, field.DefaultValue, field.Required });
        if (field.ReadOnly && IsDataFieldType(field.Type))
            fReadOnly << field.Name;
        if (field.Type == TDesignFieldType::Currency)
            fCurrencySymbols.insert(field.Name.toUpper(), field.CurrencySymbol);
    }
    Table.SetTableName(form.Table);
    Source.MayEdit = [this] { return MayEdit(); };
    Table.AfterOpen = [this](zdb::TDataSet&) { AfterOpen(); };
    Table.BeforeEdit = [this](zdb::TDataSet&) {
        if (!fRights.MayUpdate())
            throw EZidoError(NotAuthorized());
        RunScript("ON_EDIT");
    };
    Table.BeforeInsert = [this](zdb::TDataSet&) {
        if (!fRights.MayInsert())
            throw EZidoError(NotAuthorized());
    };
    Table.AfterInsert = [this](zdb::TDataSet&) {
        ApplyDefaults();
        RunScript("ON_INSERT");
    };
    Table.BeforePost = [this](zdb::TDataSet&) {
        CheckRequired();
        HashEditedPassword(Table, fPasswordColumn);
        RunScript("ON_POST");
    };
    Table.BeforeWrite = [this] { fIntegrity.CascadeKeyChange(Table); };
    Table.BeforeDelete = [this](zdb::TDataSet&) {
        if (!fRights.MayDelete())
            throw EZidoError(NotAuthorized()); // before the question: it could only be refused
        // With no ConfirmDelete the delete ends in a silent EAbort.
        if (!ConfirmDelete || !ConfirmDelete())
            throw EAbort();
        fIntegrity.CheckDeleteRestrict(Table);
        RunScript("ON_DELETE");
    };
}

void TFormData::RunScript(const QString& event) const
{
    if (RunDataScript)
        RunDataScript(event);
}

void TFormData::SetDefaultValue(const QString& column, const QVariant& value)
{
    fLinkDefaults.insert(column.toUpper(), value);
}

void TFormData::Open()
{
    Table.Open();
}

void TFormData::AfterOpen()
{
    for (int i = 0; i < Table.FieldCount(); ++i) {
        zdb::TField& field = Table.Fields(i);
        // A column without an entry gets a default setting: no caption, no default, not required,
        // so every field is set afresh on each open.
        const TFieldSetting setting = fSettings.value(field.FieldName().toUpper());
        field.SetDefaultExpression(setting.DefaultValue);
        field.SetRequired(setting.Required);
        field.SetDisplayLabel(setting.Caption);
        field.SetCurrency(field.Kind() == zdb::TFieldKind::Currency,
            fCurrencySymbols.value(field.FieldName().toUpper(), zdb::SystemCurrencySymbol()));
        field.SetReadOnly(fReadOnly.contains(field.FieldName(), Qt::CaseInsensitive));
    }
}

// An edit of an empty table starts an insert.
bool TFormData::MayEdit() const
{
    // On an empty table an edit starts an insert, so the insert right decides there.
    return Editing() || (Table.IsEmpty() ? fRights.MayInsert() : fRights.MayUpdate());
}

bool TFormData::Editing() const
{
    return Table.State() == zdb::TDataSetState::Edit || Table.State() == zdb::TDataSetState::Insert;
}

// New records only: editing an existing one keeps its values.
void TFormData::ApplyDefaults()
{
    for (int i = 0; i < Table.FieldCount(); ++i) {
        zdb::TField& field = Table.Fields(i);
        const auto link = fLinkDefaults.constFind(field.FieldName().toUpper());
        // A link default wins over the designed default; a field with neither is left as it is.
        if (link == fLinkDefaults.constEnd() && field.DefaultExpression().isEmpty())
            continue;
        const bool readOnly = field.ReadOnly();
        // Read-only is lifted so that defaults reach read-only fields too, and put back even when
        // the value is refused.
        field.SetReadOnly(false);
        try {
            if (link != fLinkDefaults.constEnd())
                field.SetValue(*link);
            else
                field.SetAsString(field.DefaultExpression());
        } catch (...) {
            field.SetReadOnly(readOnly);
            throw;
        }
        field.SetReadOnly(readOnly);
    }
}

void TFormData::CheckRequired() const
{
    for (int i = 0; i < Table.FieldCount(); ++i) {
        const zdb::TField& field = Table.Fields(i);
        const auto setting = fSettings.constFind(field.FieldName().toUpper());
        // A required field counts as missing when its value reads as empty text.
        if (setting != fSettings.constEnd() && setting->Required && field.AsString().isEmpty())
            throw EZidoError(Language.SectionText("frmForm", "msgRequired").arg(setting->Caption));
    }
}

void TFormData::ProbeEdit()
{
    if (!fRights.MayUpdate() || Editing())
        return;
    try {
        Table.Edit();
    } catch (const std::exception&) {
        // an update-only user on an empty table: the insert is refused, the form goes on
    }
    // Cancel runs also after a refused edit, leaving the table browsing in either case.
    Table.Cancel();
}

bool TFormData::Refresh()
{
    if (Editing())
        return false;
    ProbeEdit();
    const int recNo = Table.RecNo();
    Table.Close();
    Table.Open();
    // RecNo counts from 1 and the reopened table starts at the first record, so record 5 is
    // reached by moving 4.
    if (recNo > 1)
        Table.MoveBy(recNo - 1);
    return true;
}

EZidoError TFormData::RecordError(const std::exception& error) const
{
    const auto db = dynamic_cast<const zdb::EDatabaseError*>(&error);
    // Only a duplicate error gets a field name; any other error, or a duplicate no single-column
    // index explains, goes through UserError.
    if (db && db->Kind() == zdb::TDbErrorKind::Duplicate) {
        const QString field = DuplicateField();
        if (!field.isEmpty())
            return EZidoError(
                Language.SectionText("frmForm", "msgDuplicateValue").arg(field), DbErrorDetails(*db));
    }
    return UserError(error, Table.Connection().DataSource());
}

// The caption of the first field of a one-column unique index whose value in the record shown
// another record holds; empty when there is none.
QString TFormData::DuplicateField() const
{
    // The record's own ID is left out of the count; a new record with a null ID gives :ID IS NULL,
    // so every row holding the value counts.
    const zdb::TField* id = Table.FindField(QStringLiteral("ID"));
    for (const zdb::TIndexInfo& index : Table.Connection().GetIndexes(fForm.Table)) {
        const zdb::TField* field
            = index.Unique && index.Columns.size() == 1 ? Table.FindField(index.Columns[0]) : nullptr;
        if (!field || field->IsNull())
            continue;
        const QString column = zdb::BracketName(field->FieldName());
        const QVariant others = Table.Connection().Scalar(
            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2=:V AND (:ID IS NULL OR ID<>:ID)")
                .arg(zdb::BracketName(fForm.Table), column),
            { { "V", field->Value() }, { "ID", id ? id->Value() : QVariant() } });
        if (others.toInt() > 0) {
            const TFieldSetting setting = fSettings.value(field->FieldName().toUpper());
            // The field name stands in when the design gave no caption.
            return setting.Caption.isEmpty() ? field->FieldName() : setting.Caption;
        }
    }
    return QString();
}
