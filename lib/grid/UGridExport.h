#pragma once

#include <QList>
#include <QString>

namespace zdb {
class TDataSet;
}
#include "TFieldValue.h"

namespace zxls {
class TCell;
class TXLS;
}

namespace zgrid {

// The sheet name of an export: the file's base name without []:*?/\, 31 characters at most.
QString SheetNameOf(const QString& fileName);

// The look of an exported table's cells: a header cell, and a value cell of a field kind
// (numbers to the right in the general format, other values to the left as text).
void SetHeaderStyle(zxls::TCell& cell);
void SetValueStyle(zxls::TCell& cell, zdb::TFieldKind kind);

// A header row and one row per record of the given fields (indexes into the data set's
// fields), the first row frozen; the current record does not move.
void FillWorkbook(zxls::TXLS& workbook, const zdb::TDataSet& dataSet, const QList<int>& fields, const QString& fileName);
void ExportToXLS(const zdb::TDataSet& dataSet, const QList<int>& fields, const QString& fileName);

} // namespace zgrid
