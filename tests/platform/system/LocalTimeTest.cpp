/*
 * Compares LocalDateTime with a QDateTime built by Qt from the same local date and time, in
 * several time zones, around their changes of offset.
 */
#include "LocalTime.h"

#include <QDateTime>
#include <gtest/gtest.h>
#include <ctime>
#include <thread>

namespace {

// Validity and time spec must always match. The instant, the fields, the offset and the daylight
// flag are compared only for valid results, since an invalid date time has none of these to
// compare.
void ExpectSameAsQt(QDate date, QTime time, const char* zone)
{
    const QDateTime expected(date, time);
    const QDateTime got = LocalDateTime(date, time);
    const QString where = QStringLiteral("%1 %2 in %3").arg(date.toString(Qt::ISODate), time.toString(), zone);
    EXPECT_EQ(got.isValid(), expected.isValid()) << qPrintable(where);
    EXPECT_EQ(got.timeSpec(), expected.timeSpec()) << qPrintable(where);
    if (!expected.isValid())
        return;
    EXPECT_EQ(got.toMSecsSinceEpoch(), expected.toMSecsSinceEpoch()) << qPrintable(where);
    EXPECT_EQ(got.date(), expected.date()) << qPrintable(where);
    EXPECT_EQ(got.time(), expected.time()) << qPrintable(where);
    EXPECT_EQ(got.offsetFromUtc(), expected.offsetFromUtc()) << qPrintable(where);
    EXPECT_EQ(got.isDaylightTime(), expected.isDaylightTime()) << qPrintable(where);
}

} // namespace

// Every hour and half hour of days around the changes of offset, in zones with the change at
// night, at midnight, and none; each zone in a thread of its own, whose day cache starts empty.
TEST(LocalTime, LocalDateTimeIsQtsLocalTimeAroundEveryChangeOfOffset)
{
    struct TZone {
        const char* Name;
        QDate Days[3];
    };
    const TZone zones[] = {
        { ":Europe/Paris", { QDate(2026, 3, 29), QDate(2026, 10, 25), QDate(1970, 1, 1) } },
        { ":America/Sao_Paulo", { QDate(2018, 11, 4), QDate(2019, 2, 16), QDate(2000, 2, 29) } },
        { ":Australia/Lord_Howe", { QDate(2026, 4, 5), QDate(2026, 10, 4), QDate(1999, 12, 31) } },
        { ":Etc/UTC", { QDate(2026, 3, 29), QDate(1900, 1, 1), QDate(9999, 12, 31) } },
    };
    const QByteArray saved = qgetenv("TZ");
    for (const TZone& zone : zones) {
        // tzset makes the C library read the new TZ before the thread starts.
        qputenv("TZ", zone.Name);
        tzset();
        // The thread is joined before the loop changes TZ for the next zone, so no thread ever
        // sees two zones.
        std::thread([&] {
            for (const QDate& center : zone.Days)
                for (int day = -1; day <= 1; ++day)
                    for (int minutes = 0; minutes < 24 * 60; minutes += 30)
                        ExpectSameAsQt(center.addDays(day), QTime(0, 0).addSecs(minutes * 60), zone.Name);
            // The last millisecond of a day of change, then an invalid date, then an invalid time.
            ExpectSameAsQt(zone.Days[0], QTime(23, 59, 59, 999), zone.Name);
            ExpectSameAsQt(QDate(), QTime(12, 0), zone.Name);
            ExpectSameAsQt(zone.Days[0], QTime(), zone.Name);
        }).join();
    }
    // Restores the saved TZ and rereads it, so later tests see the zone they started with.
    qputenv("TZ", saved);
    tzset();
}
