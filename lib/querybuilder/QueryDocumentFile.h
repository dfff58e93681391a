#pragma once

#include <QString>

// Query document files (.VQB): written as UTF-8 through a save file, so that a failed write
// leaves the old file; read as UTF-8, or else as Windows-1252. Both raise a message naming
// the file.
QString ReadQueryDocumentFile(const QString& fileName);
void WriteQueryDocumentFile(const QString& fileName, const QString& text);
