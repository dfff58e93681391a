/*
 * A thread sleeps until Start, then watches the armed stamp and interrupts the target engine once
 * one stretch of script time passes the limit. Arm, Disarm, Pause and Resume touch only the atomic
 * fArmedAt, while Start, Stop and SetTarget take the mutex the thread holds between waits.
 * fFiredFor remembers the stretch already interrupted.
 */
#include "ScriptWatchdog.h"

#include <QJSEngine>
#include <algorithm>

TScriptWatchdog::TScriptWatchdog()
    : fThread([this] { Loop(); })
{
}

TScriptWatchdog::~TScriptWatchdog()
{
    {
        std::lock_guard lock(fMutex);
        fQuit = true;
    }
    fWake.notify_one();
    fThread.join();
}

void TScriptWatchdog::SetLimit(int ms)
{
    // The limit is at least 1 ms.
    fLimitMs = std::max(ms, 1);
    fWake.notify_one();
}

void TScriptWatchdog::SetTarget(QJSEngine* engine)
{
    std::lock_guard lock(fMutex);
    fTarget = engine;
}

void TScriptWatchdog::Start()
{
    bool parked = false;
    {
        std::lock_guard lock(fMutex);
        fRunning = true;
        parked = fParked;
    }
    // Still on its rounds, the thread sees the run at its next look, well before the limit.
    if (parked)
        fWake.notify_one();
}

void TScriptWatchdog::Stop()
{
    std::lock_guard lock(fMutex);
    fRunning = false;
    fArmedAt = 0;
}

void TScriptWatchdog::Arm()
{
    // "| 1" keeps a stamp non-zero, since 0 means disarmed, at the cost of one clock tick.
    fArmedAt = TClock::now().time_since_epoch().count() | 1;
}

void TScriptWatchdog::Disarm()
{
    fArmedAt = 0;
}

TScriptWatchdog::TPause TScriptWatchdog::Pause()
{
    return { fArmedAt.exchange(0), TClock::now().time_since_epoch().count() };
}

void TScriptWatchdog::Resume(const TPause& pause)
{
    if (pause.ArmedAt != 0)
        fArmedAt = (pause.ArmedAt + (TClock::now().time_since_epoch().count() - pause.At)) | 1;
}

bool TScriptWatchdog::TakeFired()
{
    return fFired.exchange(false);
}

void TScriptWatchdog::Loop()
{
    std::unique_lock lock(fMutex);
    while (!fQuit) {
        if (!fRunning) {
            fParked = true;
            fWake.wait(lock);
            fParked = false;
            continue;
        }
        const auto limit = std::chrono::milliseconds(fLimitMs.load());
        const TClock::rep armedAt = fArmedAt;
        // With a limit of 10000 ms the wait is 2500 ms, clamped to 100 ms.
        if (armedAt == 0 || armedAt == fFiredFor) {
            // The program runs (or this stretch was stopped already): look again soon, well
            // before a new stretch could reach the limit.
            fWake.wait_for(
                lock, std::clamp(limit / 4, std::chrono::milliseconds(1), std::chrono::milliseconds(100)));
            continue;
        }
        // A stamp holds ticks since the clock's epoch, so adding the limit gives the deadline.
        const TClock::time_point deadline { TClock::duration(armedAt) + limit };
        if (TClock::now() < deadline) {
            fWake.wait_until(lock, deadline);
            continue;
        }
        // Rechecks the stamp after waking, so a Disarm or a new Arm in between does not fire.
        if (fArmedAt == armedAt && fTarget) {
            fFiredFor = armedAt;
            fFired = true;
            fTarget->setInterrupted(true);
        }
    }
}
