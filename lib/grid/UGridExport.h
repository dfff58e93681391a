#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace zdb {
class TDataSet;
}
#include "TFieldValue.h"

class QIODevice;

namespace zxls {
class TCell;
class TPageWriter;
}

namespace zgrid {

// The sheet name of an export: the file's base name without []:*?/\, 31 characters at most.
QString SheetNameOf(const QString& fileName);

// The look of an exported table's cells: a header cell, and a value cell of a field kind
// (numbers to the right in the general format, other values to the left as text).
void SetHeaderStyle(zxls::TCell& cell);
void SetValueStyle(zxls::TCell& cell, zdb::TFieldKind kind);

// The spreadsheet page of a table written onto `out` row by row: a header row of `names`, then
// one row per record of values of `kinds`; one sheet named after the file, its first row
// frozen. Finish ends the page; the file's commit is the caller's.
class TTableSheet {
public:
    TTableSheet(QIODevice& out, const QString& fileName, const QStringList& names, const QList<zdb::TFieldKind>& kinds);
    ~TTableSheet();
    void Row(const QStringList& values);
    void Finish();

private:
    std::unique_ptr<zxls::TPageWriter> fPage;
    QList<int> fStyles; // of the value cells, by column
};

// The visible fields (indexes into the data set's fields), one row per record; the current
// record does not move. ".xls" is added to a name without extension.
void ExportToXLS(const zdb::TDataSet& dataSet, const QList<int>& fields, const QString& fileName);

} // namespace zgrid
