#pragma once

#include "Connection.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// Inserts the records of an import into its table, inside the caller's transaction: a full run
// of rows through one statement of many rows (so a counter key's sequence is written once per
// run, not once per row), the other rows one by one. A failed insert raises EZidoError naming
// the line of the row that made it ("msgAtLine").
class TImportRows {
public:
    TImportRows(zdb::TConnection& data, const QString& table, const QStringList& fields);

    // The values of the next row, in the order of the fields, null until the caller sets them.
    QVariant* Next() { return fValues.data() + fPending * fWidth; }
    // The row of Next() is whole, read from `line`.
    void Add(int line);
    // Inserts the rows still waiting, one by one.
    void WritePending();

private:
    void Insert(zdb::TStatement& statement, int firstRow, int rows);
    void Done(int rows);
    [[noreturn]] void Raise(const zdb::EDatabaseError& error, int line) const;

    zdb::TConnection& fData;
    qsizetype fWidth;
    int fRun; // rows of one statement
    zdb::TStatement fOne, fRunOfRows;
    QList<QVariant> fValues; // fRun rows
    QList<int> fLines;
    int fPending = 0;
};
