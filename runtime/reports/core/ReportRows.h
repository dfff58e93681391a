#pragma once

#include "Connection.h"
#include "TFieldValue.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <optional>
#include <vector>

// The rows of a query read forward, one at a time, as a report prints them: what is held does
// not grow with the rows. Values read as a data set's fields give them.
class TReportRows {
public:
    // Runs `sql` (Jet SQL) with the `params` it names and stands on its first row.
    TReportRows(zdb::TConnection& connection, const QString& sql, const QVariantMap& params);

    bool Eof() const { return !fStatement; } // past the last row (at once for no row)
    void Next();
    int RowCount() const { return fRowCount; } // every row, counted once at the start
    int RowsRead() const { return fRowsRead; } // rows passed by Next

    int ColumnCount() const { return int(fKinds.size()); }
    const QVariant& Stored(int column) const { return fRow[column]; } // as the file holds it
    QVariant Value(int column) const; // typed
    QString Text(int column) const; // as a user reads it: a Currency column with its symbol
    // The currency symbol of each column (TCurrencySymbols::ColumnSymbols).
    void SetCurrencySymbols(QStringList symbols) { fSymbols = std::move(symbols); }
    QString CurrencySymbol(int column) const;

private:
    void Step();

    std::optional<zdb::TStatement> fStatement;
    std::vector<zdb::TFieldKind> fKinds;
    std::vector<QVariant> fRow;
    QStringList fSymbols;
    int fRowCount = 0;
    int fRowsRead = 0;
};
