#include "TRowCache.h"

#include <stdexcept>

namespace zdb {

TRowCache::TRowCache(int columnCount, int pageSize, int maxPages)
    : fColumnCount(columnCount), fPageSize(pageSize), fMaxPages(maxPages)
{
    if (columnCount < 0 || pageSize <= 0 || maxPages < 0)
        throw std::invalid_argument("TRowCache: bad dimensions");
}

TRowCache::TPage* TRowCache::Touch(int page)
{
    auto it = fIndex.find(page);
    if (it == fIndex.end())
        return nullptr;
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
        fPages.push_front(TPage { index, std::vector<QVariant>(size_t(fPageSize) * fColumnCount),
            std::vector<bool>(fPageSize, false) });
        fIndex[index] = fPages.begin();
        page = &fPages.front();
        EvictOverflow();
    }
    const int slot = pos % fPageSize;
    page->Held[slot] = true;
    return page->Values.data() + size_t(slot) * fColumnCount;
}

void TRowCache::EvictOverflow()
{
    while (fMaxPages > 0 && int(fPages.size()) > fMaxPages) {
        fIndex.erase(fPages.back().Index);
        fPages.pop_back();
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
    const int first = PageOf(qMax(pos, 0));
    for (auto it = fPages.begin(); it != fPages.end();) {
        if (it->Index > first) {
            fIndex.erase(it->Index);
            it = fPages.erase(it);
        } else
            ++it;
    }
    for (int p = qMax(pos, 0); p < (first + 1) * fPageSize; ++p)
        Invalidate(p);
}

void TRowCache::Clear()
{
    fPages.clear();
    fIndex.clear();
}

} // namespace zdb
