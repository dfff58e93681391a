/*
 * Writes and recognises the engine's header page: NewPage fills a zeroed page with the
 * JetSignature form, its fixed bytes, the marker and the layout version, and IsOurPage accepts
 * either signature form with that marker.
 */
#include "DbFileHeader.h"

#include <cstring>

namespace zdb::DbFileHeader {

namespace {
const char Marker[] = "ZIDORUVI-SQLITE"; // 15 bytes and a zero
}

QByteArray NewPage()
{
    QByteArray page(PageSize, '\0');
    page[1] = 1;
    std::memcpy(page.data() + SignatureOffset, JetSignature(), SignatureLength);
    page[VersionOffset] = 1;
    page[FixedByteOffset] = FixedByte;
    // The marker's terminating zero is written too, and IsOurPage compares it.
    std::memcpy(page.data() + MarkerOffset, Marker, sizeof Marker);
    page[LayoutVersionOffset] = LayoutVersion;
    return page;
}

bool IsOurPage(const QByteArray& page)
{
    if (page.size() < PageSize)
        return false;
    const QByteArray signature = page.mid(SignatureOffset, SignatureLength);
    if (signature != JetSignature() && signature != HiddenSignature())
        return false;
    if (std::memcmp(page.constData() + MarkerOffset, Marker, sizeof Marker) != 0)
        return false;
    // Layout versions from 1 up to the current LayoutVersion are read; higher ones are refused.
    return page[LayoutVersionOffset] >= 1 && page[LayoutVersionOffset] <= LayoutVersion;
}

} // namespace zdb::DbFileHeader
