#pragma once

#include <functional>

#include "Connection.h"
#include "TRowCache.h"
#include "TRowSource.h"

#include <optional>
#include <vector>

namespace zdb {

// What a query cursor runs (Jet texts).
struct TQueryText {
    QString Sql; // the rows, in their order
    QString Source; // the query the rows come from (Sql itself, or what it wraps): its columns
    QString Unordered; // the same rows in any order, to count them
    QVariantMap Params;
};

// Columns of a query's statement, named as a sub-query of its source names them: twins apart.
QList<TSourceColumn> QueryColumns(TConnection& connection, const TStatement& statement, const TQueryText& text);
// The columns of the statement computed by an expression: they take the type of the first
// value that is not null among the first `rows` rows (TypeComputedColumns; `rowAt` gives a
// row's values or null).
std::vector<int> ComputedColumns(const TStatement& statement);
void TypeComputedColumns(QList<TSourceColumn>& columns, const std::vector<int>& computed,
    const std::function<const QVariant*(int row)>& rowAt, int rows);

// The rows of any query, read lazily in their order and kept (a query's rows cannot be read
// again by key). One statement steps through the rows; a row far ahead of it (the last one,
// after a count) is reached by stepping over the rows before it without reading them, and a
// row stepped over is read later by a second statement that steps to it again. Columns of the
// same name get the names a sub-query gives them (ID, then ID:1), so that filters and sorts
// on the rows can tell them apart. Read-only.
class TQueryCursor : public TRowSource {
public:
    static constexpr int PageSize = 256;
    static constexpr int ReadChunk = 16 * PageSize; // rows read around a far row

    TQueryCursor(TConnection& connection, TQueryText text);

    const QList<TSourceColumn>& Columns() const override { return fColumns; }
    bool CanModify() const override { return false; }

    bool Exists(int pos) override;
    int Count() override;
    int FetchedCount() const override { return fRead; }
    bool AtEnd() const override { return !fStatement; }
    int CountAll() override;
    std::optional<TStatement> CountingSteps() override;
    const QVariant* Row(int pos) override;
    const QVariant* Current(int pos) override;
    qint64 Key(int pos) override;
    int PositionOf(qint64 key) override;

    void Update(int, const std::vector<int>&, const std::vector<QVariant>&) override;
    void Insert(int, const std::vector<int>&, const std::vector<QVariant>&) override;
    void Delete(int) override;

private:
    void StepPast(int pos);
    void ReadStepped(int pos);
    void ClearRow(QVariant* values) const;

    TConnection& fConnection;
    TQueryText fText;
    std::optional<TStatement> fStatement; // until the rows end
    QList<TSourceColumn> fColumns;
    TRowCache fCache;
    int fStepped = 0; // rows the statement has stepped through
    int fRead = 0; // rows read from the first on without a gap
    std::optional<int> fCounted; // the number of rows, once counted or stepped through
    std::optional<TStatement> fReader; // reads rows stepped over
    int fReaderPos = 0; // rows the reader has stepped through
};

} // namespace zdb
