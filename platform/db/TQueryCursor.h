#pragma once

#include "Connection.h"
#include "TRowCache.h"
#include "TRowSource.h"

#include <optional>

namespace zdb {

// The rows of any query, read lazily as the cursor moves on and kept (a query's rows cannot
// be read again by key). Read-only.
class TQueryCursor : public TRowSource {
public:
    static constexpr int PageSize = 256;

    TQueryCursor(TConnection& connection, const QString& sql, const QVariantMap& params);

    const QList<TSourceColumn>& Columns() const override { return fColumns; }
    bool CanModify() const override { return false; }

    bool Exists(int pos) override;
    int Count() override;
    int FetchedCount() const override { return fCount; }
    bool AtEnd() const override { return !fStatement; }
    int CountAll() override;
    const QVariant* Row(int pos) override;
    const QVariant* Current(int pos) override;
    qint64 Key(int pos) override;
    int PositionOf(qint64 key) override;

    void Update(int, const std::vector<int>&, const std::vector<QVariant>&) override;
    void Insert(int, const std::vector<int>&, const std::vector<QVariant>&) override;
    void Delete(int) override;

private:
    void FetchPage();

    TConnection& fConnection;
    QString fSQL;
    QVariantMap fParams;
    std::optional<TStatement> fStatement;
    QList<TSourceColumn> fColumns;
    TRowCache fCache;
    int fCount = 0;
};

} // namespace zdb
