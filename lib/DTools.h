#pragma once

// File, process and text routines shared by the programs. The ones that ask the system
// (processes, shell, special folders, user name, temporary folder) live in platform/system.
#include "Delay.h"
#include "Processes.h"
#include "Shell.h"
#include "SpecialFolders.h"
#include "TWord.h"
#include "TempFolder.h"
#include "UserName.h"

#include <QString>
#include <QTime>

// "~", the time of day as HHMMSS, the first two digits of the milliseconds, and the extension
// (".tmp" when empty), in `folder`. A name that exists in the folder or that this process
// already handed out gets a counter ("~09050745-2.png"), so two calls never give the same name.
QString MakeTempFileName(const QString& folder, const QString& extension = QString());
QString MakeTempFileName(const QString& folder, const QString& extension, const QTime& timeOfDay);

// The number in decimal cut to its first two characters; one digit gets a leading "0".
QString TwoDigits(int number);

bool CopyFileTo(const QString& source, const QString& target); // replaces the target
qint64 FileSizeOf(const QString& fileName);                     // 0 when unreadable

// Removes the folder with all it holds; a link is removed, never followed. Never changes the
// current folder, never raises; what cannot be removed stays.
void DeleteDirectory(const QString& folder);

// Trimmed, '\' read as '/', runs of separators collapsed (two leading ones kept), one trailing
// separator; an empty path stays empty.
QString NormalizePath(const QString& path);

// Puts `newText` in place of `oldText` until none is left (a doubled character collapses whole
// runs). When `newText` contains `oldText` that would never end: one left-to-right pass then.
QString ReplaceAll(const QString& text, const QString& newText, const QString& oldText);

// Upper case with the French accents removed (é è ê É È to E, à â to A, ç to C, î ï to I,
// ô to O, ù û to U); every other character but a to z stays as it is.
QString UpperNoAccents(const QString& text);

// The N-th blank-separated word (from 1); empty when there is none.
QString GetWord(const QString& text, int n);
