#pragma once

#include <QString>

// Both names lead to one existing file (another spelling, a link, a hard link).
bool IsSameFile(const QString& a, const QString& b);

// Both paths are spelt as one by the file system, whether the file exists or not: letter case
// tells names apart on Linux, not on Windows and macOS.
bool IsSamePath(const QString& a, const QString& b);
