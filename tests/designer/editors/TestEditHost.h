#pragma once

#include "EditHost.h"

#include <QStringList>

// A host on `design` without a main window whose guard keeps the messages of the errors that
// the editor's commands raise in `errors`.
TEditHost TestEditHost(zdb::TConnection& design, int objectId, QStringList& errors);
