/*
 * Encodes a picture as a single-frame GIF89 with one transparent colour. TransparentGif converts
 * it to 32-bit RGB. Reduce then maps each pixel to an index into the palette from WindowsPalette,
 * with Nearest finding the closest colour. The indexes go through giflib into a QByteArray by the
 * WriteToBytes callback. The palette holds 236 colours and is padded to 256 with black only after
 * reduction, so no pixel is given a padding entry.
 */
#include "UGifImage.h"

#include "Errors.h"

#include <array>
#include <gif_lib.h>
#include <vector>

namespace {

constexpr int kTransparent = 255; // the palette's one unused entry

// The 20 static colours of the Windows palette and its 6 x 6 x 6 colour cube.
std::vector<QRgb> WindowsPalette()
{
    std::vector<QRgb> palette = { qRgb(0, 0, 0), qRgb(128, 0, 0), qRgb(0, 128, 0), qRgb(128, 128, 0),
        qRgb(0, 0, 128), qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192), qRgb(192, 220, 192),
        qRgb(166, 202, 240), qRgb(255, 251, 240), qRgb(160, 160, 164), qRgb(128, 128, 128), qRgb(255, 0, 0),
        qRgb(0, 255, 0), qRgb(255, 255, 0), qRgb(0, 0, 255), qRgb(255, 0, 255), qRgb(0, 255, 255),
        qRgb(255, 255, 255) };
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                palette.push_back(qRgb(r * 51, g * 51, b * 51));
    return palette;
}

// Squared RGB distance; on a tie the lower index is kept.
int Nearest(const std::vector<QRgb>& palette, int r, int g, int b)
{
    int best = 0;
    int bestDistance = INT_MAX;
    for (int i = 0; i < int(palette.size()); ++i) {
        const int dr = qRed(palette[i]) - r, dg = qGreen(palette[i]) - g, db = qBlue(palette[i]) - b;
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

// Indexes into the palette, dithered; pixels of the transparent colour get kTransparent.
std::vector<GifByteType> Reduce(const QImage& image, const std::vector<QRgb>& palette)
{
    const int w = image.width(), h = image.height();
    // The key colour is the bottom-left pixel with its alpha masked off.
    const QRgb transparent = image.pixel(0, h - 1) & RGB_MASK;
    // Two rows of accumulated error, each with a spare cell at either end so that x - 1 at the
    // left edge and x + 1 at the right edge stay inside; rows alternate by y % 2.
    std::vector<std::array<int, 3>> error(size_t(w + 2) * 2, { 0, 0, 0 });
    std::vector<int> cache(1 << 15, -1); // nearest entry by 5-bit red, green, blue
    std::vector<GifByteType> out(size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        std::array<int, 3>* current = &error[size_t(y % 2) * (w + 2) + 1];
        std::array<int, 3>* next = &error[size_t((y + 1) % 2) * (w + 2) + 1];
        // The next row's buffer still holds errors from two rows up, so it is cleared before this
        // row spreads into it.
        for (int x = -1; x <= w; ++x)
            next[x] = { 0, 0, 0 };
        for (int x = 0; x < w; ++x) {
            const QRgb pixel = image.pixel(x, y) & RGB_MASK;
            // Transparent pixels take index 255 and pass no error to their neighbours.
            if (pixel == transparent) {
                out[size_t(y) * w + x] = kTransparent;
                continue;
            }
            // Errors are stored in sixteenths: an error of 4 sent right with weight 7 adds 28,
            // read back as 28 / 16 = 1.
            const int r = qBound(0, qRed(pixel) + current[x][0] / 16, 255);
            const int g = qBound(0, qGreen(pixel) + current[x][1] / 16, 255);
            const int b = qBound(0, qBlue(pixel) + current[x][2] / 16, 255);
            // The cache is keyed by the top five bits of each channel, so every colour in one 8 x
            // 8 x 8 bucket gets the entry found for the first colour met in it; the error is still
            // taken against that entry.
            int& cached = cache[size_t((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3))];
            if (cached < 0)
                cached = Nearest(palette, r, g, b);
            out[size_t(y) * w + x] = GifByteType(cached);
            const int e[3] = { r - qRed(palette[cached]), g - qGreen(palette[cached]), b - qBlue(palette[cached]) };
            // Floyd-Steinberg weights of 7, 3, 5 and 1 sixteenths go right, below-left, below and
            // below-right.
            for (int c = 0; c < 3; ++c) {
                current[x + 1][c] += e[c] * 7;
                next[x - 1][c] += e[c] * 3;
                next[x][c] += e[c] * 5;
                next[x + 1][c] += e[c];
            }
        }
    }
    return out;
}

int WriteToBytes(GifFileType* gif, const GifByteType* data, int length)
{
    // giflib hands back the QByteArray given to EGifOpen as UserData; returning the full length
    // reports success.
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}

[[noreturn]] void GifError(int code)
{
    throw EZidoError(QStringLiteral("GIF: ") + QString::fromLatin1(GifErrorString(code)));
}

} // namespace

QByteArray TransparentGif(const QImage& picture)
{
    if (picture.isNull())
        throw EZidoError(QStringLiteral("GIF: empty picture"));
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    std::vector<QRgb> palette = WindowsPalette();
    std::vector<GifByteType> pixels = Reduce(image, palette);
    palette.resize(256, qRgb(0, 0, 0));

    QByteArray bytes;
    int code = 0;
    GifFileType* gif = EGifOpen(&bytes, WriteToBytes, &code);
    if (!gif)
        GifError(code);
    ColorMapObject* map = GifMakeMapObject(256, nullptr);
    for (int i = 0; i < 256; ++i)
        map->Colors[i] = { GifByteType(qRed(palette[i])), GifByteType(qGreen(palette[i])), GifByteType(qBlue(palette[i])) };
    // Marks palette index 255 transparent in a graphics control extension.
    GraphicsControlBlock control { DISPOSAL_UNSPECIFIED, false, 0, kTransparent };
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    EGifSetGifVersion(gif, true);
    // Each step runs only if the one before returned GIF_OK; the screen gets 8 bits of colour
    // resolution and the 256-entry map.
    bool ok = EGifPutScreenDesc(gif, image.width(), image.height(), 8, 0, map) == GIF_OK
        && EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_OK
        && EGifPutImageDesc(gif, 0, 0, image.width(), image.height(), false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < image.height(); ++y)
        ok = EGifPutLine(gif, pixels.data() + size_t(y) * image.width(), image.width()) == GIF_OK;
    // The error is read before closing, since EGifCloseFile frees gif; a close error is reported
    // only when every write succeeded.
    code = gif->Error;
    GifFreeMapObject(map);
    int closeError = 0;
    if (EGifCloseFile(gif, &closeError) != GIF_OK && ok) {
        ok = false;
        code = closeError;
    }
    if (!ok)
        GifError(code);
    return bytes;
}
