#pragma once

#include "UApplication.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <functional>

namespace zdb {
class TConnection;
}
class TApplicationBuilder;

// A value as a table dump holds it: null empty, a Yes/No "1" or "0", a blob its Base64 text
// with one "=", any other its text with line feeds as "\n", TABs as "\t", carriage returns
// dropped.
QString DumpValue(const QVariant& stored, const QString& columnType);

// Lets a dump change a row's values before they are written (column names, values).
using TDumpRowHook = std::function<void(const QStringList& columns, QVariantList& values)>;

// The dump of "SELECT * FROM table [WHERE filter] [ORDER BY order]" in Windows-1252, each line
// (the header of column names first) ending with a TAB and CR LF.
QByteArray TableDump(zdb::TConnection& design, const QString& table, const QString& filter,
    const QString& order, const TDumpRowHook& hook = {});

// The thirteen design tables of the target `group` into "<folder><table>.dbtext". The
// administrator password travels only as its stored hash (a design holding the older form
// gets a warning).
void ExportSysTables(TApplicationBuilder& builder, TParamGroup group, const QString& folder);
