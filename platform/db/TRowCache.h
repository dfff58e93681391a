#pragma once

#include <QVariant>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

namespace zdb {

// Rows of a cursor by position, held in pages of PageSize rows; only the MaxPages most
// recently used pages stay (0: all stay). A row is the values of its columns, in order.
class TRowCache {
public:
    TRowCache(int columnCount, int pageSize, int maxPages);

    int ColumnCount() const { return fColumnCount; }
    int PageSize() const { return fPageSize; }
    int PageOf(int pos) const { return pos / fPageSize; }

    // The row's values, or null when the row is not held.
    const QVariant* Find(int pos);
    bool Contains(int pos) const;

    // The row's slots, to be filled by the caller; the row counts as held from now on.
    QVariant* Emplace(int pos);

    void Invalidate(int pos);     // the row is no longer held
    void InvalidateFrom(int pos); // this row and every later one (rows were inserted or removed)
    void Clear();

    int PageCount() const { return int(fPages.size()); }

private:
    struct TPage {
        int Index;
        std::vector<QVariant> Values;
        std::vector<bool> Held;
    };
    using TPageList = std::list<TPage>; // most recently used first

    TPage* Touch(int page);
    void EvictOverflow();

    int fColumnCount;
    int fPageSize;
    int fMaxPages;
    TPageList fPages;
    std::unordered_map<int, TPageList::iterator> fIndex;
};

} // namespace zdb
