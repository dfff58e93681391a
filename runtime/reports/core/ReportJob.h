#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

class TReportPdfWriter;

// Prints a report in slices on the thread's event loop, so that the windows stay live while it
// prints: each slice prints for SliceMs, then the events waiting run.
class TReportJob : public QObject {
    Q_OBJECT
public:
    static constexpr int SliceMs = 25;
    using TGuard = std::function<void(const std::function<void()>&)>;

    // `guard` runs each slice and shows what it raises; the job then ends, writing nothing.
    TReportJob(std::unique_ptr<TReportPdfWriter> writer, TGuard guard, QObject* parent = nullptr);
    ~TReportJob() override;

    void Start(); // the first slice runs once the events waiting have run
    void Cancel(); // stops at once: no file is written
    bool Running() const { return fWriter != nullptr; }

signals:
    void Progress(int printed, int total);
    void Finished(bool written); // false: cancelled or failed

private:
    void Slice();
    void End(bool written);

    std::unique_ptr<TReportPdfWriter> fWriter;
    TGuard fGuard;
    QTimer fTimer;
};
