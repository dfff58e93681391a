/*
 * Counts a data set's rows on the event loop in slices. Start either reports a cheap count at once
 * or keeps the counting statement. A zero-interval single-shot timer then runs Slice, which steps
 * that statement for about SliceMs and re-arms the timer until the rows end or an error ends the
 * count.
 */
#include "TRowCounter.h"

#include "TDataSet.h"

#include <QElapsedTimer>

namespace zdb {

TRowCounter::TRowCounter()
{
    fTimer.setSingleShot(true);
    fTimer.setInterval(0);
    QObject::connect(&fTimer, &QTimer::timeout, [this] { Slice(); });
}

void TRowCounter::Start(const TDataSet& dataSet)
{
    Stop();
    try {
        fSteps = dataSet.CountingSteps();
        if (!fSteps) {
            const int count = dataSet.CountAllRows();
            if (OnCounted)
                OnCounted(count);
            return;
        }
    } catch (const std::exception& e) {
        if (OnError)
            OnError(e);
        return;
    }
    fRows = 0;
    fTimer.start();
}

void TRowCounter::Stop()
{
    fTimer.stop();
    fSteps.reset();
}

void TRowCounter::Slice()
{
    // A timeout already queued when Stop ran finds no statement here and does nothing.
    if (!fSteps)
        return;
    QElapsedTimer slice;
    slice.start();
    try {
        do {
            // The clock is read only once every 1024 steps.
            for (int i = 0; i < 1024; ++i) {
                if (!fSteps->Next()) {
                    fSteps.reset();
                    if (OnCounted)
                        OnCounted(fRows);
                    return;
                }
                ++fRows;
            }
        } while (slice.elapsed() < SliceMs);
    } catch (const std::exception& e) {
        fSteps.reset();
        if (OnError)
            OnError(e);
        return;
    }
    fTimer.start();
}

} // namespace zdb
