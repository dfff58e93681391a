/*
 * Waits for the given time in slices of at most 5 ms of sleep, processing pending events between
 * slices when asked and an application object exists.
 */
#include "Delay.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

void Delay(bool processMessages, int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) {
        const int left = int(milliseconds - clock.elapsed());
        if (left <= 0)
            break;
        if (processMessages && QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents, std::min(left, 10));
        QThread::msleep(std::min(left, 5));
    }
}
