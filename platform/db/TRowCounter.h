#pragma once

#include "Connection.h"

#include <QTimer>
#include <exception>
#include <functional>
#include <optional>

namespace zdb {

class TDataSet;

// Counts the records of a data set without holding the event loop: a statement with one row
// per record (TDataSet::CountingSteps) is stepped in slices of a few milliseconds between
// events, on the window's thread. Starting again or stopping drops a count in progress.
class TRowCounter {
public:
    static constexpr int SliceMs = 20;

    TRowCounter();
    TRowCounter(const TRowCounter&) = delete;
    TRowCounter& operator=(const TRowCounter&) = delete;

    // Counts the records the data set has now; a cheap count is reported at once.
    void Start(const TDataSet& dataSet);
    void Stop();
    bool Counting() const { return fSteps.has_value(); }

    std::function<void(int count)> OnCounted;
    std::function<void(const std::exception& error)> OnError;

private:
    void Slice();

    std::optional<TStatement> fSteps;
    int fRows = 0;
    QTimer fTimer;
};

} // namespace zdb
