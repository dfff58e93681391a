#pragma once

#include <QByteArray>
#include <QString>

namespace zdb {

// The 4096-byte page in front of every database file of the engine. It looks like the first
// page of a Jet file; the header disguise rewrites bytes 4 to 18, 20 and 66 while the file is
// closed. Our own marker and layout version sit further in the page.
namespace DbFileHeader {

constexpr int PageSize = 4096;
constexpr int SignatureOffset = 4;
constexpr int SignatureLength = 15;
constexpr int VersionOffset = 20;
constexpr int FixedByteOffset = 66;
constexpr char FixedByte = 0x5A;
constexpr int MarkerOffset = 256;
constexpr int LayoutVersionOffset = 272;
constexpr char LayoutVersion = 1;

inline const char* JetSignature() { return "Standard Jet DB"; }
inline const char* HiddenSignature() { return "CJUVPW_LNPXMLJT"; }

// The page of a new file, in Jet form.
QByteArray NewPage();

// True when the page was written by this engine, in Jet or disguised form.
bool IsOurPage(const QByteArray& page);

} // namespace DbFileHeader
} // namespace zdb
