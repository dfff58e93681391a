/*
 * Drives a TReportPdfWriter from a zero-interval single-shot timer. Each timeout runs one slice
 * inside the guard, reports progress and rearms the timer. Once the rows end, a final slice
 * commits the file.
 */
#include "ReportJob.h"

#include "ReportPdf.h"

TReportJob::TReportJob(std::unique_ptr<TReportPdfWriter> writer, TGuard guard, QObject* parent)
    : QObject(parent)
    , fWriter(std::move(writer))
    , fGuard(std::move(guard))
{
    fTimer.setSingleShot(true);
    fTimer.setInterval(0);
    connect(&fTimer, &QTimer::timeout, this, &TReportJob::Slice);
}

TReportJob::~TReportJob() = default;

void TReportJob::Start()
{
    if (fWriter)
        fTimer.start();
}

void TReportJob::Cancel()
{
    if (fWriter)
        End(false);
}

void TReportJob::Slice()
{
    bool ran = false, written = false;
    fGuard([this, &ran, &written] {
        written = fWriter->Done(); // the file is ended in a slice of its own
        if (written)
            fWriter->Commit();
        else
            fWriter->PrintFor(SliceMs);
        ran = true;
    });
    // ran stays false only when the guard caught an error from the slice; the job then ends as
    // failed.
    if (!ran) {
        Cancel();
        return;
    }
    if (written) {
        End(true);
        return;
    }
    emit Progress(fWriter->RowsPrinted(), fWriter->RowCount());
    if (fWriter)
        fTimer.start(); // unless cancelled on the way
}

void TReportJob::End(bool written)
{
    fTimer.stop();
    // Destroying the writer drops its unfinished temporary file; Finished is emitted afterwards,
    // so a handler already sees Running() as false.
    fWriter.reset();
    emit Finished(written);
}
