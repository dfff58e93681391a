#pragma once

#include <QByteArray>
#include <QString>

// A picture as its file bytes and the file extension that names their format
// (".png", "jpg"...). Windows decode it from memory (QImage::fromData).
struct TPictureData {
    QByteArray Bytes;
    QString Extension;

    bool IsEmpty() const { return Bytes.isEmpty(); }
};

// An extension read from a design may take part in a file name: an optional dot,
// then 1 to 10 ASCII letters or digits.
bool IsSafeFileExt(const QString& ext);
