#include "UDBUpdate.h"

#include "Connection.h"
#include "DataMaintenance.h"
#include "Leftovers.h"
#include "TSqlText.h"
#include "UDbErrors.h"
#include "ULang.h"
#include "UMSAccess.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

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

// Tables that every design holds and no data file of an application.
const char* const kDesignTables[] = { "T_APPLICATION", "T_FORM", "T_FORM_FIELDS" };

bool SameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The engine's words of an error, for the details.
QString EngineWords(const EZidoError& error)
{
    if (auto db = dynamic_cast<const zdb::EDatabaseError*>(&error))
        return DbErrorDetails(*db);
    return error.Message();
}

// The files that a start killed during its backup left beside the data file: the temporary
// names (TDataMaintenance::TempName) of its backups "<data> <date> <time>[ (n)].bck" and their
// journals.
QStringList StartBackupLeftovers(const QString& dataFile)
{
    const QFileInfo data(dataFile);
    const QRegularExpression name(u'^' + QRegularExpression::escape(u'.' + data.completeBaseName() + u' ')
        + QStringLiteral(R"(\d{4}-\d\d-\d\d \d\d-\d\d-\d\d( \(\d+\))?\.bck\.part~(-journal)?$)"));
    QStringList leftovers;
    const QDir dir = data.absoluteDir();
    for (const QString& file : dir.entryList({ QStringLiteral(".*.part~*") }, QDir::Files | QDir::Hidden))
        if (name.match(file).hasMatch())
            leftovers << dir.filePath(file);
    return leftovers;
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
    fBackupFile.clear();
    RemoveLeftovers(
        StartBackupLeftovers(fData.DataSource()) + TDataMaintenance::Leftovers(fData.DataSource()));
    if (!QFileInfo::exists(fData.DataSource()))
        CreateMSAccessDatabase(fData.DataSource());
    try {
        fData.Open();
    } catch (const zdb::EDatabaseError& e) {
        if (e.Kind() == zdb::TDbErrorKind::NotADatabase)
            RefuseDataFile(DbErrorDetails(e));
        throw;
    }
    SyncTables();
    GiveBackRoom();
}

// A table rebuilt or dropped leaves its former pages free in the file, which then stays as large
// as it was with them (twice the data after a column of a large table goes). When they make a
// good part of it, a compaction gives them back; it waits for nobody, and a file that another
// program holds, a failure or a stop leave the room where it is, for the next compaction.
void TdmDBUpdate::GiveBackRoom()
{
    constexpr qint64 MinFreePages = 64;
    if (fStatements.isEmpty())
        return;
    const qint64 pages = fData.Scalar(QStringLiteral("PRAGMA page_count")).toLongLong();
    const qint64 free = fData.Scalar(QStringLiteral("PRAGMA freelist_count")).toLongLong();
    if (free < MinFreePages || 4 * free < pages)
        return;
    const QString file = fData.DataSource();
    fData.Close();
    try {
        RunWork(
            [&](const TProgress& progress) { CompactMSAccessDatabase(file, QString(), false, 1, progress); });
    } catch (const EZidoError&) {
        // the file as it was
    }
    fData.Open();
}

void TdmDBUpdate::SyncTables()
{
    QList<TForm> forms = Forms();
    QStringList dropped = fData.GetTableNames();
    CheckDataFile(forms, dropped);
    for (TForm& form : forms) {
        form.Exists = dropped.contains(form.Table, Qt::CaseInsensitive);
        if (form.Exists)
            form.Columns = fData.GetColumns(form.Table);
    }
    dropped.removeIf([&](const QString& name) {
        return std::any_of(
            forms.begin(), forms.end(), [&](const TForm& form) { return SameName(form.Table, name); });
    });
    if (DropsValues(forms, dropped))
        BackUp();
    for (const TForm& form : forms) {
        if (form.Exists)
            SyncColumns(form);
        else
            CreateTable(form.Table, form.Fields);
        SyncIndexes(form.Table, form.Fields);
    }
    for (const QString& table : dropped)
        Run("DROP TABLE " + BracketName(table));
}

// A file of the engine is refused, before anything is written to it, when it holds the system
// tables of a design (a design or an application database put in its place). Tables of no form
// are this application's old ones: they are dropped, after a backup when they hold rows.
void TdmDBUpdate::CheckDataFile(const QList<TForm>& forms, const QStringList& tables)
{
    const auto named = [&](const QString& table) {
        return std::any_of(
            forms.begin(), forms.end(), [&](const TForm& form) { return SameName(form.Table, table); });
    };
    const auto present
        = [&](const char* table) { return tables.contains(QLatin1String(table), Qt::CaseInsensitive); };
    if (std::all_of(std::begin(kDesignTables), std::end(kDesignTables),
            [&](const char* table) { return present(table) && !named(QLatin1String(table)); }))
        RefuseDataFile(QString());
}

