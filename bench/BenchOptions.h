#pragma once

#include <cstring>

// The option every benchmark takes: --quick runs each measure on small sizes within seconds and
// prints the same lines, so that a check can see the benchmark end and tell its ratios (the
// quick figures say nothing of speed).
class TBenchOptions {
public:
    TBenchOptions(int argc, char** argv)
    {
        for (int i = 1; i < argc; ++i)
            fQuick = fQuick || std::strcmp(argv[i], "--quick") == 0;
    }

    bool Quick() const { return fQuick; }

    // `full` in a measuring run, `quick` under --quick.
    template <class T> T Size(T full, T quick) const { return fQuick ? quick : full; }

private:
    bool fQuick = false;
};
