#pragma once

#include "FormFixture.h"
#include "ReportModel.h"
#include "ReportPdf.h"

#include <QImage>
#include <QRect>
#include <QSizeF>
#include <QStringList>
#include <memory>

// An application whose form ITEMS (NAME, CODE, AMOUNT currency in euros, QTY numeric, STARS rating,
// PHOTO image) has rows in its data file, one view on it and reports written by the report
// model.
class TReportFixture {
public:
    TReportFixture();

    // Rows "Item 1" to "Item n" with codes "C1."..., amounts i * 1.5, quantities i, stars i % 6.
    void AddRows(int count);
    void Insert(const QVariantMap& row);
    // A report on the view (or on a view of `viewSQL`).
    int AddReport(
        const TReport& report, const QString& caption = "Report", const QString& viewSQL = QString());
    // Prints a report into `fileName` as the runtime does: at once, or by the writer's slices.
    TReportResult Print(int reportId, const QString& fileName);
    std::unique_ptr<TReportPdfWriter> Writer(int reportId, const QString& fileName);

    TFormFixture App;
    int ViewId = 0;
};

// A report item of a type on a view column (empty for fixed items).
TReportItem Item(int fieldType, const QString& field, const QRect& bounds, const QString& caption = QString(),
    TReportSection section = TReportSection::Body);
TReport TableReport(const QList<TReportItem>& items, int rowHeight, bool fill);

// What a reader finds in a written PDF.
struct TPdfContents {
    int Pages = 0;
    QSizeF PageSize;
    QString Creator;
    QStringList Texts; // by page, without white space
    QImage Render(int page) const; // on white at 72 dpi: one pixel a point
    QString FileName;
};
TPdfContents ReadPdf(const QString& fileName);
