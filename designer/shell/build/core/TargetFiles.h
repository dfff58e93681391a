#pragma once

#include <QByteArray>
#include <QString>

// Whole files of the targets; a failure raises EZidoError naming the file. A written file
// replaces the old one only once it is complete.
QByteArray ReadWholeFile(const QString& fileName);
void WriteWholeFile(const QString& fileName, const QByteArray& bytes);
