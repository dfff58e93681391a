#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// The extension of a picture's kind, with its dot, read from its first bytes; empty for fewer
// than 44 bytes or a kind not known. Metafiles, placeable or enhanced, are ".wmf".
QString GraphicExtOfBuffer(const QByteArray& bytes);

// A stored picture as the report prints it, flattened on white. A null image for a kind not
// known and for metafiles, which cannot be drawn here; a known kind that does not decode
// raises its error.
QImage ReportPicture(const QByteArray& bytes);

// A picture drawn on white, without transparency.
QImage FlattenedOnWhite(const QImage& picture);
