#pragma once

#include <QString>
#include <QTemporaryDir>

// A private folder for one test, removed afterwards.
class TTestDir {
public:
    TTestDir();
    QString Path(const QString& name = QString()) const;
    void WriteFile(const QString& name, const QByteArray& bytes) const;

private:
    QTemporaryDir fDir;
};

// A PNG picture of one colour.
QByteArray TestPng(int width, int height);
// A one-pixel GIF picture, as its file bytes (Qt reads GIF but cannot write it).
QByteArray TestGif();

// The source tree and the staged run tree of the build under test.
QString SourcePath(const QString& relative);
QString StagePath(const QString& relative);

#include <QMessageBox>
#include <QObject>
#include <QStringList>
#include <functional>

class QDialog;
class QTimer;

// While it lives, answers every modal window that opens: a message box with the first of
// Answers (taken off the list) or, once they are used up, with Answer; any other dialog through AnswerDialog or else by rejecting it. The texts of the message boxes are
// kept in Texts, their details in Details, the object names of the other dialogs in Dialogs.
class TModalWatcher : public QObject {
public:
    explicit TModalWatcher(QMessageBox::StandardButton answer = QMessageBox::Ok);
    QMessageBox::StandardButton Answer;
    QList<QMessageBox::StandardButton> Answers;
    std::function<void(QDialog*)> AnswerDialog;
    QStringList Texts;
    QStringList Details;
    QStringList Dialogs;

private:
    void Check();
    QTimer* fTimer;
};

// While it lives, the longest time the thread worked between two turns of its event loop, in
// the thread's own processor time: a machine busy with other programs does not count, work that
// keeps the windows from answering does.
class TLoopPauses : public QObject {
public:
    TLoopPauses();
    qint64 LongestMs() const { return fLongest / 1000000; }

private:
    qint64 fLast, fLongest = 0; // nanoseconds
};

// Runs the event loop until `condition` holds; false when `timeoutMs` passed first.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 10000);

class QPoint;
class QWidget;

// A click of the left button at `p` of `widget` as the mouse gives it: through the widget's
// window, to whatever lies topmost there, with the focus moving as a press moves it.
void MouseClickAt(QWidget* widget, QPoint p);

#include <QProcess>

// Another running process that has `file` open (as its input) and works in `folder`, from its
// construction, which waits until /proc shows it, to its destruction.
class TFileHolder {
public:
    TFileHolder(const QString& file, const QString& folder);
    ~TFileHolder();
    qint64 Pid() const { return fProcess.processId(); }

private:
    QProcess fProcess;
};
