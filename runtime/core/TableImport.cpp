/*
 * Maps the columns of an import file onto the fields of a data table and inserts the file's lines
 * in one transaction. TImportMapping holds one target field name per file column, empty for none.
 * Import resolves these names against the table's columns and converts each line's values to
 * storage. It then hashes the password column, checks the required columns, and hands the row to
 * TImportRows. A conversion or required-field error names the line and the field, and ends the
 * import before the commit.
 */
#include "TableImport.h"

#include "DataSetMessages.h"
#include "ImportRows.h"
#include "Errors.h"
#include "TSqlText.h"
#include "TableTransfer.h"
#include "UDbErrors.h"
#include "ULang.h"
#include "UserPasswords.h"

#include <QFile>
#include <algorithm>

TImportMapping::TImportMapping(const QStringList& columns) : fColumns(columns), fTargets(int(columns.size())) {}

void TImportMapping::SetTarget(int column, const QString& field)
{
    // A column outside the file's range is ignored without an error.
    if (column >= 0 && column < fTargets.size())
        fTargets[column] = field;
}

void TImportMapping::Clear()
{
    fTargets.fill(QString());
}

void TImportMapping::Auto(const QStringList& fields)
{
    Clear();
    for (const QString& field : fields)
        for (int i = 0; i < fColumns.size(); ++i)
            if (fColumns[i].toUpper() == field && field != QLatin1String("ID"))
                fTargets[i] = field;
}

void TImportMapping::Linear(const QStringList& fields)
{
    Clear();
    // Pairs by position; extra columns or extra fields stay unmapped.
    for (int i = 0; i < fColumns.size() && i < fields.size(); ++i)
        fTargets[i] = fields[i];
}

QStringList MappableFields(const QStringList& fields)
{
    QStringList mappable;
    for (const QString& field : fields)
        if (field != QLatin1String("ID"))
            mappable << field;
    return mappable;
}

QStringList ReadImportFileHeader(const QString& fileName, TImportFormat format)
{
    TImportFileText file(fileName);
    TImportReader reader(file, format);
    return ReadImportHeader(reader);
}

QList<TRequiredColumn> RequiredColumns(const TFormDesign& form)
{
    QList<TRequiredColumn> required;
    // Only fields that are both required and of a type with field settings are checked during the
    // import.
    for (const TFormField& field : form.Fields)
        if (field.Required && HasFieldSettings(field.Type))
            required.append({ field.Name, field.Caption });
    return required;
}

TTableImport::TTableImport(zdb::TConnection& data) : fData(data) {}

namespace {

struct TTarget {
    int Column;  // in the file
    int Field;   // in the insert
    TTransferColumn Type;
    bool Password;
};

[[noreturn]] void RaiseAtLine(int line, const QString& field, const QString& cause)
{
    const QString where = field.isEmpty() ? Language.SectionText("frmImport", "msgAtLine").arg(line)
                                          : Language.SectionText("frmImport", "msgAtField").arg(line).arg(field);
    throw EZidoError(where + u' ' + cause);
}

QString ConversionError(zdb::TConversion result, const QString& text, const TTransferColumn& column)
{
    switch (result) {
    case zdb::TConversion::TooLong:
        return Language.SectionText("frmImport", "msgTextTooLong").arg(column.Info.Name).arg(column.Type.Size);
    case zdb::TConversion::OutOfRange:
        return Language.SectionText("frmImport", "msgOutOfRange").arg(text, column.Info.Name);
    default: return Language.SectionText("frmImport", "msgInvalidValue").arg(text, column.Info.Name);
    }
}

} // namespace

