#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

// Resources carried inside a program file: a table appended after the program's own bytes,
// found from a trailer at the file's end. Names are written in capitals (MAINICON, LANG, SKIN,
// SPLASH_JPEG...) and compared exactly.
namespace zres {

using TResources = QMap<QString, QByteArray>;

// The resources of a program file; empty when it carries none. Throws EZidoError when the
// file cannot be read or its table is damaged.
TResources ReadResources(const QString& programFile);

// The resources of the running program.
TResources OwnResources();

// Writes `targetProgram` as a copy of `sourceProgram` whose resource table is `resources`
// (any table of the source is dropped). The copy keeps the source's permissions, so its run
// bit; the target is replaced only once the copy is complete. Throws EZidoError on failure.
void WriteResources(const QString& sourceProgram, const QString& targetProgram, const TResources& resources);

} // namespace zres
