// Preloaded by bench_runtime into the program it starts: once its main window "frmMain" has
// painted ready (enabled, its ribbon at its full height of 120), prints the time since the start
// and ends the program.
#include "StartClock.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace {

class TReadyProbe : public QObject {
protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || !object->isWidgetType() || fDone)
            return false;
        const QWidget* window = static_cast<QWidget*>(object)->window();
        if (window->objectName() != QLatin1String("frmMain") || !window->isEnabled())
            return false;
        const QWidget* ribbon = window->findChild<QWidget*>(QStringLiteral("pcMenubar"));
        if (!ribbon || ribbon->minimumHeight() != 120)
            return false;
        fDone = true; // ends once this paint is through
        QMetaObject::invokeMethod(
            qApp, [] { PrintStartTimeAndEnd(); }, Qt::QueuedConnection);
        return false;
    }

private:
    bool fDone = false;
};

void InstallProbe()
{
    qApp->installEventFilter(new TReadyProbe);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallProbe)
