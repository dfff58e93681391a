/*
 * Runs a TTableExport on a worker thread over a reader connection and relays its progress to the
 * window's thread. Run, on the worker, writes news into fNews under fMutex and signals fChanged;
 * WorkFor waits for new news or the end, and TellNews hands each distinct news to OnProgress once.
 * Finish joins the worker, rethrows its error, tells the last news and calls OnDone. Without a
 * reader, Run runs on fData inside the first WorkFor.
 */
#include "ExportWork.h"

#include <chrono>
#include <sqlite3.h>

namespace {

// The reader's wait for a file that another connection holds: as long as the connection's own
// (5 s), but a stop ends it at once.
int WaitUnlessStopped(void* stop, int count)
{
    // 500 waits of 10 ms come to about 5 s; returning 0 makes SQLite give up with a busy error.
    if (static_cast<std::atomic<bool>*>(stop)->load() || count >= 500)
        return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return 1;
}

} // namespace

TExportWork::TExportWork(zdb::TConnection& data, const QStringList& openFiles, const QStringList& tables,
    const QString& fileName, TExportFormat format)
    : fData(data)
    , fReader(data.OpenReader())
    , fOpenFiles(openFiles)
    , fTables(tables)
    , fFileName(fileName)
    , fFormat(format)
{
    if (!fReader)
        return;
    // Installed before the worker starts, so every read the worker makes uses it.
    sqlite3_busy_handler(fReader->Handle(), WaitUnlessStopped, &fStop);
    fWorker = std::thread([this] { Run(*fReader); });
}

TExportWork::~TExportWork()
{
    // The stop is set before the interrupt, so the busy handler and the exporter's Stopped both
    // see it; the join keeps the worker from outliving this object.
    fStop = true;
    if (fReader)
        fReader->Interrupt();
    if (fWorker.joinable())
        fWorker.join();
}

void TExportWork::Run(zdb::TConnection& connection)
{
    std::exception_ptr error;
    try {
        TTableExport exporter(connection, fOpenFiles);
        exporter.OnTable = [this](int done, int count) { Tell({ done, count, TExportPhase::Counting, 0 }); };
        exporter.Events.OnProgress = [this](TExportPhase phase, int percent) {
            std::lock_guard lock(fMutex);
            fNews.Phase = phase;
            fNews.Percent = percent;
            fChanged.notify_all();
        };
        exporter.Events.Stopped = [this] { return fStop.load(); };
        exporter.Export(fTables, fFileName, fFormat);
        fUnmapped = exporter.Unmapped();
    } catch (...) {
        error = std::current_exception();
    }
    std::lock_guard lock(fMutex);
    fError = error;
    fEnded = true;
    fChanged.notify_all();
}

void TExportWork::Tell(const TProgress& progress)
{
    std::lock_guard lock(fMutex);
    fNews = progress;
    fChanged.notify_all();
}

bool TExportWork::Done() const
{
    std::lock_guard lock(fMutex);
    return fEnded;
}

void TExportWork::WorkFor(int milliseconds)
{
    // The Done check keeps a synchronous export from running a second time in a later slice.
    if (!fReader && !Done()) {
        Run(fData);
        return;
    }
    {
        std::unique_lock lock(fMutex);
        // The predicate catches news that came before the wait began, so none is missed.
        fChanged.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return fEnded || fNews != fTold; });
    }
    TellNews();
}

void TExportWork::TellNews()
{
    std::unique_lock lock(fMutex);
    const TProgress news = fNews;
    lock.unlock();
    if (news == fTold)
        return;
    fTold = news;
    if (OnProgress)
        OnProgress(news);
}

void TExportWork::Finish()
{
    if (fWorker.joinable())
        fWorker.join();
    if (fError)
        std::rethrow_exception(fError);
    TellNews(); // a worker that ended before a slice asked has its last phase told too
    if (OnDone)
        OnDone(fUnmapped);
}

int TExportWork::Worked() const
{
    // Counting counts as 0 and Saving as 100; table 2 at 40 % of its records gives 240.
    const int percent = fTold.Phase == TExportPhase::Counting ? 0 : fTold.Phase == TExportPhase::Saving ? 100 : fTold.Percent;
    return fTold.Table * 100 + percent;
}

int TExportWork::Total() const
{
    return fTold.Tables * 100;
}
