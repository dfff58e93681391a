#pragma once

#include <QString>
#include <QStringList>

// What killed runs leave: files and folders that a program keeps for a while under a name of
// its own kind and removes when done. The next run removes them, whatever their age, once no
// running process holds them, as /proc tells: a process holds a path that it has open, or a
// folder when it has a file open inside it or works in it.

// The paths of `paths` that a running process holds (compared with links resolved).
QStringList PathsInUse(const QStringList& paths);

// Removes each of `paths` (a folder with all it holds) that no running process holds.
void RemoveLeftovers(const QStringList& paths);
