/*
 * Lists the views a report can use and creates a report on one. Lengths are checked before any
 * write, then TObjectCreation inserts the row with FK_VIEW and REPORT_TYPE.
 */
#include "UReportCreation.h"

#include "Connection.h"
#include "DesignObjects.h"
#include "ULang.h"
#include "UObjectCreate.h"

QList<std::pair<int, QString>> ReportViews(zdb::TConnection& design)
{
    QList<std::pair<int, QString>> views;
    // Grouping by caption gives one entry per caption; when several views share a caption, the
    // smallest key stands for them.
    zdb::TStatement q = design.Prepare(
        QStringLiteral("SELECT MIN(PK_VIEW), CAPTION FROM T_VIEW GROUP BY CAPTION ORDER BY CAPTION"));
    while (q.Next())
        views.append({ q.Value(0).toInt(), q.Value(1).toString() });
    return views;
}

int CreateReport(zdb::TConnection& design, const QString& caption, const QString& category, int viewId,
    int reportType)
{
    TObjectCreation::CheckLengths(caption, category, Language.SectionText("frmReportCreate", "msgCaptionLengthError"),
        Language.SectionText("frmReportCreate", "msgCategoryLengthError"));
    return TObjectCreation(design, otReport)
        .Insert(caption, category, { { "FK_VIEW", viewId }, { "REPORT_TYPE", reportType } },
            Language.SectionText("frmReportCreate", "msgReportAlreadyExist").arg(caption));
}
