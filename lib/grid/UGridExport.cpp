#include "UGridExport.h"

#include "TDataSet.h"
#include "UXLS.h"

#include <QFileInfo>

namespace zgrid {

using zdb::TFieldKind;

QString SheetNameOf(const QString& fileName)
{
    QString name = QFileInfo(fileName).completeBaseName();
    static const QString forbidden = QStringLiteral("[]:*?/\\");
    name.removeIf([](QChar c) { return forbidden.contains(c); });
    return name.left(31);
}

void SetHeaderStyle(zxls::TCell& cell)
{
    cell.BackgroundColor = 0xC0C0C0;
    cell.HorizontalAlignment = 2;
    cell.FontStyle = zxls::TFontStyle::Bold;
    cell.BorderWidth = 2;
    cell.Borders = zxls::TBorder::Left | zxls::TBorder::Right | zxls::TBorder::Top | zxls::TBorder::Bottom;
}

void SetValueStyle(zxls::TCell& cell, TFieldKind kind)
{
    const bool number = kind == TFieldKind::Integer || kind == TFieldKind::Float;
    cell.HorizontalAlignment = number ? 3 : 1;
    cell.NumberFormat = number ? 0 : 1;
    cell.Borders = zxls::TBorder::Left | zxls::TBorder::Right | zxls::TBorder::Bottom;
}

void FillWorkbook(zxls::TXLS& workbook, const zdb::TDataSet& dataSet, const QList<int>& fields, const QString& fileName)
{
    zxls::TSheet& sheet = workbook.GetSheet(0);
    if (const QString name = SheetNameOf(fileName); !name.isEmpty())
        sheet.Name = name;
    sheet.Options.FreezeFirstRow = true;
    for (int c = 0; c < fields.size(); ++c) {
        zxls::TCell& cell = sheet.GetCell(c, 0);
        cell.SetValue(dataSet.Fields(fields[c]).DisplayLabel().trimmed());
        SetHeaderStyle(cell);
    }
    for (int row = 0;; ++row) {
        const zdb::TRecord record = dataSet.RowRecord(row);
        if (!record.IsValid())
            break;
        for (int c = 0; c < fields.size(); ++c) {
            const zdb::TField& field = dataSet.Fields(fields[c]);
            zxls::TCell& cell = sheet.GetCell(c, row + 1);
            cell.SetValue(field.TextOf(record));
            SetValueStyle(cell, field.Kind());
        }
    }
}

void ExportToXLS(const zdb::TDataSet& dataSet, const QList<int>& fields, const QString& fileName)
{
    zxls::TXLS workbook;
    FillWorkbook(workbook, dataSet, fields, fileName);
    workbook.SaveToFile(fileName);
}

} // namespace zgrid
