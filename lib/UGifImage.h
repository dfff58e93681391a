#pragma once

#include <QByteArray>
#include <QImage>

// The picture as GIF bytes: its colours reduced to the Windows palette by Floyd-Steinberg
// dithering; the colour of its bottom-left pixel is transparent (as a transparent bitmap).
// Raises EZidoError when giflib fails or the picture is empty.
QByteArray TransparentGif(const QImage& picture);
