/*
 * Drives a TJobWork from a single-shot zero-interval timer. Start arms the timer, and each Slice
 * runs one step inside the guard and then arms it again. End stops the timer, drops the work and
 * emits Finished. Running stays true until End runs.
 */
#include "ReportJob.h"

TReportJob::TReportJob(std::unique_ptr<TJobWork> work, TGuard guard, QObject* parent)
    : QObject(parent)
    , fWork(std::move(work))
    , fGuard(std::move(guard))
{
    fTimer.setSingleShot(true);
    fTimer.setInterval(0);
    connect(&fTimer, &QTimer::timeout, this, &TReportJob::Slice);
}

TReportJob::~TReportJob() = default;

void TReportJob::Start()
{
    if (fWork)
        fTimer.start();
}

void TReportJob::Cancel()
{
    if (fWork)
        End(false);
}

void TReportJob::Slice()
{
    bool ran = false, done = false;
    // If the work throws inside the guard, ran is never set, so the job cancels and reports
    // Finished(false).
    fGuard([this, &ran, &done] {
        done = fWork->Done(); // the output is finished in a slice of its own
        if (done)
            fWork->Finish();
        else
            fWork->WorkFor(SliceMs);
        ran = true;
    });
    if (!ran) {
        Cancel();
        return;
    }
    if (done) {
        End(true);
        return;
    }
    emit Progress(fWork->Worked(), fWork->Total());
    // A slot connected to Progress may have called Cancel, which resets fWork.
    if (fWork)
        fTimer.start(); // unless cancelled on the way
}

void TReportJob::End(bool done)
{
    fTimer.stop();
    fWork.reset();
    emit Finished(done);
}
