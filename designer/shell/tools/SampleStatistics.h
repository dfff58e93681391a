#pragma once

#include <QString>

// Gives the sample design of a language (English or Français) two statistics queries, saved by
// the statistics editor's own code and granted to every profile, and writes its data file with
// the rows they count: towns in several cases and with accents, groups, labels and quantities,
// and empty values.
void WriteSampleStatistics(const QString& design, const QString& data, const char* language);
