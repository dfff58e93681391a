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
