#pragma once

#include <QString>
#include <functional>

namespace zdb {
class TConnection;
}

// The view SQL of every view with a query document, generated from the document and written
// into QUERY_SQL, all views in one transaction. A view whose query does not validate is
// reported to `warning` with its caption and keeps its stored SQL. A document that cannot be read raises a message naming the view, and no QUERY_SQL
// changes. Stops before writing anything once `cancelled` says so.
void UpdateViewsSQL(zdb::TConnection& design, const std::function<void(const QString&)>& warning,
    const std::function<bool()>& cancelled = {});
