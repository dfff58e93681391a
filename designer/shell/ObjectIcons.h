#pragma once

#include <QIcon>
#include <QList>

// The images of the four object kinds (form, view, report, statistics), by kind.
QList<QIcon> ObjectKindIcons();
