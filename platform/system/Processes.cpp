/*
 * Runs external programs and either captures or forwards their output. RunCaptured merges standard
 * output and error, feeds the bytes to a splitter that hands out each complete line to a list, a
 * callback or both, and keeps processing the application's events while it waits. RunAndWait lets
 * the child write to this program's own channels and waits for it with or without a limit. A
 * process left running after a time-out deletes itself when it ends.
 */
#include "Processes.h"

#include <QCoreApplication>
#include <QProcess>

namespace {

// Collects bytes until a line ends; bytes are decoded per whole line, so a character split across
// reads stays intact.
class TLineSplitter {
public:
    TLineSplitter(QStringList* lines, const TCapturedLine& onLine) : fLines(lines), fOnLine(onLine) {}

    void Add(const QByteArray& bytes)
    {
        for (char c : bytes) {
            // CR and LF each end a line, so "a\r\nb" gives "a", "" and "b".
            if (c == '\r' || c == '\n')
                Deliver();
            else
                fCurrent += c;
        }
    }

    void Finish()
    {
        // Output whose last line has no end of line still delivers that line.
        if (!fCurrent.isEmpty())
            Deliver();
    }

private:
    void Deliver()
    {
        const QString line = QString::fromLocal8Bit(fCurrent);
        fCurrent.clear();
        if (fLines)
            fLines->append(line);
        // The callback receives the list too, null when none is kept.
        if (fOnLine)
            fOnLine(fLines, line);
    }

    QStringList* fLines;
    // Holds a reference, so the callback must outlive the splitter, as it does in RunCaptured.
    const TCapturedLine& fOnLine;
    QByteArray fCurrent;
};

} // namespace

bool RunCaptured(const QString& workingFolder, const QString& program, const QStringList& arguments,
    QStringList* lines, const TCapturedLine& onLine, int* exitCode)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // A null standard input keeps the program from waiting for input.
    process.setStandardInputFile(QProcess::nullDevice());
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    process.start(program, arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted(-1))
        return false;

    TLineSplitter splitter(lines, onLine);
    while (process.state() != QProcess::NotRunning) {
        // Polls in 20 ms steps so events keep being processed while the program runs.
        process.waitForReadyRead(20);
        splitter.Add(process.readAll());
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
    }
    // Picks up output written just before the program ended.
    splitter.Add(process.readAll());
    splitter.Finish();
    if (exitCode)
        *exitCode = process.exitCode();
    // True for a normal exit whatever its exit code, which goes to exitCode when asked.
    return process.exitStatus() == QProcess::NormalExit;
}

bool RunAndWait(const QString& program, const QStringList& arguments, bool waitForEver, int timeoutMs)
{
    // Parented to the application and deleted once finished, so a process outliving a time-out
    // cleans itself up.
    auto process = new QProcess(QCoreApplication::instance());
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start(program, arguments);
    if (!process->waitForStarted(-1)) {
        // A process that never started sends no finished signal, so it is deleted here.
        delete process;
        return false;
    }
    if (waitForEver) {
        process->waitForFinished(-1);
        return true;
    }
    // False only when the program is still running after the time-out; it then keeps running.
    return process->waitForFinished(timeoutMs) || process->state() == QProcess::NotRunning;
}
