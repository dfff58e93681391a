#include "TableTransfer.h"

#include "Errors.h"
#include "ULang.h"

#include <QFile>
#include <filesystem>
#include <system_error>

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
        if (!open.isEmpty() && std::filesystem::equivalent(path, QFile::encodeName(open).toStdString(), error))
            throw EZidoError(Language.SectionText("frmExport", "msgTargetIsOpenFile").arg(target));
    }
}

TPercentProgress::TPercentProgress(std::function<void(int percent)> report, qint64 total)
    : fReport(std::move(report)), fTotal(total)
{
    Step(0);
}

void TPercentProgress::Step(qint64 done)
{
    if (!fReport)
        return;
    const int percent = fTotal > 0 ? int(std::min<qint64>(100, done * 100 / fTotal)) : 100;
    if (percent == fLast)
        return;
    fLast = percent;
    fReport(percent);
}
