#pragma once

#include <QElapsedTimer>

#include <algorithm>

// The shortest of `runs` runs of `run`, in seconds.
template <class F> double Best(F run, int runs = 3)
{
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        best = std::min(best, timer.nsecsElapsed() / 1e9);
    }
    return best;
}
