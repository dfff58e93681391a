#pragma once

#include <QString>

// Both names lead to one existing file (another spelling, a link, a hard link).
bool IsSameFile(const QString& a, const QString& b);
