#pragma once

#include <QString>

// Gives a sample design a view of its first form, made with the query model, and one report
// of each type on it, written by the report model's save. `language`: the language file's name.
void AddSampleReports(const QString& designFile, const QString& language);
