/*
 * Loads what printing a report needs from the design database, finds a report by its caption, and
 * lists the column texts of a prepared view.
 */
#include "ReportDefinition.h"

#include "Connection.h"
#include "Errors.h"
#include "ULang.h"

#include <algorithm>

TReportDefinition LoadReportDefinition(zdb::TConnection& design, int reportId)
{
    // The join also requires the report's view, so a report whose view is gone reads as not found.
    zdb::TStatement row = design.Prepare(
        "SELECT REPORT_TYPE, QUERY_SQL FROM T_REPORT, T_VIEW WHERE PK_REPORT=:PK_REPORT AND PK_VIEW=FK_VIEW");
    row.Bind("PK_REPORT", reportId);
    if (!row.Next())
        throw EZidoError(Language.SectionText("frmReport", "msgReportNotFound"));
    const int type = row.Value("REPORT_TYPE").toInt();
    // Only types 0 to 3 pass; any other number raises with the number in the message.
    if (type < 0 || type > 3)
        throw EZidoError(Language.SectionText("frmReport", "msgReportType").arg(type));
    TReportDefinition definition { LoadReport(design, reportId), row.Value("QUERY_SQL").toString(),
        TCurrencySymbols(design) };
    // sections in their order, each by NORDER
    std::stable_sort(definition.Report.Items.begin(), definition.Report.Items.end(),
        [](const TReportItem& a, const TReportItem& b) { return a.Section < b.Section; });
    return definition;
}

int FindReportByCaption(zdb::TConnection& design, const QString& caption)
{
    const QVariant key
        = design.Scalar("SELECT PK_REPORT FROM T_REPORT WHERE CAPTION=:CAPTION", { { "CAPTION", caption } });
    // A caption with no report gives a null scalar, which maps to -1.
    return key.isNull() ? -1 : key.toInt();
}

QStringList ReportColumnTexts(const QList<TFieldInfo>& infos)
{
    QStringList texts;
    for (const TFieldInfo& info : infos)
        texts << info.ColumnText;
    return texts;
}
