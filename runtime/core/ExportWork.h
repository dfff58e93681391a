#pragma once

#include "ReportJob.h"
#include "TableExport.h"

#include <QStringList>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

// An export (TTableExport) run by a TReportJob away from the window's thread: a worker thread
// of its own writes the files, reading through its own connection on the data file
// (TConnection::OpenReader), so the window stays live meanwhile. Each slice waits for the
// worker's news (SliceMs at most) and tells them on the window's thread. Dropping the work
// (TReportJob::Cancel) stops the worker: the file it was writing is dropped, its target stays as
// it was. When the data connection can lend no reader (it is in a transaction), the export
// runs at once in the first slice.
class TExportWork : public TJobWork {
public:
    struct TProgress {
        int Table = 0, Tables = 1; // the current one, from 0
        TExportPhase Phase = TExportPhase::Counting;
        int Percent = 0; // of its records
        bool operator==(const TProgress&) const = default;
    };

    TExportWork(zdb::TConnection& data, const QStringList& openFiles, const QStringList& tables,
        const QString& fileName, TExportFormat format);
    ~TExportWork() override;

    std::function<void(const TProgress& progress)> OnProgress; // on the window's thread
    // On the window's thread once all is written, with the characters Windows-1252 lacked.
    std::function<void(qsizetype unmapped)> OnDone;

    bool Done() const override;
    void WorkFor(int milliseconds) override;
    void Finish() override; // raises the export's error
    int Worked() const override; // hundredths of the tables
    int Total() const override;

private:
    void Run(zdb::TConnection& connection); // on the worker
    void Tell(const TProgress& progress);
    void TellNews(); // on the window's thread: the worker's news, once each

    zdb::TConnection& fData;
    std::unique_ptr<zdb::TConnection> fReader;
    const QStringList fOpenFiles, fTables;
    const QString fFileName;
    const TExportFormat fFormat;

    mutable std::mutex fMutex;
    std::condition_variable fChanged;
    TProgress fNews;          // under fMutex
    bool fEnded = false;      // under fMutex
    std::exception_ptr fError; // set before fEnded
    qsizetype fUnmapped = 0;
    TProgress fTold;          // the window's thread's
    std::atomic<bool> fStop = false;
    std::thread fWorker;
};
