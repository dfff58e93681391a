#pragma once

#include "SystemLibrary.h"

#include <QString>

// The language's text of a print that failed.
QString PrintFailedText();

// The libraries a print opens at its first use: the print service's and the PDF library. One
// that cannot be had fails the print with PrintFailedText.
TSystemLibrary& CupsLibrary();
TSystemLibrary& QpdfLibrary();
