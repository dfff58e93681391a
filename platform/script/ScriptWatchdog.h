#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class QJSEngine;

// Interrupts an engine whose script has run longer than the limit without calling the
// program. Its thread sleeps while no run is in progress, and is woken by a Start only when it
// sleeps so; the calls between script and program only move an atomic mark, so they cost no lock.
class TScriptWatchdog {
public:
    TScriptWatchdog();
    ~TScriptWatchdog();
    TScriptWatchdog(const TScriptWatchdog&) = delete;
    TScriptWatchdog& operator=(const TScriptWatchdog&) = delete;

    void SetLimit(int ms);
    int Limit() const { return fLimitMs.load(); }
    void SetTarget(QJSEngine* engine); // none: nothing is interrupted

    void Start(); // the outermost run begins
    void Stop(); // ... and has ended
    void Arm(); // the script runs from now on
    void Disarm(); // the program runs
    bool TakeFired(); // whether it interrupted since the last call

    // A poll: the program runs meanwhile, and the script's time goes on afterwards.
    struct TPause {
        std::chrono::steady_clock::rep ArmedAt, At;
    };
    TPause Pause();
    void Resume(const TPause& pause);

private:
    using TClock = std::chrono::steady_clock;
    void Loop();

    std::mutex fMutex;
    std::condition_variable fWake;
    QJSEngine* fTarget = nullptr;
    bool fRunning = false, fQuit = false;
    bool fParked = false; // the thread waits for a Start
    std::atomic<int> fLimitMs { 10000 };
    std::atomic<TClock::rep> fArmedAt { 0 }; // 0: the program runs
    std::atomic<bool> fFired { false };
    TClock::rep fFiredFor = 0;
    std::thread fThread; // last: it starts once every other member is set
};
