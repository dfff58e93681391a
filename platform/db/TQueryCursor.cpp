#include "TQueryCursor.h"

#include "DataSetMessages.h"
#include "TKeySetCursor.h"

#include <QSet>
#include <algorithm>
#include <limits>

namespace zdb {

namespace {

    QStringList NamesOf(const TStatement& statement)
    {
        QStringList names;
        for (int c = 0; c < statement.ColumnCount(); ++c)
            names << statement.ColumnName(c);
        return names;
    }

    bool HasTwins(const QStringList& names)
    {
        QSet<QString> seen;
        for (const QString& name : names) {
            const QString key = name.toUpper(); // SQLite's names are blind to case
            if (seen.contains(key))
                return true;
            seen.insert(key);
        }
        return false;
    }

// Steps a statement; a failure leaves it where it can be stepped again from the first row.
bool Step(TStatement& statement)
{
    try {
        return statement.Next();
    } catch (...) {
        statement.Reset();
        throw;
    }
}

} // namespace

QList<TSourceColumn> QueryColumns(TConnection& connection, const TStatement& statement, const TQueryText& text)
{
    const QStringList own = NamesOf(statement);
    QStringList names = own, unique = own;
    try {
        if (text.Sql != text.Source
            && std::any_of(own.begin(), own.end(), [](const QString& n) { return n.contains(':'); }))
            names = NamesOf(
                connection.Prepare(text.Source)); // the statement wraps the source: its names are unique
        else if (HasTwins(own))
            unique = NamesOf(connection.Prepare(QStringLiteral("SELECT * FROM (") + text.Source + ')'));
    } catch (const EZidoError&) {
        names = unique = own; // a source that cannot be wrapped has its own names
    }
    QList<TSourceColumn> columns;
    for (int c = 0; c < statement.ColumnCount(); ++c) {
        TSourceColumn column;
        column.Name = unique.value(c, own[c]);
        if (names.value(c) != column.Name)
            column.Caption = names.value(c);
        column.Type = FieldTypeOf(statement.ColumnType(c), 0, false);
        column.ReadOnly = true;
        columns << column;
    }
    return columns;
}

std::vector<int> ComputedColumns(const TStatement& statement)
{
    std::vector<int> computed;
    for (int c = 0; c < statement.ColumnCount(); ++c)
        if (statement.ColumnType(c).isEmpty())
            computed.push_back(c);
    return computed;
}

void TypeComputedColumns(QList<TSourceColumn>& columns, const std::vector<int>& computed,
    const std::function<const QVariant*(int row)>& rowAt, int rows)
{
    for (const int c : computed)
        for (int row = 0; row < rows; ++row)
            if (const QVariant* values = rowAt(row); values && !values[c].isNull()) {
                columns[c].Type = FieldTypeOfValue(values[c]);
                break;
            }
}

TQueryCursor::TQueryCursor(TConnection& connection, TQueryText text)
    : fConnection(connection)
    , fText(std::move(text))
    , fStatement(connection.Prepare(fText.Sql))
    , fColumns(QueryColumns(connection, *fStatement, fText))
    , fCache(int(fColumns.size()), PageSize, 0)
{
    BindUsedParams(*fStatement, fText.Sql, fText.Params);
    const std::vector<int> computed = ComputedColumns(*fStatement);
    StepPast(0);
    // the first value of the first page: a null tells nothing
    TypeComputedColumns(fColumns, computed, [this](int row) { return fCache.Find(row); }, fStepped);
}

// The statement steps on to the end of the page of `pos`. Far ahead, the rows before the last
// ReadChunk ones are stepped over without being read.
void TQueryCursor::StepPast(int pos)
{
    const int end = (pos / PageSize + 1) * PageSize;
    const int readFrom = end - fStepped > ReadChunk ? end - ReadChunk : fStepped;
    const int n = int(fColumns.size());
    try {
        while (fStatement && fStepped < end) {
            if (!fStatement->Next()) {
                fStatement.reset(); // done: the statement lets go of the database
                fCounted = fStepped;
                break;
            }
            if (fStepped >= readFrom) {
                fStatement->StoredValues(0, n, fCache.Emplace(fStepped));
                if (fRead == fStepped)
                    ++fRead;
            }
            ++fStepped;
        }
    } catch (...) {
        fStatement.reset();
        throw;
    }
}

// Rows stepped over: the chunk that ends with the page of `pos`, read by the reader, which
// goes on forward and starts again from the first row to go back.
void TQueryCursor::ReadStepped(int pos)
{
    const int end = std::min(fStepped, (pos / PageSize + 1) * PageSize);
    const int begin = std::max(0, end - ReadChunk);
    if (!fReader) {
        fReader.emplace(fConnection.Prepare(fText.Sql));
        BindUsedParams(*fReader, fText.Sql, fText.Params);
        fReaderPos = 0;
    } else if (fReaderPos > begin) {
        fReader->Reset();
        fReaderPos = 0;
    }
    const int n = int(fColumns.size());
    while (fReaderPos < end && Step(*fReader)) {
        if (fReaderPos >= begin && !fCache.Contains(fReaderPos))
            fReader->StoredValues(0, n, fCache.Emplace(fReaderPos));
        ++fReaderPos;
    }
    for (int p = begin; p < end; ++p)
        if (!fCache.Contains(p))
            ClearRow(fCache.Emplace(p)); // removed meanwhile: shown empty until the next refresh
}

void TQueryCursor::ClearRow(QVariant* values) const
{
    for (int c = 0; c < fColumns.size(); ++c)
        values[c] = QVariant();
}

bool TQueryCursor::Exists(int pos)
{
    if (pos < 0)
        return false;
    if (fCounted)
        return pos < *fCounted;
    if (pos >= fStepped)
        StepPast(pos);
    return pos < fStepped;
}

int TQueryCursor::Count()
{
    return CountAll();
}

int TQueryCursor::CountAll()
{
    if (fCounted)
        return *fCounted;
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM (") + fText.Unordered + ')';
    TStatement count = fConnection.Prepare(sql);
    BindUsedParams(count, sql, fText.Params);
    fCounted = std::max(fStepped, count.Next() ? int(count.Int64(0)) : 0);
    return *fCounted;
}

std::optional<TStatement> TQueryCursor::CountingSteps()
{
    if (fCounted)
        return std::nullopt;
    const QString sql = QStringLiteral("SELECT 1 FROM (") + fText.Unordered + ')';
    TStatement steps = fConnection.Prepare(sql);
    BindUsedParams(steps, sql, fText.Params);
    return steps;
}

const QVariant* TQueryCursor::Row(int pos)
{
    if (!Exists(pos))
        return nullptr;
    if (pos >= fStepped)
        StepPast(pos);
    if (const QVariant* row = fCache.Find(pos))
        return row;
    if (pos < fStepped)
        ReadStepped(pos);
    return fCache.Find(pos);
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
