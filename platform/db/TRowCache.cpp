/*
 * Keeps a cursor's rows by position in pages of fixed size, each a flat array of pageSize ×
 * columnCount values with a held flag per slot. Pages sit in a list ordered by last use and are
 * found through an index of list iterators. Touch moves a page to the front, and EvictOverflow
 * trims the back past maxPages while skipping the pinned page. The storage of a dropped page is
 * parked as one spare and reused by the next new page.
 */
#include "TRowCache.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace zdb {

TRowCache::TRowCache(int columnCount, int pageSize, int maxPages)
    : fColumnCount(columnCount), fPageSize(pageSize), fMaxPages(maxPages)
{
    // A page size of zero would divide by zero in PageOf; maxPages 0 means no limit.
    if (columnCount < 0 || pageSize <= 0 || maxPages < 0)
        throw std::invalid_argument("TRowCache: bad dimensions");
}

TRowCache::TPage* TRowCache::Touch(int page)
{
    if (!fPages.empty() && fPages.front().Index == page)
        return &fPages.front(); // the page used last: a walk stays on it for a while
    auto it = fIndex.find(page);
    if (it == fIndex.end())
        return nullptr;
    // splice relinks the node in place, so the iterator stored in fIndex stays valid.
    if (it->second != fPages.begin())
        fPages.splice(fPages.begin(), fPages, it->second);
    return &fPages.front();
}

const QVariant* TRowCache::Find(int pos)
{
    if (pos < 0)
        return nullptr;
    TPage* page = Touch(PageOf(pos));
    const int slot = pos % fPageSize;
    if (!page || !page->Held[slot])
        return nullptr;
    // Row 300 with page size 256 and 4 columns is slot 44, whose values start at offset 176 of
    // page 1.
    return page->Values.data() + size_t(slot) * fColumnCount;
}

bool TRowCache::Contains(int pos) const
{
    if (pos < 0)
        return false;
    auto it = fIndex.find(PageOf(pos));
    return it != fIndex.end() && it->second->Held[pos % fPageSize];
}

QVariant* TRowCache::Emplace(int pos)
{
    if (pos < 0)
        throw std::out_of_range("TRowCache: negative position");
    const int index = PageOf(pos);
    TPage* page = Touch(index);
    if (!page) {
        // A reused spare has every Held flag false from Drop, but its values may still be an old
        // row's, so the caller fills every column.
        if (fSpare.empty())
            fPages.push_front(TPage { index, std::vector<QVariant>(size_t(fPageSize) * fColumnCount),
                std::vector<bool>(fPageSize, false) });
        else {
            fPages.push_front(std::move(fSpare.back()));
            fSpare.pop_back();
            fPages.front().Index = index;
        }
        fIndex[index] = fPages.begin();
        page = &fPages.front();
        // This runs after the new page is at the front, and eviction never takes the front page,
        // so the page returned here survives.
        EvictOverflow();
    }
    const int slot = pos % fPageSize;
    page->Held[slot] = true;
    return page->Values.data() + size_t(slot) * fColumnCount;
}

void TRowCache::Drop(TPageList::iterator page)
{
    std::fill(page->Held.begin(), page->Held.end(), false);
    // The pinned page stays indexed and in place and is only emptied, so a pointer to the current
    // row keeps pointing into live storage.
    if (page->Index == fPinned) {
        for (QVariant& value : page->Values)
            value = QVariant();
        return;
    }
    fIndex.erase(page->Index);
    // At most one page's storage is kept spare; any further one is freed with its list node.
    if (fSpare.empty())
        fSpare.push_back(std::move(*page));
    fPages.erase(page);
}

void TRowCache::EvictOverflow()
{
    // The least recently used page goes, never the pinned one nor the one just made (first).
    while (fMaxPages > 0 && int(fPages.size()) > fMaxPages) {
        auto victim = std::prev(fPages.end());
        while (victim != fPages.begin() && victim->Index == fPinned)
            --victim;
        // Only the front page and the pinned one are left, so the cache stays over its limit
        // rather than drop either.
        if (victim == fPages.begin())
            return;
        Drop(victim);
    }
}

void TRowCache::Invalidate(int pos)
{
    if (pos < 0)
        return;
    auto it = fIndex.find(PageOf(pos));
    if (it == fIndex.end())
        return;
    const int slot = pos % fPageSize;
    it->second->Held[slot] = false;
    auto* values = it->second->Values.data() + size_t(slot) * fColumnCount;
    for (int c = 0; c < fColumnCount; ++c)
        values[c] = QVariant();
}

void TRowCache::InvalidateFrom(int pos)
{
    // With page size 256 and pos 300, pages 2 on are dropped and rows 300 to 511 are invalidated
    // one by one, so rows 256 to 299 stay held.
    const int first = PageOf(qMax(pos, 0));
    for (auto it = fPages.begin(); it != fPages.end();) {
        auto next = std::next(it);
        if (it->Index > first)
            Drop(it);
        it = next;
    }
    for (int p = qMax(pos, 0); p < (first + 1) * fPageSize; ++p)
        Invalidate(p);
}

void TRowCache::Clear()
{
    fPages.clear();
    fIndex.clear();
    fPinned = -1;
}

} // namespace zdb
