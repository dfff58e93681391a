/*
 * Writes a report into a PDF. The constructor opens the rows and, unless they are empty, a hidden
 * temporary file beside the target with a painter on it. PrintFor draws pages while its time
 * lasts. Commit ends the painter, closes the file and renames it over the target. WriteReportPdf
 * runs the same steps without a time limit.
 */
#include "ReportPdf.h"

#include "Errors.h"
#include "ReplaceFile.h"
#include "ReportRenderer.h"
#include "ReportRows.h"
#include "TDataSet.h"
#include "ULang.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <limits>

TReportPdfWriter::TReportPdfWriter(const TReportDefinition& definition, const zdb::TQueryDataSet& query,
    const QList<TFieldInfo>& infos, const QString& fileName)
    : fRenderer(std::make_unique<TReportRenderer>(definition.Report, ReportColumnTexts(infos)))
    , fRows(std::make_unique<TReportRows>(query.Connection(), query.SQL(), query.ParamValues()))
    , fEmpty(fRows->Eof())
    , fFileName(QFileInfo(fileName).absoluteFilePath())
    , fFile(QFileInfo(fFileName).path() + QStringLiteral("/.") + QFileInfo(fFileName).fileName()
          + QStringLiteral(".XXXXXX"))
    , fWriter(&fFile)
{
    fRows->SetCurrencySymbols(
        definition.Currencies.ColumnSymbols(infos, definition.ViewSQL, fRows->ColumnCount()));
    if (fEmpty)
        return;
    if (!fFile.open())
        Failed(fFile.errorString());
    fRenderer->SetUpWriter(fWriter);
    if (!fPainter.begin(&fWriter))
        Failed(fFile.errorString());
}

// An unfinished document goes with its temporary file.
TReportPdfWriter::~TReportPdfWriter()
{
    if (fPainter.isActive())
        fPainter.end();
}

bool TReportPdfWriter::Done() const
{
    return fRows->Eof();
}

int TReportPdfWriter::RowCount() const
{
    // The count comes from a separate query run before reading, so the rows read can exceed it;
    // taking the larger keeps the total at or above the progress.
    return std::max(fRows->RowCount(), fRows->RowsRead());
}

int TReportPdfWriter::RowsPrinted() const
{
    return fRows->RowsRead();
}

void TReportPdfWriter::PrintFor(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    // The budget is in nanoseconds; even INT_MAX milliseconds, as WriteReportPdf passes, fit in
    // qint64.
    const qint64 budget = qint64(milliseconds) * 1000000;
    while (!fRows->Eof()) {
        // Every page but the first starts with newPage, since the writer's first page is already
        // open.
        if (!std::exchange(fFirstPage, false))
            fWriter.newPage();
        fRenderer->DrawPage(fPainter, *fRows);
        // The time is checked after a page, so each call prints at least one whole page however
        // small the budget.
        if (clock.nsecsElapsed() >= budget)
            return;
    }
}

TReportResult TReportPdfWriter::Commit()
{
    if (fEmpty)
        return TReportResult::Empty;
    // Ending the painter completes the PDF in the temporary file before the file is flushed and
    // closed.
    fPainter.end();
    // no flush to the disk, which would stop the window for long: the rename keeps it whole
    if (!fFile.flush() || fFile.error() != QFileDevice::NoError)
        Failed(fFile.errorString());
    fFile.close();
    // A temporary file is created readable by its owner only; the report gets read-write for its
    // owner and read for everyone else.
    fFile.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    if (QString reason; !ReplaceFile(fFile.fileName(), fFileName, &reason))
        Failed(reason);
    // Auto-removal is turned off only after the rename succeeds, so anything raised before that
    // leaves the temporary file to be deleted.
    fFile.setAutoRemove(false);
    return TReportResult::Written;
}

void TReportPdfWriter::Failed(const QString& reason) const
{
    throw EZidoError(
        Language.SectionText("frmReport", "msgReportNotWritten").arg(QDir::toNativeSeparators(fFileName)),
        reason);
}

TReportResult WriteReportPdf(const TReportDefinition& definition, const zdb::TQueryDataSet& query,
    const QList<TFieldInfo>& infos, const QString& fileName)
{
    TReportPdfWriter writer(definition, query, infos, fileName);
    while (!writer.Done())
        writer.PrintFor(std::numeric_limits<int>::max());
    return writer.Commit();
}
