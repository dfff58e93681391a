/*
 * Gives the export and the import of form tables what they share. It lists the design's forms from
 * T_FORM and pairs each data column with the field type its engine type makes. It refuses a target
 * that is the same file as one already open, and throws EExportStopped when asked to stop. It also
 * passes on progress as a percent, only when that percent changes.
 */
#include "TableTransfer.h"

#include "Errors.h"
#include "ULang.h"

#include <QFile>
#include <filesystem>
#include <system_error>

QList<TTransferForm> TransferForms(zdb::TConnection& design)
{
    QList<TTransferForm> forms;
    zdb::TStatement select = design.Prepare("SELECT PK_FORM, CAPTION, TABLE_NAME FROM T_FORM ORDER BY PK_FORM");
    while (select.Next())
        forms.append({ select.Value(0).toInt(), select.Value(1).toString(), select.Value(2).toString() });
    return forms;
}

QList<TTransferColumn> TransferColumns(const zdb::TConnection& data, const QString& table)
{
    QList<TTransferColumn> columns;
    for (const zdb::TColumnInfo& info : data.GetColumns(table))
        columns.append({ info, zdb::FieldTypeOf(info.Type, info.Size, info.AutoIncrement) });
    return columns;
}

void RefuseOpenFile(const QString& target, const QStringList& openFiles)
{
    const std::filesystem::path path(QFile::encodeName(target).toStdString());
    for (const QString& open : openFiles) {
        std::error_code error;
        // The error_code overload reports an error and returns false when either path does not
        // exist, so a target not yet written is never refused. An empty entry of `openFiles` is
        // skipped.
        if (!open.isEmpty() && std::filesystem::equivalent(path, QFile::encodeName(open).toStdString(), error))
            throw EZidoError(Language.SectionText("frmExport", "msgTargetIsOpenFile").arg(target));
    }
}

void StopWhenAsked(const TExportEvents& events)
{
    if (events.Stopped && events.Stopped())
        throw EExportStopped();
}

TPercentProgress::TPercentProgress(std::function<void(int percent)> report, qint64 total)
    : fReport(std::move(report)), fTotal(total)
{
    // The bar starts at once: 0%, or 100% when there is nothing to count.
    Step(0);
}

void TPercentProgress::Step(qint64 done)
{
    if (!fReport)
        return;
    // With no total the work counts as done. Example: total 3, done 2 gives 200 / 3 = 66; a done
    // beyond the total is capped at 100.
    const int percent = fTotal > 0 ? int(std::min<qint64>(100, done * 100 / fTotal)) : 100;
    // fLast starts at -1, so the first step always reports.
    if (percent == fLast)
        return;
    fLast = percent;
    fReport(percent);
}
