#pragma once

#include "UApplication.h"

#include <QString>

// What the run dialog offers for a design: the folder the build writes below, and the built
// program of the Windows target (its installer "Setup<program>" when the program is missing).
struct TRunPaths {
    QString BaseFolder; // empty when the Windows target is not selected
    QString Program; // empty when the design's name gives no program name
    bool CanRun = false; // the program is a file
    bool CanOpenFolder = false; // the base folder exists
};
TRunPaths ApplicationRunPaths(const TdmApplication& application, const QString& designFile);
