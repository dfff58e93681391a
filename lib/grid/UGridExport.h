#pragma once

#include <QList>
#include <QString>

namespace zdb {
class TDataSet;
}
namespace zxls {
class TXLS;
}

namespace zgrid {

// The sheet name of an export: the file's base name without []:*?/\, 31 characters at most.
QString SheetNameOf(const QString& fileName);

// A header row and one row per record of the given fields (indexes into the data set's
// fields), the first row frozen; the current record does not move.
void FillWorkbook(zxls::TXLS& workbook, const zdb::TDataSet& dataSet, const QList<int>& fields, const QString& fileName);
void ExportToXLS(const zdb::TDataSet& dataSet, const QList<int>& fields, const QString& fileName);

} // namespace zgrid
