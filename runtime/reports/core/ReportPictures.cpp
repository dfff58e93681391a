/*
 * Tells a stored picture's kind from its first bytes and decodes it for printing.
 * GraphicExtOfBuffer tests signatures in a fixed order, and the first match wins. ReportPicture
 * decodes by the extension found, then by Qt's own guess. FlattenedOnWhite removes transparency by
 * drawing the picture on a white RGB32 image.
 */
#include "ReportPictures.h"

#include "Errors.h"
#include "ULang.h"

#include <QPainter>
#include <QtEndian>

namespace {

// Reads without bounds checks; the 44-byte minimum in GraphicExtOfBuffer covers every prefix
// tested, the furthest of which ends at byte 43.
bool StartsWith(const QByteArray& bytes, std::initializer_list<unsigned char> prefix, int at = 0)
{
    int i = at;
    for (const unsigned char c : prefix)
        if (static_cast<unsigned char>(bytes[i++]) != c)
            return false;
    return true;
}

quint16 Word(const QByteArray& bytes, int at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

} // namespace

QString GraphicExtOfBuffer(const QByteArray& bytes)
{
    if (bytes.size() < 44)
        return {};
    if (StartsWith(bytes, { 'I', 'I' }) && Word(bytes, 2) == 42)
        return ".tif";
    if (StartsWith(bytes, { 'B', 'M' }))
        return ".bmp";
    if (StartsWith(bytes, { 'M', 'M', 0, 42 }))
        return ".tif";
    if (StartsWith(bytes, { 0xFF, 0xD8 }))
        return ".jpeg";
    if (StartsWith(bytes, { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' }))
        return ".png";
    if (StartsWith(bytes, { 0xD7, 0xCD, 0xC6, 0x9A })
        || (qFromLittleEndian<quint32>(bytes.constData()) == 1
            && StartsWith(bytes, { ' ', 'E', 'M', 'F' }, 40)))
        return ".wmf";
    if (StartsWith(bytes, { 'G', 'I', 'F' }))
        return ".gif";
    // This test comes last, so any buffer of 44 bytes or more that matched nothing above and has 1
    // in its second word is taken as an icon.
    if (Word(bytes, 2) == 1)
        return ".ico";
    return {};
}

QImage ReportPicture(const QByteArray& bytes)
{
    const QString ext = GraphicExtOfBuffer(bytes);
    if (ext.isEmpty() || ext == ".wmf")
        return {};
    QImage picture;
    // The extension without its dot names the format, as "jpeg" from ".jpeg"; if that fails, Qt
    // tries to detect the format from the data.
    if (!picture.loadFromData(bytes, ext.mid(1).toLatin1().constData()) && !picture.loadFromData(bytes))
        throw EZidoError(Language.SectionText("frmReport", "msgPictureNotLoaded").arg(ext));
    return FlattenedOnWhite(picture);
}

QImage FlattenedOnWhite(const QImage& picture)
{
    QImage flat(picture.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, picture);
    return flat;
}
