#pragma once

#include <QMdiSubWindow>

class QTimer;

// The base of the view, report and statistics windows: it never takes the platform's
// maximised state; maximising fills the area instead, and maximising again gives back the
// bounds it had before.
class TfrmMDIChild : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit TfrmMDIChild(QWidget* parent = nullptr);

    bool Maximized() const { return fMaximized; }
    void Maximize(); // the emulated-maximised state, unless in it
    void ApplyMaximized(); // lays the window out for its state in its area

protected:
    void changeEvent(QEvent* event) override;

private:
    void TimerInitTimer();

    QTimer* fTimerInit;
    bool fMaximized = false;
    QRect fSaved;
};
