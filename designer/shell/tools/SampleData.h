#pragma once

// The sample design's further objects and its data file, written by the programs' own code.
#include <QList>
#include <QStringList>
#include <QVariantList>
#include <functional>

namespace zdb {
class TConnection;
}

// Opens a written design for more rows, runs `fill` in one transaction and closes it
// (disguised) again.
void UpdateSampleDesign(const QString& design, const std::function<void(zdb::TConnection&)>& fill);

// The data file of a design as the runtime's synchronisation makes it, then the rows that `fill`
// adds in one transaction; closed (disguised) as the runtime leaves it. An older file is replaced.
void WriteSampleData(const QString& design, const QString& data,
    const std::function<void(zdb::TConnection& design, zdb::TConnection& data)>& fill);

// One row per list of values, given in the order of `columns`.
void InsertRows(
    zdb::TConnection& data, const QString& table, const QStringList& columns, const QList<QVariantList>& rows);
