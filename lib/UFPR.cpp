/*
 * Reads resource packages. ReadHeaders walks the file header and the chain of entry headers,
 * checking that each lies inside the file, and TFRP lists or extracts entries from what it
 * returns. Each public call opens the file anew through OpenPackage and reads the headers again,
 * so nothing is kept between calls. Every failure, from opening to a short read, raises
 * EZidoError.
 */
#include "UFPR.h"

#include "Cp1252.h"
#include "Errors.h"
#include "UBase64.h"

#include <QFile>
#include <QSaveFile>
#include <QtEndian>
#include <algorithm>

namespace {

constexpr qint64 kFileHeaderSize = 259;
constexpr qint64 kEntryHeaderSize = 552;

// A length-prefixed text of at most `room` bytes (the length byte included) at `offset`.
QString Prefixed(const QByteArray& bytes, int offset, int room)
{
    // An offset past the data gives the empty text. The length byte is clamped to room - 1 and to
    // the bytes left: with room 128 and a length byte of 200, 127 bytes are decoded as code page
    // 1252.
    if (offset >= bytes.size())
        return {};
    const int length = std::min(
        { int(static_cast<unsigned char>(bytes[offset])), room - 1, int(bytes.size()) - offset - 1 });
    return Cp1252ToString(bytes.mid(offset + 1, length));
}

[[noreturn]] void FormatError(const QString& package, const QString& detail = QString())
{
    throw EZidoError("TFRP Class : " + package + " format error" + detail);
}

// The headers of a package file, checked: each lies inside the file and the chain moves forward.
QList<TFRPEntry> ReadHeaders(QFile& file, bool withDetail)
{
    const QString package = file.fileName();
    const QByteArray head = file.read(kFileHeaderSize);
    // The header must begin with byte 3 then "FRP"; Entries adds the header's own length-prefixed
    // text to the error, ExtractToBytes does not.
    if (head.size() < 4
        || !head.startsWith("\x03"
                            "FRP"))
        FormatError(package, withDetail ? " " + Prefixed(head, 0, 256) : QString());
    QList<TFRPEntry> entries;
    const qint64 end = file.size();
    qint64 at = kFileHeaderSize;
    while (at < end) {
        if (at + kEntryHeaderSize > end || !file.seek(at))
            FormatError(package);
        const QByteArray h = file.read(kEntryHeaderSize);
        if (h.size() != kEntryHeaderSize)
            FormatError(package);
        const char* p = h.constData();
        TFRPEntry entry;
        entry.Type = Prefixed(h, 0, 128);
        entry.Name = Prefixed(h, 128, 128).replace(u'\\', u'/');
        entry.Value = qFromLittleEndian<quint16>(p + 256);
        entry.Base64 = p[258] == 1;
        entry.Skip = p[260] != 0;
        entry.Position = qFromLittleEndian<qint32>(p + 280);
        entry.Size = qFromLittleEndian<qint32>(p + 284);
        // An entry without a body is left out of the list, and the next header is looked for right
        // after this one.
        if (entry.Size <= 0) {
            at += kEntryHeaderSize;
            continue;
        }
        // Each body ends where the next header starts. Requiring Position to be no lower than the
        // current position keeps the walk moving forward, so the loop ends: at 259 with Position
        // 259 and Size 100, the next header is looked for at 911.
        const qint64 next = entry.Position + kEntryHeaderSize + entry.Size;
        if (entry.Position < at || next > end)
            FormatError(package);
        at = next;
        entries.append(entry);
    }
    return entries;
}

void OpenPackage(QFile& file)
{
    if (!file.open(QIODevice::ReadOnly))
        throw EZidoError(file.fileName() + ": " + file.errorString());
}

} // namespace

TResourceKey MakeResourceKey(const QString& type, const QString& name, quint16 value)
{
    // Truncated to 127 characters, the most a 128-byte length-prefixed header field yields.
    return { type.left(127), name.left(127), value };
}

bool IsSafeEntryName(const QString& name)
{
    const QString path = QString(name).replace(u'\\', u'/');
    // Rejects the empty name, a leading slash and a drive prefix such as "C:x"; backslashes count
    // as slashes.
    if (path.isEmpty() || path.startsWith(u'/') || (path.size() > 1 && path[1] == u':'))
        return false;
    // Any ".." part refuses the name: "a/../b" is refused, "a..b" is kept.
    for (const QString& part : path.split(u'/'))
        if (part == QLatin1String(".."))
            return false;
    return !path.endsWith(u'/');
}

QList<TFRPEntry> TFRP::Entries() const
{
    QFile file(FileName);
    OpenPackage(file);
    return ReadHeaders(file, true);
}

QList<TFRPEntry> TFRP::EntriesOfType(const QString& type) const
{
    QList<TFRPEntry> entries = Entries();
    entries.removeIf([&](const TFRPEntry& e) { return e.Type.compare(type, Qt::CaseInsensitive) != 0; });
    return entries;
}

void TFRP::EnumEntries(const std::function<void(const TFRPEntry&)>& callback) const
{
    // An empty callback returns before the package is even opened.
    if (!callback)
        return;
    for (const TFRPEntry& entry : Entries())
        callback(entry);
}

QByteArray TFRP::ExtractToBytes(const TResourceKey& key) const
{
    QFile file(FileName);
    OpenPackage(file);
    const QString name = QString(key.Name).replace(u'\\', u'/');
    // The first entry whose key matches and that is not marked Skip is read; its body starts right
    // after its header.
    for (const TFRPEntry& entry : ReadHeaders(file, false)) {
        if (entry.Skip || entry.Value != key.Value || entry.Type.compare(key.Type, Qt::CaseInsensitive) != 0
            || entry.Name.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        if (!file.seek(entry.Position + kEntryHeaderSize))
            FormatError(FileName);
        const QByteArray body = file.read(entry.Size);
        if (body.size() != entry.Size)
            FormatError(FileName);
        return entry.Base64 ? Base64DecodeString(body) : body;
    }
    // No matching entry raises EZidoError rather than returning empty bytes.
    throw EZidoError("TFRP Class :  Resource not found");
}

void TFRP::ExtractToFile(const TResourceKey& key, const QString& target) const
{
    const QByteArray bytes = ExtractToBytes(key);
    // QSaveFile writes to a temporary file and replaces target only on commit, so a failed write
    // leaves an existing target as it was.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        throw EZidoError("TFRP Class : " + target + " write error");
}
