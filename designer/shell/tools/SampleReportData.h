#pragma once

#include <QString>

// Gives a sample design a grouped view with totals of its products and a table report on it,
// and the products of its data file `data` their prices. `language`: the language file's name.
void AddSampleReportData(const QString& designFile, const QString& data, const QString& language);
