#pragma once

#include "ReportModel.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace zdb {
class TConnection;
class TQueryDataSet;
} // namespace zdb

// A report as the runtime prints it: the model, and the SQL of its view.
struct TReportDefinition {
    TReport Report;
    QString ViewSQL;
};

// Reads the report and its view; a report type outside 0 to 3 or a report without its view is
// an error with a message for the user.
TReportDefinition LoadReportDefinition(zdb::TConnection& design, int reportId);

// The key of the report of that caption, or -1.
int FindReportByCaption(zdb::TConnection& design, const QString& caption);

// Values of view parameters by upper-case name.
using TReportParams = QHash<QString, QString>;

// Makes `query` ready to run the view SQL: the column captions cut out, the columns' texts
// into `columnTexts`, every parameter bound to its value in `values` (as text; the empty text
// when it has none).
void PrepareReportQuery(
    zdb::TQueryDataSet& query, const QString& viewSQL, QStringList& columnTexts, const TReportParams& values);
