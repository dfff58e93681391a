#pragma once

#include <QList>
#include <QString>
#include <utility>

namespace zdb {
class TConnection;
}

// The views a report can print: each distinct caption with its key, by caption.
QList<std::pair<int, QString>> ReportViews(zdb::TConnection& design);

// Creates a report of `reportType` on a view: checks the caption and category lengths,
// inserts the T_REPORT row and returns its key. A caption that a report holds already is
// refused with "msgReportAlreadyExist"; nothing is written on a refusal.
int CreateReport(zdb::TConnection& design, const QString& caption, const QString& category, int viewId,
    int reportType);
