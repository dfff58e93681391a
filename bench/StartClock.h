#pragma once

// How bench_runtime times a program it starts: it puts its clock into ZIDO_BENCH_START just
// before the start; the program, once painted, prints the milliseconds since then and ends.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

inline long long MonotonicNs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

[[noreturn]] inline void PrintStartTimeAndEnd()
{
    const char* start = std::getenv("ZIDO_BENCH_START");
    std::printf("%.3f\n", start ? (MonotonicNs() - std::atoll(start)) / 1e6 : -1.0);
    std::fflush(stdout);
    _exit(0);
}
