/*
 * Runs a piece of work on a std::thread while the calling thread spins a local QEventLoop that
 * keeps a modal progress window alive. Both threads share a TShared by reference: the worker
 * writes its progress into it, and the window thread sets its stop request. A timer on the window
 * thread reads it every 50 ms to move the bar. Cancel, a close or Escape only set the stop flag.
 * The worker queues a quit on the loop when the work returns or throws; RunWithProgress then joins
 * the worker and raises any caught exception again on the caller's thread.
 */
#include "ProgressWork.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>

namespace {

// The bar's determinate range, onto which done/total is scaled: 3 of 8 done gives 3 * 1000 / 8 =
// 375.
constexpr int BarSteps = 1000;
constexpr int TickMs = 50;

// What the worker tells and the window asks.
struct TShared {
    std::atomic<qint64> Done = 0;
    std::atomic<qint64> Total = 0;
    // Set by the window thread and read by the worker, through the progress callback's return
    // value.
    std::atomic<bool> Stop = false;
};

// A window, not a dialog: it asks nothing and gives no answer. Cancel, a close or Escape asks
// the work to stop; the window goes once the work has ended.
class TProgressWindow : public QWidget {
public:
    TProgressWindow(QWidget* parent, TShared& shared)
        : QWidget(parent, Qt::Dialog)
        , fShared(shared)
    {
    }
    void Cancel()
    {
        fShared.Stop = true;
        if (auto* cancel = findChild<QPushButton*>(QStringLiteral("btnCancel")))
            cancel->setEnabled(false);
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        Cancel();
        // The close is refused, so the window stays until the work has ended; RunWithProgress
        // hides it afterwards.
        event->ignore();
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape)
            Cancel();
        else
            QWidget::keyPressEvent(event);
    }

private:
    TShared& fShared;
};

} // namespace

void RunWithProgress(QWidget* parent, const QString& label, const TWork& work)
{
    TShared shared;
    TProgressWindow progressWindow(parent, shared);
    progressWindow.setObjectName(QStringLiteral("frmProgress"));
    progressWindow.setWindowTitle(parent ? parent->window()->windowTitle() : QString());
    progressWindow.setWindowModality(Qt::ApplicationModal);
    auto* text = new QLabel(label);
    text->setObjectName(QStringLiteral("lbProgress"));
    auto* bar = new QProgressBar;
    bar->setObjectName(QStringLiteral("pbProgress"));
    // A range of 0 to 0 shows a busy bar until the worker reports a positive total.
    bar->setRange(0, 0);
    bar->setMinimumWidth(320);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
    QObject::connect(buttons, &QDialogButtonBox::rejected, &progressWindow, [&] { progressWindow.Cancel(); });
    auto* layout = new QVBoxLayout(&progressWindow);
    layout->addWidget(text);
    layout->addWidget(bar);
    layout->addWidget(buttons);

    QTimer ticks;
    ticks.setInterval(TickMs);
    QObject::connect(&ticks, &QTimer::timeout, &progressWindow, [&] {
        const qint64 total = shared.Total, done = shared.Done;
        if (total <= 0) {
            bar->setRange(0, 0);
            return;
        }
        bar->setRange(0, BarSteps);
        // Clamped so that a done value above the total or below zero still keeps the bar within 0
        // to 1000.
        bar->setValue(int(std::clamp<qint64>(done * BarSteps / total, 0, BarSteps)));
    });

    QEventLoop loop;
    std::exception_ptr error;
    std::thread worker([&] {
        try {
            work([&shared](qint64 done, qint64 total) {
                shared.Done = done;
                shared.Total = total;
                // Returns false once a stop is asked, so the work learns of a Cancel at its next
                // report.
                return !shared.Stop;
            });
        } catch (...) {
            error = std::current_exception();
        }
        // Queued, so the quit runs on the window thread where the loop lives; the posted call is
        // delivered once the loop runs, even when the work ends before exec starts.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // over the program's window, as a dialog stands (a window that is no dialog gets no place)
    if (parent) {
        progressWindow.adjustSize();
        QRect place(QPoint(), progressWindow.size());
        place.moveCenter(parent->window()->frameGeometry().center());
        progressWindow.move(place.topLeft());
    }
    progressWindow.show();
    ticks.start();
    loop.exec();
    // The worker's lambda holds the locals by reference, so it must be joined before they go out
    // of scope.
    worker.join();
    ticks.stop();
    progressWindow.hide();
    if (error)
        std::rethrow_exception(error);
}

TRunWork ProgressRunner(QWidget* parent, const QString& label)
{
    return [parent, label](const TWork& work) { RunWithProgress(parent, label, work); };
}