qint64 TTableImport::Import(const QString& fileName, TImportFormat format, const QString& table,
    const TImportMapping& mapping, bool clearTable)
{
    TImportFileText file(fileName);
    const QList<TTransferColumn> columns = TransferColumns(fData, table);
    // the fields written, once each, and the file column that fills each (the last one)
    QStringList fields;
    QList<TTarget> targets;
    for (int c = 0; c < mapping.Targets().size(); ++c) {
        const QString& name = mapping.Targets()[c];
        if (name.isEmpty())
            continue;
        const auto column = std::find_if(columns.cbegin(), columns.cend(),
            [&name](const TTransferColumn& x) { return x.Info.Name.compare(name, Qt::CaseInsensitive) == 0; });
        if (column == columns.cend())
            throw EZidoError(zdb::DataSetMessages::FieldNotFound(name));
        // Several file columns may map to one field. The field gets one insert slot, and each
        // later target writes over it, so the last column wins.
        qsizetype field = fields.indexOf(column->Info.Name);
        if (field < 0) {
            field = fields.size();
            fields << column->Info.Name;
        }
        // The password column is compared case-insensitively; an empty PasswordColumn hashes
        // nothing.
        targets.append({ c, int(field), *column,
            !PasswordColumn.isEmpty() && column->Info.Name.compare(PasswordColumn, Qt::CaseInsensitive) == 0 });
    }
    if (fields.isEmpty())
        throw EZidoError(Language.SectionText("frmImport", "msgNoColumnMapped"));
    // each required column with the place of its value, or -1 when no column of the file fills it
    QList<std::pair<const TRequiredColumn*, qsizetype>> required;
    for (const TRequiredColumn& column : Required) {
        const auto field = std::find_if(fields.cbegin(), fields.cend(),
            [&column](const QString& name) { return name.compare(column.Name, Qt::CaseInsensitive) == 0; });
        // The index into fields is also the slot in each row's values, because the values are laid
        // out in the order of fields.
        required.append({ &column, field == fields.cend() ? -1 : field - fields.cbegin() });
    }
    TImportReader reader(file, format);
    QStringList parts;
    reader.Next(parts); // the header
    // Progress follows the reader's position against the file size, not a count of lines.
    TPercentProgress progress(OnProgress, reader.Size());
    qint64 added = 0;
    try {
        zdb::TTransactionGuard transaction(fData);
        if (clearTable)
            fData.Execute(QStringLiteral("DELETE FROM ") + zdb::BracketName(table));
        TImportRows rows(fData, table, fields);
        // A line shorter than the mapping gives empty text for its missing columns, which stores a
        // null.
        const QString missing; // a column the line lacks
        const auto refuse = [&](const QString& field, const QString& cause) {
            rows.WritePending(); // an insert error of an earlier line comes first
            RaiseAtLine(reader.Line(), field, cause);
        };
        while (reader.Next(parts)) {
            QVariant* values = rows.Next();
            for (const TTarget& target : targets) {
                const QString& part = target.Column < parts.size() ? parts.at(target.Column) : missing;
                QVariant& stored = values[target.Field];
                if (part.isEmpty()) {
                    stored = QVariant(); // no value, as the export writes a null
                    continue;
                }
                // Conversion writes straight into the row slot, and any result other than Ok stops
                // the import. For example, 40 characters for a 30-character text field give
                // TooLong.
                const zdb::TConversion result = zdb::TextToStorage(target.Type.Type, part, stored);
                if (result != zdb::TConversion::Ok)
                    refuse(target.Type.Info.Name, ConversionError(result, part, target.Type));
                // The hash is taken after conversion, so StoredUserPassword receives the stored
                // value rather than the file text.
                if (target.Password)
                    stored = StoredUserPassword(stored);
            }
            // A required field counts as missing when no column fills it or its value reads as
            // empty text, which includes a null from an empty part.
            for (const auto& [column, field] : required)
                if (field < 0 || values[field].toString().isEmpty())
                    refuse(QString(), Language.SectionText("frmForm", "msgRequired").arg(column->Caption));
            rows.Add(reader.Line()); // the reader then writes its next line over the room of this one
            ++added;
            progress.Step(reader.Position());
        }
        // Writes the rows TImportRows still holds before the commit.
        rows.WritePending();
        transaction.Commit();
    } catch (const zdb::EDatabaseError& error) {
        // Only database errors are translated; an EZidoError from the checks above passes through
        // unchanged.
        throw UserError(error, fData.DataSource());
    }
    return added;
}
