/*
 * Writes data tables to text, CSV, spreadsheet or SQLite files. Export picks one target per table,
 * or hands the whole list to WriteDatabaseCopy, and refuses the open data and design files as
 * targets. ExportText and ExportExcel each stream a select of the non-picture columns into a
 * QSaveFile and finish through Commit. Events.OnProgress hears the counting, per-record
 * percentages and saving phases. StopWhenAsked between records and before the rename lets the
 * caller stop the export. fUnmapped adds up over all tables of one Export call.
 */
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
#include <unistd.h>

using zdb::TFieldKind;

QString ExportExtension(TExportFormat format)
{
    static const char* const extensions[] = { "txt", "csv", "xls", "sqlite" };
    // Indexed by the enum's value, so this order must follow TExportFormat.
    return QString::fromLatin1(extensions[static_cast<int>(format)]);
}

namespace {

// FormatExportValue given to `out`, which takes pieces of the value and ASCII characters.
template <typename TOut>
void AppendExportValue(TOut& out, QStringView value, TExportFormat format, bool last)
{
    const bool csv = format == TExportFormat::Csv;
    if (csv)
        out.Put(u'"');
    qsizetype start = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char16_t c = value[i].unicode();
        // CSV escapes only double quotes; text turns each CR, LF and tab into a blank.
        if (csv ? c == u'"' : (c == u'\n' || c == u'\r' || c == u'\t')) {
            out.Append(value.sliced(start, i - start));
            out.Put(csv ? u'"' : u' ');
            // For CSV a"b, the code appends a, puts an extra quote, and restarts at the original
            // quote, giving "a""b". For text a<tab>b, it appends a, puts a blank and skips the
            // tab, giving a b.
            start = csv ? i : i + 1; // a CSV quote follows the one put before it
        }
    }
    out.Append(value.sliced(start));
    if (csv)
        out.Put(u'"');
    if (!last)
        out.Put(csv ? u';' : u'\t');
}

struct TStringOut {
    QString& Text;
    void Put(char16_t c) { Text += QChar(c); }
    void Append(QStringView piece) { Text += piece; }
};

// Windows-1252 bytes, with the count of the characters the code page lacks.
struct TCp1252Out {
    QByteArray& Bytes;
    qsizetype& Unmapped;
    // Put only receives quotes, blanks and separators, all ASCII, so a plain char cast keeps them
    // unchanged.
    void Put(char16_t c) { Bytes += char(c); }
    void Append(QStringView piece) { AppendCp1252(Bytes, piece, '?', &Unmapped); }
};

} // namespace

QString FormatExportValue(const QString& value, TExportFormat format, bool last)
{
    QString text;
    TStringOut out { text };
    AppendExportValue(out, value, format, last);
    return text;
}

QString ExportTarget(const QString& fileName, const QString& table, int tableCount)
{
    if (tableCount <= 1)
        return fileName;
    const QFileInfo info(fileName);
    // For out.csv and table T, the suffix is .csv and the remaining name is out, so the result is
    // out_T.csv. A name with no suffix just gets _T appended.
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    return fileName.left(fileName.size() - suffix.size()) + u'_' + table + suffix;
}

TTableExport::TTableExport(zdb::TConnection& data, const QStringList& openFiles) : fData(data), fOpenFiles(openFiles) {}

