#include "PackageWriter.h"

#include <QtEndian>

namespace {

void PutPrefixed(QByteArray& header, int offset, const QString& text)
{
    const QByteArray bytes = text.toLatin1().left(127);
    header[offset] = char(bytes.size());
    header.replace(offset + 1, bytes.size(), bytes);
}

} // namespace

QByteArray PackageBytes(const QList<TPackageEntry>& entries)
{
    QByteArray out(259, '\0');
    out.replace(0, 4,
        "\x03"
        "FRP");
    for (const TPackageEntry& e : entries) {
        QByteArray header(552, '\0');
        PutPrefixed(header, 0, e.Type);
        PutPrefixed(header, 128, e.Name);
        qToLittleEndian<quint16>(e.Value, header.data() + 256);
        header[258] = e.Base64 ? 1 : 0;
        header[260] = e.Skip ? 1 : 0;
        qToLittleEndian<qint32>(qint32(out.size()), header.data() + 280);
        qToLittleEndian<qint32>(qint32(e.Body.size()), header.data() + 284);
        out += header + e.Body;
    }
    return out;
}
