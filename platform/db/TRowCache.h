#pragma once

#include <QVariant>
#include <list>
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

    // The row's slots, to be filled by the caller (every column: they may hold the values of
    // an evicted row); the row counts as held from now on.
    QVariant* Emplace(int pos);

    // The page of this row is never evicted nor freed until another row is pinned.
    void Pin(int pos) { fPinned = PageOf(pos); }

    void Invalidate(int pos);     // the row is no longer held
    void InvalidateFrom(int pos); // this row and every later one (rows were inserted or removed)
    void Clear(); // every row, even the pinned one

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
    void Drop(TPageList::iterator page); // or empties it, when pinned; kept for reuse

    int fColumnCount;
    int fPageSize;
    int fMaxPages;
    int fPinned = -1;
    TPageList fPages;
    std::unordered_map<int, TPageList::iterator> fIndex;
    std::vector<TPage> fSpare; // storage of an evicted page, reused by the next one
};

} // namespace zdb
