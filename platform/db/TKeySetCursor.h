#pragma once

#include "Connection.h"
#include "TRowCache.h"
#include "TRowSource.h"

#include <optional>
#include <vector>

namespace zdb {

// Binds the parameters of `params` that the statement text uses (names without regard to case).
void BindUsedParams(TStatement& statement, const QString& sql, const QVariantMap& params);

// Which rows of one table a key-set cursor walks.
struct TKeySetSpec {
    QString Table;
    QList<TSourceColumn> Columns;
    QString Where;      // Jet condition; empty: every row
    QVariantMap Params; // of Where and OrderBy
    QString OrderBy;    // Jet order; empty: by row key
};

// A cursor over the row keys (rowid) of a table, fetched lazily: in key order, keys and rows
// come in chunks as the cursor moves on; in another order the keys are read at the first
// access. Rows are read by pages of keys and cached.
class TKeySetCursor : public TRowSource {
public:
    static constexpr int PageSize = 256;
    static constexpr int MaxPages = 16;

    TKeySetCursor(TConnection& connection, TKeySetSpec spec);

    const QList<TSourceColumn>& Columns() const override { return fSpec.Columns; }
    bool CanModify() const override { return true; }

    bool Exists(int pos) override;
    int Count() override;
    int FetchedCount() const override { return int(fKeys.size()); }
    bool AtEnd() const override { return fComplete; }
    int CountAll() override;
    const QVariant* Row(int pos) override;
    const QVariant* Current(int pos) override;
    qint64 Key(int pos) override;
    int PositionOf(qint64 key) override;

    void Update(int pos, const std::vector<int>& columns, const std::vector<QVariant>& values) override;
    void Insert(int pos, const std::vector<int>& columns, const std::vector<QVariant>& values) override;
    void Delete(int pos) override;

private:
    TStatement Prepare(const QString& sql);
    QString Top(int rows) const;   // a row limit in Jet form
    QString Limit(int rows) const; // or in SQLite form
    QString WhereAnd() const;
    int NextRowChunk() const;
    void FetchRows();
    void FetchKeys(int atLeast);
    void FetchAllKeys();
    void LoadPage(int page);
    void ReloadRow(int pos);
    void FillRow(TStatement& statement, int firstColumn, QVariant* values) const;
    void ClearRow(QVariant* values) const;

    TConnection& fConnection;
    TKeySetSpec fSpec;
    QString fColumnList;
    bool fKeyOrder;
    bool fJet; // the spec holds Jet texts: statements are translated
    std::vector<qint64> fKeys;
    bool fComplete = false;
    qint64 fLastKey;            // key order: the last key fetched
    std::optional<int> fRemain; // key order: rows after fLastKey, when counted
    TRowCache fCache;
    std::optional<TStatement> fRowChunk;
    int fRowChunkSize = 0;
    std::optional<TStatement> fKeyChunk;
    int fKeyChunkSize = 0;
    std::optional<TStatement> fReload;
};

} // namespace zdb
