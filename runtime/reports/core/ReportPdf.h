#pragma once

#include "ReportDefinition.h"
#include "ReportJob.h"

#include <QPainter>
#include <QPdfWriter>
#include <QString>
#include <QTemporaryFile>
#include <memory>

namespace zdb {
class TQueryDataSet;
}
class TReportRenderer;
class TReportRows;

enum class TReportResult { Written, Empty };

// Prints a report's rows into a PDF file a few pages at a time, so that a window can print
// between its events: it reads the rows forward, so what it holds does not grow with them.
// The file is written under a temporary name beside it and renamed over it in Commit only: a
// failure, or a writer dropped before, leaves no file and replaces none.
class TReportPdfWriter : public TJobWork {
public:
    // Runs the `query` made ready by PrepareViewQuery (its columns in `infos`); an empty result
    // opens no file.
    TReportPdfWriter(const TReportDefinition& definition, const zdb::TQueryDataSet& query,
        const QList<TFieldInfo>& infos, const QString& fileName);
    ~TReportPdfWriter() override;
    TReportPdfWriter(const TReportPdfWriter&) = delete;
    TReportPdfWriter& operator=(const TReportPdfWriter&) = delete;

    bool Empty() const { return fEmpty; }
    bool Done() const override; // every row is printed
    int RowCount() const;
    int RowsPrinted() const;

    // Prints a page, then more until `milliseconds` have passed or the rows end; raises the
    // errors of the query and of the file.
    void PrintFor(int milliseconds);
    // Once Done (or Empty): ends the document and gives the file its name.
    TReportResult Commit();

    // As a job's work, measured in rows.
    void WorkFor(int milliseconds) override { PrintFor(milliseconds); }
    void Finish() override { Commit(); }
    int Worked() const override { return RowsPrinted(); }
    int Total() const override { return RowCount(); }

private:
    [[noreturn]] void Failed(const QString& reason) const;

    std::unique_ptr<TReportRenderer> fRenderer;
    std::unique_ptr<TReportRows> fRows;
    const bool fEmpty;
    const QString fFileName;
    QTemporaryFile fFile;
    QPdfWriter fWriter;
    QPainter fPainter;
    bool fFirstPage = true;
};

// Prints every row at once, as TReportPdfWriter does.
TReportResult WriteReportPdf(const TReportDefinition& definition, const zdb::TQueryDataSet& query,
    const QList<TFieldInfo>& infos, const QString& fileName);
