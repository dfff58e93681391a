#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

// Work that a TReportJob runs a slice at a time: a report's printing, a PDF's sending, an export.
class TJobWork {
public:
    virtual ~TJobWork() = default;
    virtual bool Done() const = 0; // all is done but Finish
    virtual void WorkFor(int milliseconds) = 0; // a step, then more until the time is up
    virtual void Finish() = 0; // once Done: the output takes its place
    virtual int Worked() const = 0;
    virtual int Total() const = 0;
};

// Runs a work (printing a report into its PDF, sending the PDF to a printer, an export) in
// slices on the thread's event loop, so that the windows stay live meanwhile: each slice works
// for SliceMs, then the events waiting run.
class TReportJob : public QObject {
    Q_OBJECT
public:
    static constexpr int SliceMs = 25;
    using TGuard = std::function<void(const std::function<void()>&)>;

    // `guard` runs each slice and shows what it raises; the job then ends, leaving nothing.
    TReportJob(std::unique_ptr<TJobWork> work, TGuard guard, QObject* parent = nullptr);
    ~TReportJob() override;

    void Start(); // the first slice runs once the events waiting have run
    void Cancel(); // stops at once: the work is dropped, leaving nothing
    bool Running() const { return fWork != nullptr; }

signals:
    void Progress(int worked, int total);
    void Finished(bool done); // false: cancelled or failed

private:
    void Slice();
    void End(bool done);

    std::unique_ptr<TJobWork> fWork;
    TGuard fGuard;
    QTimer fTimer;
};
