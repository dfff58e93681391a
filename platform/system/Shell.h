#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QObject;

// Opens a file, folder or address with the desktop's default program; the outcome is not reported.
void ShellOpen(const QString& target);
// The same, and `failed` runs later on the window thread when the desktop's opener is missing
// or says that nothing could open the target (no browser, for an address). Ends with `context`.
void ShellOpenChecked(const QString& target, QObject* context, std::function<void()> failed);

// Starts a program with its arguments (a program file) or opens a document with its default
// program (any other file). False when the file does not exist or nothing could be started.
// `hidden` has no meaning for desktop programs here and is accepted for the callers' sake.
bool ExecuteFileEx(const QString& fileName, const QStringList& arguments, bool hidden);
bool ExecuteFile(const QString& fileName, const QStringList& arguments);
