#pragma once

#include <QString>

namespace zdb {
class TConnection;
}

// The first query of a new view: the form's data table with all its fields, as a query
// document; empty for no form (formId -1) or a form that names no table.
QString InitialViewQuery(zdb::TConnection& design, int formId);

// Creates a view: checks the caption and category lengths, inserts the T_VIEW row (visible,
// with the initial query of the form) and returns its key. A caption that a view holds already
// is refused with "msgViewAlreadyExist"; nothing is written on a refusal.
int CreateView(zdb::TConnection& design, const QString& caption, const QString& category, int formId);
