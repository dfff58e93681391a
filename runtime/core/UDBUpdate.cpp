#include "UDBUpdate.h"

#include "Connection.h"
#include "TSqlText.h"
#include "UMSAccess.h"

#include <QFileInfo>

using zdb::BracketName;

namespace {

QString IndexName(const QString& table, const QString& field)
{
    return table + '_' + field;
}

bool IsKeyColumn(const QString& name)
{
    return name.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0;
}

zdb::TFieldKind KindOf(const zdb::TColumnInfo& column)
{
    return zdb::FieldTypeOf(column.Type, column.Size, column.AutoIncrement).Kind;
}

} // namespace

QString FieldTypeToSQL(TDesignFieldType type)
{
    switch (type) {
    case TDesignFieldType::None:
    case TDesignFieldType::Text:
    case TDesignFieldType::Password:
    case TDesignFieldType::List:
    case TDesignFieldType::RadioButton:
        return QStringLiteral("varchar(255)");
    case TDesignFieldType::Numeric:
    case TDesignFieldType::Rate:
        return QStringLiteral("integer");
    case TDesignFieldType::Currency:
        return QStringLiteral("Currency");
    case TDesignFieldType::Date:
        return QStringLiteral("DateTime");
    case TDesignFieldType::Image:
        return QStringLiteral("LongBinary");
    case TDesignFieldType::Checkbox:
        return QStringLiteral("Bit");
    case TDesignFieldType::Memo:
        return QStringLiteral("Memo");
    default:
        return QString();
    }
}

TDesignFieldType DataTypeToFieldType(zdb::TFieldKind kind)
{
    switch (kind) {
    case zdb::TFieldKind::Text:
        return TDesignFieldType::Text;
    case zdb::TFieldKind::Integer:
        return TDesignFieldType::Numeric;
    case zdb::TFieldKind::Boolean:
        return TDesignFieldType::Checkbox;
    case zdb::TFieldKind::Currency:
        return TDesignFieldType::Currency;
    case zdb::TFieldKind::DateTime:
        return TDesignFieldType::Date;
    case zdb::TFieldKind::Blob:
        return TDesignFieldType::Image;
    case zdb::TFieldKind::Memo:
        return TDesignFieldType::Memo;
    default:
        return TDesignFieldType::None;
    }
}

TdmDBUpdate::TdmDBUpdate(zdb::TConnection& design, zdb::TConnection& data) : fDesign(design), fData(data) {}

void TdmDBUpdate::UpdateDatabase()
{
    fStatements.clear();
    if (!QFileInfo::exists(fData.DataSource()))
        CreateMSAccessDatabase(fData.DataSource());
    fData.Open();
    SyncTables();
}

void TdmDBUpdate::SyncTables()
{
    QStringList existing = fData.GetTableNames();
    zdb::TStatement forms = fDesign.Prepare("SELECT TABLE_NAME, CAPTION FROM T_FORM ORDER BY NORDER");
    while (forms.Next()) {
        const QString table = forms.Value(0).toString();
        const QList<TField> fields = DataFields(table);
        auto found = std::find_if(existing.begin(), existing.end(),
            [&](const QString& name) { return name.compare(table, Qt::CaseInsensitive) == 0; });
        if (found == existing.end()) {
            CreateTable(table, fields);
        } else {
            existing.erase(found);
            SyncColumns(table, fields);
        }
        SyncIndexes(table, fields);
    }
    for (const QString& table : existing)
        Run("DROP TABLE " + BracketName(table));
}

QList<TdmDBUpdate::TField> TdmDBUpdate::DataFields(const QString& table) const
{
    zdb::TStatement query = fDesign.Prepare(
        "SELECT T_FORM_FIELDS.FIELD_NAME, T_FORM_FIELDS.FIELD_TYPE, T_FORM_FIELDS.AUNIQUE FROM T_FORM, T_FORM_FIELDS "
        "WHERE TABLE_NAME=:TABLE_NAME AND PK_FORM=FK_FORM ORDER BY T_FORM_FIELDS.NORDER");
    query.Bind("TABLE_NAME", table);
    QList<TField> fields;
    while (query.Next()) {
        const QString name = query.Value(0).toString();
        const TDesignFieldType type = FieldTypeFromValue(query.Value(1).toInt());
        // a field named like the key column would be the key itself: it never changes it
        if (IsDataFieldType(type) && !FieldTypeToSQL(type).isEmpty() && !IsKeyColumn(name))
            fields.append({ name, type, query.Value(2).toInt() != 0 });
    }
    return fields;
}

