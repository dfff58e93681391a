#pragma once

#include <QDateTime>

// Without TZ the C library reads the zone file again at every local-time conversion, which
// makes reading dates slow; pin it to the system's zone when it is not set. Call first in main.
void PinLocalTimeZone();

// The local date-time QDateTime(date, time) gives, at a fraction of its cost: the UTC offset
// of each day without a change of offset is found once, so the C library's mktime no longer
// runs for every value. The zone is taken as fixed for the life of the thread.
QDateTime LocalDateTime(QDate date, QTime time);
// True when the local offset stays the same from the date's midnight to the next: every local
// time of that day then exists once, as given.
bool SteadyLocalDay(QDate date);
