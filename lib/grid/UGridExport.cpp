/*
 * Writes chosen fields of a data set as a one-sheet spreadsheet page. ExportToXLS collects the
 * fields' labels and kinds, then opens a QSaveFile on the target name. It feeds TTableSheet one
 * row of display texts per record until RowRecord returns an invalid record. The TTableSheet
 * constructor writes the header and builds a de-duplicated style list, mapping each column to an
 * index in it. Finish must run before the caller commits the file.
 */
#include "UGridExport.h"

#include "TDataSet.h"
#include "UXLS.h"

#include <QFileInfo>
#include <QSaveFile>

namespace zgrid {

using zdb::TFieldKind;

QString SheetNameOf(const QString& fileName)
{
    QString name = QFileInfo(fileName).completeBaseName();
    // These characters are removed from the name, and the result is cut to 31 characters.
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

TTableSheet::TTableSheet(
    QIODevice& out, const QString& fileName, const QStringList& names, const QList<zdb::TFieldKind>& kinds)
    : fPage(std::make_unique<zxls::TPageWriter>(out, fileName))
{
    zxls::TCell header;
    SetHeaderStyle(header);
    // The header style is index 0, which the header cells below use.
    QStringList styles { zxls::CellStyle(header) };
    for (const TFieldKind kind : kinds) {
        zxls::TCell value;
        SetValueStyle(value, kind);
        const QString style = zxls::CellStyle(value);
        // Equal styles are stored once: kinds Integer, Text, Float give the styles header, number,
        // text and the column indexes 1, 2, 1.
        if (!styles.contains(style))
            styles << style;
        fStyles << int(styles.indexOf(style));
    }
    zxls::TSheetOptions options;
    options.FreezeFirstRow = true;
    const QString name = SheetNameOf(fileName);
    // A file named ".xls" has an empty base name, so the fixed default name is used.
    fPage->BeginSheet(name.isEmpty() ? QStringLiteral("Feuille1") : name, options, int(names.size()), styles);
    fPage->BeginRow();
    for (const QString& title : names)
        fPage->Cell(0, title.trimmed());
    fPage->EndRow();
}

TTableSheet::~TTableSheet() = default;

void TTableSheet::Row(const QStringList& values)
{
    fPage->BeginRow();
    // The loop runs over the columns, not the values, so every row has one cell per column, and a
    // missing value becomes an empty cell.
    for (int c = 0; c < fStyles.size(); ++c)
        fPage->Cell(fStyles[c], values.value(c));
    fPage->EndRow();
}

void TTableSheet::Finish()
{
    fPage->EndSheet();
    fPage->Finish();
}

void ExportToXLS(const zdb::TDataSet& dataSet, const QList<int>& fields, const QString& fileName)
{
    const QString target = zxls::PageFileName(fileName);
    QStringList names;
    QList<TFieldKind> kinds;
    for (const int field : fields) {
        names << dataSet.Fields(field).DisplayLabel();
        kinds << dataSet.Fields(field).Kind();
    }
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        zxls::RaiseCannotWrite(target, file.errorString());
    TTableSheet sheet(file, target, names, kinds);
    // The list is sized once and reused for every record, and each slot is overwritten per row.
    QStringList values(fields.size());
    for (int row = 0;; ++row) {
        const zdb::TRecord record = dataSet.RowRecord(row);
        if (!record.IsValid())
            break;
        for (int c = 0; c < fields.size(); ++c)
            values[c] = dataSet.Fields(fields[c]).TextOf(record);
        sheet.Row(values);
    }
    sheet.Finish();
    // The commit comes only after Finish. If anything raises earlier, the uncommitted QSaveFile is
    // discarded and the target stays as it was.
    if (!file.commit())
        zxls::RaiseCannotWrite(target, file.errorString());
}

} // namespace zgrid
