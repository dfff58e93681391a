#pragma once

#include "ReportDefinition.h"

#include <QString>

namespace zdb {
class TQueryDataSet;
}

enum class TReportResult { Written, Empty };

// Opens the `query` made ready by PrepareViewQuery (its columns in `infos`) and prints its rows
// into `fileName`. An empty result writes nothing. The file is written under a temporary name
// and takes its name once complete, so a failure neither leaves a partial file nor replaces an
// existing one; it raises its error.
TReportResult WriteReportPdf(const TReportDefinition& definition, zdb::TQueryDataSet& query,
    const QList<TFieldInfo>& infos, const QString& fileName);
