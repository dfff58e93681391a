/*
 * Reads a query's result forward, one row at a time. The constructor counts the rows with a
 * wrapping COUNT query, prepares the statement, reads the first row and settles each column's
 * kind. Each Next reads the following row into fRow. At the end, or on an error, the statement is
 * dropped and the row is cleared.
 */
#include "ReportRows.h"

#include "CurrencyText.h"
#include "TKeySetCursor.h"
#include "TSqlText.h"

#include <algorithm>

namespace {

QString WithoutEnd(QString sql)
{
    // Trailing semicolons would break the subquery: "SELECT A FROM T;;" becomes "SELECT A FROM T".
    sql = sql.trimmed();
    while (sql.endsWith(';'))
        sql.chop(1);
    return sql;
}

} // namespace

TReportRows::TReportRows(zdb::TConnection& connection, const QString& sql, const QVariantMap& params)
{
    // the order changes no count: without it, the count sorts nothing
    const QString count = QStringLiteral("SELECT COUNT(*) FROM (") + zdb::WithoutOrderBy(WithoutEnd(sql)) + ')';
    zdb::TStatement counter = connection.Prepare(count);
    zdb::BindUsedParams(counter, count, params);
    // A count query that returns no row reads as 0 rows.
    fRowCount = counter.Next() ? int(counter.Int64(0)) : 0;

    fStatement.emplace(connection.Prepare(sql));
    zdb::BindUsedParams(*fStatement, sql, params);
    const int columns = fStatement->ColumnCount();
    fRow.resize(columns);
    for (int c = 0; c < columns; ++c)
        fKinds.push_back(zdb::FieldTypeOf(fStatement->ColumnType(c), 0, false).Kind);
    Step();
    // a column computed by an expression takes the type of what it holds first
    for (int c = 0; fStatement && c < columns; ++c)
        if (fStatement->ColumnType(c).isEmpty() && !fRow[c].isNull())
            fKinds[c] = zdb::FieldTypeOfValue(fRow[c]).Kind;
}

void TReportRows::Next()
{
    // After the end, Next does nothing, so fRowsRead stops at the number of rows read.
    if (!fStatement)
        return;
    ++fRowsRead;
    Step();
}

void TReportRows::Step()
{
    try {
        if (fStatement->Next()) {
            fStatement->StoredValues(0, ColumnCount(), fRow.data());
            return;
        }
    } catch (...) {
        fStatement.reset();
        throw;
    }
    fStatement.reset(); // done: the statement lets go of the database
    // Null values stand in for the missing row once the rows end.
    std::fill(fRow.begin(), fRow.end(), QVariant());
}

QVariant TReportRows::Value(int column) const
{
    return zdb::StorageToValue(fKinds[column], fRow[column]);
}

QString TReportRows::Text(int column) const
{
    if (fKinds[column] == zdb::TFieldKind::Currency) {
        const QString symbol = CurrencySymbol(column);
        return zdb::StorageToDisplay(fKinds[column], fRow[column], &symbol);
    }
    return zdb::StorageToText(fKinds[column], fRow[column]);
}

QString TReportRows::CurrencySymbol(int column) const
{
    // A column beyond the symbols that were set falls back to the system symbol.
    return column < fSymbols.size() ? fSymbols[column] : zdb::SystemCurrencySymbol();
}
