#include "TQueryCursor.h"

#include "DataSetMessages.h"
#include "TKeySetCursor.h"

namespace zdb {

namespace {

QList<TSourceColumn> ColumnsOf(TStatement& statement)
{
    QList<TSourceColumn> columns;
    for (int c = 0; c < statement.ColumnCount(); ++c) {
        TSourceColumn column;
        column.Name = statement.ColumnName(c);
        column.Type = FieldTypeOf(statement.ColumnType(c), 0, false);
        column.ReadOnly = true;
        columns << column;
    }
    return columns;
}

} // namespace

TQueryCursor::TQueryCursor(TConnection& connection, const QString& sql, const QVariantMap& params)
    : fConnection(connection)
    , fSQL(sql)
    , fParams(params)
    , fStatement(connection.Prepare(sql))
    , fColumns(ColumnsOf(*fStatement))
    , fCache(int(fColumns.size()), PageSize, 0)
{
    BindUsedParams(*fStatement, sql, params);
    FetchPage();
}

void TQueryCursor::FetchPage()
{
    if (!fStatement)
        return;
    const int n = int(fColumns.size());
    try {
        for (int i = 0; i < PageSize; ++i) {
            if (!fStatement->Next()) {
                fStatement.reset(); // done: the statement lets go of the database
                return;
            }
            QVariant* values = fCache.Emplace(fCount);
            fStatement->StoredValues(0, n, values);
            if (fCount == 0) {
                // columns computed by an expression take the type of what they hold
                for (int c = 0; c < n; ++c)
                    if (fStatement->ColumnType(c).isEmpty() && !values[c].isNull())
                        fColumns[c].Type = FieldTypeOfValue(values[c]);
            }
            ++fCount;
        }
    } catch (...) {
        fStatement.reset();
        throw;
    }
}

bool TQueryCursor::Exists(int pos)
{
    while (pos >= fCount && fStatement)
        FetchPage();
    return pos >= 0 && pos < fCount;
}

int TQueryCursor::Count()
{
    while (fStatement)
        FetchPage();
    return fCount;
}

int TQueryCursor::CountAll()
{
    if (!fStatement)
        return fCount;
    QString inner = fSQL.trimmed();
    while (inner.endsWith(';'))
        inner.chop(1);
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM (") + inner + ')';
    TStatement count = fConnection.Prepare(sql);
    BindUsedParams(count, sql, fParams);
    return count.Next() ? int(count.Int64(0)) : 0;
}

const QVariant* TQueryCursor::Row(int pos)
{
    return Exists(pos) ? fCache.Find(pos) : nullptr;
}

const QVariant* TQueryCursor::Current(int pos)
{
    return Row(pos); // every row stays
}

qint64 TQueryCursor::Key(int pos)
{
    return Exists(pos) ? pos : -1;
}

int TQueryCursor::PositionOf(qint64 key)
{
    return key >= 0 && key <= std::numeric_limits<int>::max() && Exists(int(key)) ? int(key) : -1;
}

void TQueryCursor::Update(int, const std::vector<int>&, const std::vector<QVariant>&)
{
    throw EZidoError(DataSetMessages::DataSetReadOnly());
}

void TQueryCursor::Insert(int, const std::vector<int>&, const std::vector<QVariant>&)
{
    throw EZidoError(DataSetMessages::DataSetReadOnly());
}

void TQueryCursor::Delete(int)
{
    throw EZidoError(DataSetMessages::DataSetReadOnly());
}

} // namespace zdb
