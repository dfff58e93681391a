#pragma once

#include <QString>
#include <functional>

class TdmApplication;

namespace zdb {
class TConnection;
}

// Writes a new design file: the base tables brought to the current level, then what
// `fill` adds, closed and disguised like every design. An older file of that name is replaced.
void WriteTemplateFile(const QString& fileName,
    const std::function<void(zdb::TConnection&, TdmApplication&)>& fill = {});
