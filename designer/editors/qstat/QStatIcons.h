#pragma once

#include <QIcon>

// The pictures of the statistics editor, drawn: a sort command's (0 to 3: by count largest
// first, smallest first, by value A to Z, Z to A) and a list item's (grouping or candidate).
QIcon SortModeIcon(int command);
QIcon StatFieldIcon(bool grouping);