[[noreturn]] void TdmDBUpdate::RefuseDataFile(const QString& details)
{
    fData.Close();
    throw EZidoError(Language.SectionText("frmMain", "msgDataFileNotValid")
                         .arg(QDir::toNativeSeparators(QFileInfo(fData.DataSource()).absoluteFilePath())),
        details);
}

// The forms by NORDER, each table once.
QList<TdmDBUpdate::TForm> TdmDBUpdate::Forms() const
{
    QList<TForm> forms;
    zdb::TStatement query = fDesign.Prepare("SELECT TABLE_NAME, CAPTION FROM T_FORM ORDER BY NORDER");
    while (query.Next()) {
        const QString table = query.Value(0).toString();
        if (std::none_of(
                forms.begin(), forms.end(), [&](const TForm& form) { return SameName(form.Table, table); }))
            forms.append({ table, DataFields(table), false, {} });
    }
    return forms;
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

// The columns of a table that no data field names, its key aside.
QStringList TdmDBUpdate::DroppedColumns(const TForm& form) const
{
    QStringList dropped;
    for (const zdb::TColumnInfo& column : form.Columns)
        if (!IsKeyColumn(column.Name) && std::none_of(form.Fields.begin(), form.Fields.end(), [&](const TField& f) {
                return SameName(f.Name, column.Name);
            }))
            dropped << column.Name;
    return dropped;
}

// Whether a table to drop has a row, or a column to drop a value that is not null.
bool TdmDBUpdate::DropsValues(const QList<TForm>& forms, const QStringList& droppedTables) const
{
    for (const QString& table : droppedTables)
        if (fData.Prepare("SELECT TOP 1 * FROM " + BracketName(table)).Next())
            return true;
    for (const TForm& form : forms)
        for (const QString& column : DroppedColumns(form))
            if (fData
                    .Prepare("SELECT TOP 1 ID FROM " + BracketName(form.Table) + " WHERE "
                        + BracketName(column) + " IS NOT NULL")
                    .Next())
                return true;
    return false;
}

// The tools page's backup, under a name of its own beside the data file. A backup that fails
// stops the synchronisation before it has changed anything.
void TdmDBUpdate::BackUp()
{
    const QFileInfo data(fData.DataSource());
    const QString stem = data.completeBaseName() + u' '
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
    QString target = data.absoluteDir().filePath(stem + QStringLiteral(".bck"));
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = data.absoluteDir().filePath(stem + QStringLiteral(" (%1).bck").arg(n));
    try {
        TDataMaintenance(fDesign, fData, KeepJetForm).Backup(target);
    } catch (const EZidoError& e) {
        throw EZidoError(
            Language.SectionText("frmMain", "msgSyncBackupError").arg(QDir::toNativeSeparators(target)),
            EngineWords(e));
    }
    fBackupFile = target;
}

void TdmDBUpdate::CreateTable(const QString& table, const QList<TField>& fields)
{
    QStringList lines { "CREATE TABLE " + BracketName(table), "(", "ID AUTOINCREMENT NOT NULL ," };
    for (const TField& field : fields)
        lines << BracketName(field.Name) + ' ' + FieldTypeToSQL(field.Type) << ",";
    lines << "PRIMARY KEY (ID)" << ")";
    Run(lines.join('\n'));
}

void TdmDBUpdate::SyncColumns(const TForm& form)
{
    for (const TField& field : form.Fields) {
        auto column = std::find_if(form.Columns.begin(), form.Columns.end(),
            [&](const zdb::TColumnInfo& c) { return SameName(c.Name, field.Name); });
        if (column == form.Columns.end())
            Run("ALTER TABLE " + BracketName(form.Table) + "\nADD COLUMN " + BracketName(field.Name) + ' '
                + FieldTypeToSQL(field.Type));
        else if (FieldTypeToSQL(field.Type) != FieldTypeToSQL(DataTypeToFieldType(KindOf(*column))))
            ChangeColumn(form.Table, field);
    }
    for (const QString& column : DroppedColumns(form))
        DropColumn(form.Table, column);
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
        Report(Language.SectionText("frmMain", "msgSyncTypeRefused"), e, table, field.Name);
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
            Report(Language.SectionText("frmMain", "msgSyncUniqueRefused"), e, table, field.Name);
        }
    }
}

void TdmDBUpdate::Run(const QString& sql)
{
    fStatements << sql;
    fData.Execute(sql);
}

// `text` names the table (%1) and the field (%2).
void TdmDBUpdate::Report(
    const QString& text, const EZidoError& error, const QString& table, const QString& field) const
{
    if (OnError)
        OnError(EZidoError(text.arg(table, field), EngineWords(error)));
}