void TdmDBUpdate::CreateTable(const QString& table, const QList<TField>& fields)
{
    QStringList lines { "CREATE TABLE " + BracketName(table), "(", "ID AUTOINCREMENT NOT NULL ," };
    for (const TField& field : fields)
        lines << BracketName(field.Name) + ' ' + FieldTypeToSQL(field.Type) << ",";
    lines << "PRIMARY KEY (ID)" << ")";
    Run(lines.join('\n'));
}

void TdmDBUpdate::SyncColumns(const QString& table, const QList<TField>& fields)
{
    QList<zdb::TColumnInfo> columns = fData.GetColumns(table);
    for (const TField& field : fields) {
        auto column = std::find_if(columns.begin(), columns.end(),
            [&](const zdb::TColumnInfo& c) { return c.Name.compare(field.Name, Qt::CaseInsensitive) == 0; });
        if (column == columns.end()) {
            Run("ALTER TABLE " + BracketName(table) + "\nADD COLUMN " + BracketName(field.Name) + ' '
                + FieldTypeToSQL(field.Type));
            continue;
        }
        const bool same = FieldTypeToSQL(field.Type) == FieldTypeToSQL(DataTypeToFieldType(KindOf(*column)));
        columns.erase(column);
        if (!same)
            ChangeColumn(table, field);
    }
    for (const zdb::TColumnInfo& column : columns)
        if (!IsKeyColumn(column.Name))
            DropColumn(table, column.Name);
}

// A type change the stored values cannot take is reported and undone whole: the column keeps
// its type, its values and its indexes.
void TdmDBUpdate::ChangeColumn(const QString& table, const TField& field)
{
    fData.BeginSchemaTrans();
    try {
        DropIndexesOn(table, field.Name);
        Run("ALTER TABLE " + BracketName(table) + "\nALTER COLUMN " + BracketName(field.Name) + ' '
            + FieldTypeToSQL(field.Type));
        fData.CommitTrans();
    } catch (const EZidoError& e) {
        fData.RollbackTrans();
        Report(e.Message(), table, field.Name);
    }
}

void TdmDBUpdate::DropColumn(const QString& table, const QString& column)
{
    fData.BeginSchemaTrans();
    try {
        DropIndexesOn(table, column);
        Run("ALTER TABLE " + BracketName(table) + " DROP COLUMN " + BracketName(column));
        fData.CommitTrans();
    } catch (...) {
        fData.RollbackTrans();
        throw;
    }
}

void TdmDBUpdate::DropIndexesOn(const QString& table, const QString& column)
{
    for (const zdb::TIndexInfo& index : fData.GetIndexes(table))
        if (index.Columns.contains(column, Qt::CaseInsensitive))
            Run("DROP INDEX " + BracketName(index.Name) + " ON " + BracketName(table));
}

// The index TABLE_FIELD of each field marked unique, and only those.
void TdmDBUpdate::SyncIndexes(const QString& table, const QList<TField>& fields)
{
    const QList<zdb::TIndexInfo> indexes = fData.GetIndexes(table);
    auto existing = [&](const QString& name) {
        return std::find_if(indexes.begin(), indexes.end(),
            [&](const zdb::TIndexInfo& i) { return i.Name.compare(name, Qt::CaseInsensitive) == 0; });
    };
    for (const TField& field : fields) {
        const QString name = IndexName(table, field.Name);
        const auto index = existing(name);
        const bool present = index != indexes.end();
        const bool right = present && index->Unique && index->Columns.size() == 1
            && index->Columns.first().compare(field.Name, Qt::CaseInsensitive) == 0;
        if (present && (!field.Unique || !right))
            Run("DROP INDEX " + BracketName(name) + " ON " + BracketName(table));
        if (!field.Unique || right)
            continue;
        try {
            Run("CREATE UNIQUE INDEX " + BracketName(name) + "\nON " + BracketName(table) + "\n("
                + BracketName(field.Name) + ")");
        } catch (const EZidoError& e) {
            Report(e.Message(), table, field.Name);
        }
    }
}

void TdmDBUpdate::Run(const QString& sql)
{
    fStatements << sql;
    fData.Execute(sql);
}

void TdmDBUpdate::Report(const QString& message, const QString& table, const QString& field) const
{
    if (OnError)
        OnError(message + '\n' + table + ' ' + field);
}
