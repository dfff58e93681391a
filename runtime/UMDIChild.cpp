/*
 * Emulates maximising: changeEvent catches a platform maximise, and a timer undoes it and toggles
 * between filling the MDI area and the saved bounds.
 */
#include "UMDIChild.h"

#include <QEvent>
#include <QMdiArea>
#include <QTimer>

TfrmMDIChild::TfrmMDIChild(QWidget* parent) : QMdiSubWindow(parent), fTimerInit(new QTimer(this))
{
    setObjectName("frmMDIChild");
    resize(693, 477);
    fTimerInit->setObjectName("TimerInit");
    fTimerInit->setSingleShot(true);
    // A deferred call, so the state is not changed again inside its own change handler.
    fTimerInit->setInterval(1);
    connect(fTimerInit, &QTimer::timeout, this, &TfrmMDIChild::TimerInitTimer);
}

void TfrmMDIChild::changeEvent(QEvent* event)
{
    QMdiSubWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMaximized))
        fTimerInit->start();
}

void TfrmMDIChild::TimerInitTimer()
{
    fTimerInit->stop();
    setWindowState(windowState() & ~Qt::WindowMaximized);
    if (fMaximized) {
        fMaximized = false;
        setGeometry(fSaved);
    } else {
        fMaximized = true;
        fSaved = geometry();
    }
    ApplyMaximized();
}

void TfrmMDIChild::Maximize()
{
    if (!fMaximized)
        TimerInitTimer();
}

void TfrmMDIChild::ApplyMaximized()
{
    if (!fMaximized || !mdiArea())
        return;
    const QSize area = mdiArea()->viewport()->size();
    // For example, an 800×600 viewport gives 795×595 at the origin, and an 80×60 one gives the
    // 100×100 minimum.
    setGeometry(0, 0, std::max(area.width() - 5, 100), std::max(area.height() - 5, 100));
}