QStringList TTableExport::Export(const QStringList& tables, const QString& fileName, TExportFormat format)
{
    // Reset on each call, so Unmapped counts only this export.
    fUnmapped = 0;
    if (format == TExportFormat::Database) {
        RefuseOpenFile(fileName, fOpenFiles);
        if (OnTable)
            OnTable(0, 1);
        // The copy checks only the one file name and receives the whole table list at once.
        WriteDatabaseCopy(fData, tables, fileName, Events);
        return { fileName };
    }
    QStringList written;
    for (int i = 0; i < tables.size(); ++i) {
        if (OnTable)
            OnTable(i, int(tables.size()));
        QString target = ExportTarget(fileName, tables[i], int(tables.size()));
        // PageFileName may change the target, so the open-file check runs on the final name.
        if (format == TExportFormat::Excel)
            target = zxls::PageFileName(target);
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
    if (Events.OnProgress)
        Events.OnProgress(TExportPhase::Counting, 0);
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

// The select of the written columns, in their order.
QString SelectColumns(const QString& table, const QList<TTransferColumn>& columns, const QList<int>& written)
{
    QStringList names;
    for (const int i : written)
        names << zdb::BracketName(columns[i].Info.Name);
    // A table with only picture columns still needs a select list. The NULL column is never read,
    // because written is empty.
    if (names.isEmpty())
        names << QStringLiteral("NULL");
    return QStringLiteral("SELECT ") + names.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + zdb::BracketName(table);
}

[[noreturn]] void RaiseCannotWrite(const QSaveFile& file)
{
    throw EZidoError(Language.SectionText("frmExport", "msgCannotWrite").arg(file.fileName(), file.errorString()));
}

void OpenTarget(QSaveFile& file)
{
    if (!file.open(QIODevice::WriteOnly))
        RaiseCannotWrite(file);
}

} // namespace

// Synced first, the long part, then renamed over its target unless stopped meanwhile.
void TTableExport::Commit(QSaveFile& file)
{
    if (Events.OnProgress)
        Events.OnProgress(TExportPhase::Saving, 0);
    // fdatasync puts the data on disk before the rename, so the renamed file is whole. This is
    // reported as the Saving phase because it can take long.
    if (!file.flush() || fdatasync(file.handle()) != 0)
        RaiseCannotWrite(file);
    // A stop here throws before commit, so QSaveFile discards its temporary file and the target
    // keeps its old content.
    StopWhenAsked(Events);
    if (!file.commit())
        RaiseCannotWrite(file);
}

void TTableExport::ExportText(const QString& table, const QString& target, TExportFormat format)
{
    const QList<TTransferColumn> columns = TransferColumns(fData, table);
    const QList<int> written = WrittenColumns(columns);
    QSaveFile file(target);
    OpenTarget(file);
    TPercentProgress progress(RecordsProgress(), CountRecords(table));
    // Lines gather in a buffer that is written out once it passes 1 MiB. Reserving twice that
    // usually leaves room for the line that crosses the mark without growing the buffer.
    constexpr qsizetype kWriteSize = 1 << 20;
    QByteArray buffer;
    buffer.reserve(2 * kWriteSize);
    TCp1252Out out { buffer, fUnmapped };
    const auto endLine = [&] {
        buffer += "\r\n";
        if (buffer.size() >= kWriteSize) {
            if (file.write(buffer) != buffer.size())
                RaiseCannotWrite(file);
            buffer.truncate(0); // keeps its room
        }
    };
    const int last = int(written.size()) - 1;
    // The header line holds the column names, escaped the same way as values.
    for (int c = 0; c <= last; ++c)
        AppendExportValue(out, columns[written[c]].Info.Name, format, c == last);
    endLine();
    zdb::TStatement select = fData.Prepare(SelectColumns(table, columns, written));
    QList<QVariant> values(written.size());
    qint64 done = 0;
    while (select.Next()) {
        // Reads the stored values of the row into the reused list in one call.
        select.StoredValues(0, int(values.size()), values.data());
        for (int c = 0; c <= last; ++c)
            AppendExportValue(out, zdb::StorageToText(columns[written[c]].Type.Kind, values[c]), format, c == last);
        endLine();
        progress.Step(++done);
        StopWhenAsked(Events);
    }
    // Writes the last, partly filled buffer.
    if (file.write(buffer) != buffer.size())
        RaiseCannotWrite(file);
    Commit(file);
}

void TTableExport::ExportExcel(const QString& table, const QString& target)
{
    const QList<TTransferColumn> columns = TransferColumns(fData, table);
    const QList<int> written = WrittenColumns(columns);
    QStringList names;
    QList<TFieldKind> kinds;
    for (const int c : written) {
        names << columns[c].Info.Name;
        kinds << columns[c].Type.Kind;
    }
    QSaveFile file(target);
    OpenTarget(file);
    TPercentProgress progress(RecordsProgress(), CountRecords(table));
    // The sheet writes into the same QSaveFile. Finish must run before Commit, so that the whole
    // sheet is synced and renamed.
    zgrid::TTableSheet sheet(file, target, names, kinds);
    zdb::TStatement select = fData.Prepare(SelectColumns(table, columns, written));
    QStringList values(written.size());
    qint64 done = 0;
    while (select.Next()) {
        for (int c = 0; c < written.size(); ++c)
            values[c] = zdb::StorageToText(kinds[c], select.StoredValue(c));
        sheet.Row(values);
        progress.Step(++done);
        StopWhenAsked(Events);
    }
    sheet.Finish();
    Commit(file);
}

std::function<void(int)> TTableExport::RecordsProgress() const
{
    if (!Events.OnProgress)
        return {};
    // The reporter is copied into the lambda, so the returned function keeps the callback that was
    // set when it was made.
    return [report = Events.OnProgress](int percent) { report(TExportPhase::Records, percent); };
}
