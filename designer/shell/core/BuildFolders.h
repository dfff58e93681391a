#pragma once

#include "UApplication.h"

#include <QString>

// The application name of a design: the file name without folder and extension, through
// NormalizeFieldName, in lower case; when that leaves nothing (a name in other letters than
// ASCII's), the file name's own letters and digits in lower case. Every file a target writes
// is named from it.
QString ApplicationName(const QString& designFile);

// Where a target writes, both normalised with one trailing separator. With the target's own
// Path the files go there directly; otherwise into a folder named after the target below the
// common Path, or below "<design folder>/<design name>" when that is empty too.
struct TTargetFolders {
    QString Root;
    QString Output;
};
TTargetFolders TargetFolders(const TdmApplication& application, TParamGroup group, const QString& designFile);
