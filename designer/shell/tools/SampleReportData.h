#pragma once

#include <QString>

// Gives a sample design a grouped view with totals of its products and a table report on it,
// and writes its data file `data` as the runtime's synchronisation makes it, with rows for
// every sample view. `language`: the language file's name.
void WriteSampleReportData(const QString& designFile, const QString& data, const QString& language);
