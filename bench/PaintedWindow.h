#pragma once

// The main window of bench_runtime's reference programs: once painted, it tells its time from
// the start and ends the program.
#include "StartClock.h"

#include <QApplication>
#include <QMainWindow>

class TPaintedWindow : public QMainWindow {
protected:
    void paintEvent(QPaintEvent* event) override
    {
        QMainWindow::paintEvent(event);
        QMetaObject::invokeMethod(
            qApp, [] { PrintStartTimeAndEnd(); }, Qt::QueuedConnection);
    }
};
