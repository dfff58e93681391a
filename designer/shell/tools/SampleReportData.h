#pragma once

#include <QString>

// Gives a sample design a grouped view with totals of its products and a table report on it,
// the products of its data file `data` their prices and its contacts first names, phones and
// e-mails. `language`: the language file's name.
void AddSampleReportData(const QString& designFile, const QString& data, const QString& language);
