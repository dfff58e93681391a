#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Receives each output line of RunCaptured, with the list the lines go to (may be null).
using TCapturedLine = std::function<void(QStringList* lines, const QString& line)>;

// Runs a console program with no open input, its output and errors merged, and hands every line
// to `lines` and `onLine` (each optional). A CR and a LF each end a line, so CR LF gives the line
// and an empty one. Pending events run while it waits. True when the program ran and its exit
// code could be read (into `exitCode` when given); a program that cannot start delivers no line.
bool RunCaptured(const QString& workingFolder, const QString& program, const QStringList& arguments,
    QStringList* lines, const TCapturedLine& onLine = {}, int* exitCode = nullptr);

// Starts a program; false when it cannot start. Waiting for ever: true once it ended. Otherwise
// false when `timeoutMs` passed first (the program goes on running until it ends or this
// program quits).
bool RunAndWait(const QString& program, const QStringList& arguments, bool waitForEver, int timeoutMs);

// A running process: its program file's name (without folder) and its id.
struct TProcRecord {
    QString Name;
    quint32 Id = 0;
};

// The running processes, from /proc, in the order of their ids; a process whose program cannot
// be read (another user's) has an empty name.
QList<TProcRecord> ListProcesses();

// Ends (SIGTERM) every process whose program file has the file name of `programFile` (compared
// exactly: file names are case-sensitive here). True when at least one was signalled.
bool KillProcessesByName(const QString& programFile);
