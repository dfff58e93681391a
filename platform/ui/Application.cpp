/*
 * Catches any exception escaping event delivery, shows it when a display is set, and reports the
 * event as not handled.
 */
#include "Application.h"

#include "ErrorDisplay.h"

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        if (fDisplay)
            fDisplay->Show(std::current_exception());
        return false;
    }
}
