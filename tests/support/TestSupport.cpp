/*
 * Helpers shared by the tests: a temporary folder, paths into the build's trees, a watcher that
 * answers modal windows, a meter of event-loop pauses, a loop-running wait, a real mouse click, a
 * process that holds a file open, and small image bytes. The watcher and the pause meter act only
 * while an event loop turns, so WaitUntil or a modal dialog's own loop must drive them.
 */
#include "TestSupport.h"

#include <QBuffer>
#include <QImage>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

TTestDir::TTestDir()
{
    if (!fDir.isValid())
        throw std::runtime_error("cannot create a temporary folder");
}

QString TTestDir::Path(const QString& name) const
{
    // An empty name gives the folder itself.
    return name.isEmpty() ? fDir.path() : fDir.filePath(name);
}

void TTestDir::WriteFile(const QString& name, const QByteArray& bytes) const
{
    const QString path = Path(name);
    // Parent folders are created first, so names may contain subfolders; a failed open or a short
    // write throws.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

QString SourcePath(const QString& relative)
{
    // Relative to the folders that TestMain puts into the environment.
    return QDir(qEnvironmentVariable("ZIDO_SOURCE_DIR")).filePath(relative);
}

QString StagePath(const QString& relative)
{
    return QDir(qEnvironmentVariable("ZIDO_STAGE_DIR")).filePath(relative);
}

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QTimer>

TModalWatcher::TModalWatcher(QMessageBox::StandardButton answer) : Answer(answer), fTimer(new QTimer(this))
{
    connect(fTimer, &QTimer::timeout, this, &TModalWatcher::Check);
    // Polls every 10 ms; as a QTimer it also fires inside a modal dialog's nested loop.
    fTimer->start(10);
}

void TModalWatcher::Check()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal)
        return;
    if (auto box = qobject_cast<QMessageBox*>(modal)) {
        Texts << box->text();
        Details << box->detailedText();
        // Answers is used up in order before the default Answer is used; a box without the chosen
        // button is rejected.
        const QMessageBox::StandardButton answer = Answers.isEmpty() ? Answer : Answers.takeFirst();
        if (QAbstractButton* b = box->button(answer))
            b->click();
        else
            box->reject();
    } else if (auto dialog = qobject_cast<QDialog*>(modal)) {
        Dialogs << dialog->objectName();
        if (AnswerDialog)
            AnswerDialog(dialog);
        else
            dialog->reject();
    }
}

#include <QDeadlineTimer>
#include <QThread>
#include <algorithm>
#include <time.h>

namespace {

qint64 ThreadTimeNs()
{
    timespec now {};
    // The thread's own CPU time, so time spent waiting or scheduled out does not count.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

} // namespace

TLoopPauses::TLoopPauses()
    : fLast(ThreadTimeNs())
{
    auto timer = new QTimer(this);
    // Each timeout records the CPU time since the previous one; a long gap means some work held
    // the loop.
    connect(timer, &QTimer::timeout, this, [this] {
        const qint64 now = ThreadTimeNs();
        fLongest = std::max(fLongest, now - fLast);
        fLast = now;
    });
    timer->start(1);
}

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        // The condition is tested first, so one that already holds returns true at once. Each turn
        // processes events for up to 10 ms, then sleeps 1 ms.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

#include <QTest>
#include <QWidget>
#include <QWindow>

void MouseClickAt(QWidget* widget, QPoint p)
{
    QWidget* window = widget->window();
    // Sent to the top-level window at the mapped point, so Qt routes it to whatever widget lies
    // there.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, widget->mapTo(window, p));
    QApplication::processEvents();
}

TFileHolder::TFileHolder(const QString& file, const QString& folder)
{
    fProcess.setWorkingDirectory(folder);
    fProcess.setStandardInputFile(file);
    // sleep keeps the file open as its standard input for up to 600 seconds.
    fProcess.start("sleep", { "600" });
    const QString held = QFileInfo(file).canonicalFilePath();
    // Ready only once /proc shows descriptor 0 pointing at the file's canonical path.
    if (!fProcess.waitForStarted() || !WaitUntil([&] {
            return QFileInfo(QStringLiteral("/proc/%1/fd/0").arg(fProcess.processId())).symLinkTarget() == held;
        }))
        throw std::runtime_error("cannot hold " + file.toStdString());
}

TFileHolder::~TFileHolder()
{
    // Kills the process and waits, so the file is released before the destructor returns.
    fProcess.kill();
    fProcess.waitForFinished();
}

QByteArray TestPng(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

QByteArray TestGif()
{
    static const unsigned char gif[] = { 'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0, 0, 0, 0, 0,
        '!', 0xF9, 4, 0, 0, 0, 0, 0, ',', 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 'D', 1, 0, ';' };
    return QByteArray(reinterpret_cast<const char*>(gif), sizeof gif);
}
