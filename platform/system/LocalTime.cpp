/*
 * Speeds up local date-time building by caching, per thread, each day's UTC offset and whether it
 * stays fixed all day. Days live in a 64-slot table indexed by Julian day, and a slot is
 * recomputed when another day takes it. For a steady day the value is computed from epoch
 * milliseconds and checked; otherwise QDateTime does the usual conversion.
 */
#include "LocalTime.h"

#include <QByteArray>
#include <QtGlobal>
#include <array>
#include <limits>

void PinLocalTimeZone()
{
    // An empty or unset TZ is replaced; one already given is kept.
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", QByteArrayLiteral(":/etc/localtime"));
}

namespace {

constexpr qint64 EpochJulianDay = 2440588; // 1970-01-01
constexpr qint64 MSecsPerDay = 86400000;

struct TDayOffset {
    // The smallest value matches no real day, so every slot starts empty.
    qint64 Day = std::numeric_limits<qint64>::min(); // Julian day
    bool Steady = false; // the same offset from midnight to midnight
    int Offset = 0;      // seconds east of UTC
};

// Recently seen days, by Julian day.
thread_local std::array<TDayOffset, 64> DayOffsets;

const TDayOffset& DayOffset(QDate date)
{
    const qint64 day = date.toJulianDay();
    // Two days 64 apart share a slot and replace each other.
    TDayOffset& slot = DayOffsets[size_t(day) % DayOffsets.size()];
    if (slot.Day != day) {
        const QDateTime start(date, QTime(0, 0));
        const QDateTime next(date.addDays(1), QTime(0, 0));
        slot.Day = day;
        // Steady only when both midnights exist as such and lie exactly 86400 seconds apart.
        slot.Steady = start.isValid() && next.isValid() && start.time() == QTime(0, 0)
            && next.time() == QTime(0, 0) && start.secsTo(next) == 86400;
        slot.Offset = start.offsetFromUtc();
    }
    return slot;
}

} // namespace

bool SteadyLocalDay(QDate date)
{
    return date.isValid() && DayOffset(date).Steady;
}

QDateTime LocalDateTime(QDate date, QTime time)
{
    if (date.isValid() && time.isValid()) {
        const TDayOffset& day = DayOffset(date);
        if (day.Steady) {
            // For 1970-01-02 at 01:00 with an offset of 3600 seconds: 1 day gives 86400000 ms,
            // plus 3600000, minus 3600000, so 86400000.
            const qint64 msecs = (date.toJulianDay() - EpochJulianDay) * MSecsPerDay + time.msecsSinceStartOfDay()
                - qint64(day.Offset) * 1000;
            QDateTime value = QDateTime::fromMSecsSinceEpoch(msecs, Qt::LocalTime);
            // The computed value is used only when it reads back as the same date and time;
            // otherwise QDateTime builds it.
            if (value.date() == date && value.time() == time)
                return value;
        }
    }
    return QDateTime(date, time);
}
