/*
 * Runs the work with a progress callback that always answers "go on".
 */
#include "WorkProgress.h"

void RunHere(const TWork& work)
{
    work([](qint64, qint64) { return true; });
}
