#include "ReportPdf.h"

#include "Errors.h"
#include "ReportRenderer.h"
#include "TDataSet.h"
#include "ULang.h"

#include <QDir>
#include <QSaveFile>

TReportResult WriteReportPdf(const TReportDefinition& definition, zdb::TQueryDataSet& query,
    const QList<TFieldInfo>& infos, const QString& fileName)
{
    const TReportRenderer renderer(definition.Report, ReportColumnTexts(infos));
    query.SetReadOnly(true);
    query.Open();
    definition.Currencies.Apply(query, infos, definition.ViewSQL);
    if (query.IsEmpty()) {
        query.Close();
        return TReportResult::Empty;
    }
    QSaveFile file(fileName);
    const auto failed = [&] {
        return EZidoError(
            Language.SectionText("frmReport", "msgReportNotWritten").arg(QDir::toNativeSeparators(fileName)),
            file.errorString());
    };
    if (!file.open(QIODevice::WriteOnly))
        throw failed();
    renderer.Render(query, file);
    query.Close();
    if (!file.commit())
        throw failed();
    return TReportResult::Written;
}
