#pragma once

#include <QtGlobal>
#include <functional>

// Long work tells how far it is, `done` of `total` (a total of 0 when it cannot tell), from
// whatever thread runs it, and learns whether to go on: false once the user asked it to stop.
using TProgress = std::function<bool(qint64 done, qint64 total)>;
using TWork = std::function<void(const TProgress& progress)>;

// Runs a work and returns once it has ended, raising again what it raised: on a worker thread
// while a window shows its progress (`ProgressRunner`, platform/ui/ProgressWork.h), or here.
using TRunWork = std::function<void(const TWork& work)>;

// Runs the work at once on this thread, which it holds meanwhile; nobody stops it.
void RunHere(const TWork& work);
