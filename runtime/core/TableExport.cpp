#include "TableExport.h"

#include "Cp1252.h"
#include "DatabaseCopy.h"
#include "Errors.h"
#include "TSqlText.h"
#include "TableTransfer.h"
#include "UGridExport.h"
#include "ULang.h"
#include "UXLS.h"

#include <QFileInfo>
#include <QSaveFile>

using zdb::TFieldKind;

QString ExportExtension(TExportFormat format)
{
    static const char* const extensions[] = { "txt", "csv", "xls", "sqlite" };
    return QString::fromLatin1(extensions[static_cast<int>(format)]);
}

namespace {

// FormatExportValue appended to a line.
void AppendExportValue(QString& line, const QString& value, TExportFormat format, bool last)
{
    if (format == TExportFormat::Csv) {
        line += u'"';
        for (const QChar c : value) {
            if (c == u'"')
                line += u'"';
            line += c;
        }
        line += u'"';
    } else {
        const qsizetype at = line.size();
        line += value;
        for (qsizetype i = at; i < line.size(); ++i)
            if (line[i] == u'\n' || line[i] == u'\r' || line[i] == u'\t')
                line[i] = u' ';
    }
    if (!last)
        line += format == TExportFormat::Csv ? u';' : u'\t';
}

} // namespace

QString FormatExportValue(const QString& value, TExportFormat format, bool last)
{
    QString text;
    AppendExportValue(text, value, format, last);
    return text;
}

QString ExportTarget(const QString& fileName, const QString& table, int tableCount)
{
    if (tableCount <= 1)
        return fileName;
    const QFileInfo info(fileName);
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    return fileName.left(fileName.size() - suffix.size()) + u'_' + table + suffix;
}

TTableExport::TTableExport(zdb::TConnection& data, const QStringList& openFiles) : fData(data), fOpenFiles(openFiles) {}

QStringList TTableExport::Export(const QStringList& tables, const QString& fileName, TExportFormat format)
{
    fUnmapped = 0;
    if (format == TExportFormat::Database) {
        RefuseOpenFile(fileName, fOpenFiles);
        if (OnTable)
            OnTable(0, 1);
        WriteDatabaseCopy(fData, tables, fileName, OnRecords);
        return { fileName };
    }
    QStringList written;
    for (int i = 0; i < tables.size(); ++i) {
        if (OnTable)
            OnTable(i, int(tables.size()));
        const QString target = ExportTarget(fileName, tables[i], int(tables.size()));
        RefuseOpenFile(target, fOpenFiles);
        if (format == TExportFormat::Excel)
            ExportExcel(tables[i], target);
        else
            ExportText(tables[i], target, format);
        written << target;
    }
    return written;
}

qint64 TTableExport::CountRecords(const QString& table)
{
    return fData.Scalar(QStringLiteral("SELECT COUNT(*) FROM ") + zdb::BracketName(table)).toLongLong();
}

namespace {

// The columns written: every one but pictures.
QList<int> WrittenColumns(const QList<TTransferColumn>& columns)
{
    QList<int> written;
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].Type.Kind != TFieldKind::Blob)
            written << i;
    return written;
}

[[noreturn]] void RaiseCannotWrite(const QSaveFile& file)
{
    throw EZidoError(Language.SectionText("frmExport", "msgCannotWrite").arg(file.fileName(), file.errorString()));
}

} // namespace

void TTableExport::ExportText(const QString& table, const QString& target, TExportFormat format)
{
    const QList<TTransferColumn> columns = TransferColumns(fData, table);
    const QList<int> written = WrittenColumns(columns);
    TPercentProgress progress(OnRecords, CountRecords(table));
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        RaiseCannotWrite(file);
    QString line;
    QByteArray buffer;
    buffer.reserve(2 << 20);
    const auto addLine = [&] {
        line += QStringLiteral("\r\n");
        qsizetype unmapped = 0;
        buffer += StringToCp1252(line, '?', &unmapped);
        fUnmapped += unmapped;
        line.truncate(0); // keeps its room
        if (buffer.size() >= (1 << 20)) {
            if (file.write(buffer) != buffer.size())
                RaiseCannotWrite(file);
            buffer.resize(0); // keeps its room
        }
    };
    for (int c = 0; c < written.size(); ++c)
        AppendExportValue(line, columns[written[c]].Info.Name, format, c == written.size() - 1);
    addLine();
    zdb::TStatement select = fData.Prepare(QStringLiteral("SELECT * FROM ") + zdb::BracketName(table));
    qint64 done = 0;
    while (select.Next()) {
        for (int c = 0; c < written.size(); ++c) {
            const int i = written[c];
            AppendExportValue(line, zdb::StorageToText(columns[i].Type.Kind, select.StoredValue(i)), format,
                c == written.size() - 1);
        }
        addLine();
        progress.Step(++done);
    }
    if (file.write(buffer) != buffer.size() || !file.commit())
        RaiseCannotWrite(file);
}

void TTableExport::ExportExcel(const QString& table, const QString& target)
{
    const QList<TTransferColumn> columns = TransferColumns(fData, table);
    const QList<int> written = WrittenColumns(columns);
    TPercentProgress progress(OnRecords, CountRecords(table));
    zxls::TXLS workbook;
    zxls::TSheet& sheet = workbook.GetSheet(0);
    if (const QString name = zgrid::SheetNameOf(target); !name.isEmpty())
        sheet.Name = name;
    sheet.Options.FreezeFirstRow = true;
    for (int c = 0; c < written.size(); ++c) {
        zxls::TCell& cell = sheet.GetCell(c, 0);
        cell.SetValue(columns[written[c]].Info.Name.trimmed());
        zgrid::SetHeaderStyle(cell);
    }
    zdb::TStatement select = fData.Prepare(QStringLiteral("SELECT * FROM ") + zdb::BracketName(table));
    int row = 0;
    while (select.Next()) {
        ++row;
        for (int c = 0; c < written.size(); ++c) {
            const TTransferColumn& column = columns[written[c]];
            zxls::TCell& cell = sheet.GetCell(c, row);
            cell.SetValue(zdb::StorageToText(column.Type.Kind, select.StoredValue(written[c])));
            zgrid::SetValueStyle(cell, column.Type.Kind);
        }
        progress.Step(row);
    }
    workbook.SaveToFile(target);
}
