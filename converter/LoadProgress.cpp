/*
 * Counts the bytes read against a total and passes percents to a show function, timed by a clock;
 * when none are given it uses its own elapsed timer and a line on standard error.
 */
#include "LoadProgress.h"

#include <cstdio>

namespace {

constexpr qint64 kQuietMs = 1000;
constexpr qint64 kIntervalMs = 250;

} // namespace

TLoadProgress::TLoadProgress(qint64 totalBytes, TClock clock, TShow show)
    : fTotal(totalBytes)
    , fClock(std::move(clock))
    , fShow(std::move(show))
{
    fTimer.start();
    if (!fClock)
        fClock = [this] { return fTimer.elapsed(); };
    if (!fShow)
        fShow = [](int percent) {
            std::fprintf(stderr, "%d%%\n", percent);
            std::fflush(stderr);
        };
}

void TLoadProgress::Add(qint64 bytes)
{
    fDone += bytes;
    const qint64 now = fClock();
    if (now < kQuietMs || (fShownAt >= 0 && now - fShownAt < kIntervalMs))
        return;
    // With no total the percent is 100; example: 300 of 1200 bytes gives 25.
    const int percent = fTotal > 0 ? int(qMin<qint64>(100, fDone * 100 / fTotal)) : 100;
    if (percent != fShown) {
        Show(percent);
        fShownAt = now;
    }
}

void TLoadProgress::Finish()
{
    // Only a load that showed some percent gets the closing 100.
    if (fShown >= 0 && fShown != 100)
        Show(100);
}

void TLoadProgress::Show(int percent)
{
    fShow(percent);
    fShown = percent;
}
