#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>

// Picture files for the report tests: a PNG drawn here and a GIF as its bytes (Qt reads GIF
// but cannot write it).
inline QByteArray TestPng(int width = 4, int height = 3)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(0x3366CC);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

inline QByteArray TestGif()
{
    static const unsigned char gif[] = { 'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0, 0, 0, 0, 0,
        '!', 0xF9, 4, 0, 0, 0, 0, 0, ',', 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 'D', 1, 0, ';' };
    return QByteArray(reinterpret_cast<const char*>(gif), sizeof gif);
}
