#pragma once

#include "CurrencySymbols.h"
#include "ReportModel.h"
#include "ViewSQL.h"

#include <QString>
#include <QStringList>

namespace zdb {
class TConnection;
} // namespace zdb

// A report as the runtime prints it: the model, the SQL of its view and the symbols its
// amounts print with.
struct TReportDefinition {
    TReport Report;
    QString ViewSQL;
    TCurrencySymbols Currencies;
};

// Reads the report and its view; a report type outside 0 to 3 or a report without its view is
// an error with a message for the user.
TReportDefinition LoadReportDefinition(zdb::TConnection& design, int reportId);

// The key of the report of that caption, or -1.
int FindReportByCaption(zdb::TConnection& design, const QString& caption);

// The texts of the view's columns (`PrepareViewQuery`'s infos), in the order of the rows' fields.
QStringList ReportColumnTexts(const QList<TFieldInfo>& infos);
