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
    bool ran = false;
    fGuard([this, &ran] {
        fWriter->PrintFor(SliceMs);
        if (fWriter->Done())
            fWriter->Commit();
        ran = true;
    });
    if (!ran) {
        Cancel();
        return;
    }
    emit Progress(fWriter->RowsPrinted(), fWriter->RowCount());
    if (!fWriter)
        return; // cancelled on the way
    if (fWriter->Done())
        End(true);
    else
        fTimer.start();
}

void TReportJob::End(bool written)
{
    fTimer.stop();
    fWriter.reset();
    emit Finished(written);
}
