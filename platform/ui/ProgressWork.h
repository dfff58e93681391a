#pragma once

#include "WorkProgress.h"

#include <QString>

class QWidget;

// Runs `work` on a worker thread while a window over `parent`, modal, shows `label`, a bar of
// its progress and a Cancel button (Escape too), which asks the work to stop; the window thread
// answers meanwhile. Returns once the work has ended, raising again what it raised.
void RunWithProgress(QWidget* parent, const QString& label, const TWork& work);

// RunWithProgress as a TRunWork.
TRunWork ProgressRunner(QWidget* parent, const QString& label);
