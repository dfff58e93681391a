#pragma once

#include "ReportModel.h"

#include <QByteArray>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QStringList>

class QPainter;
class QPdfWriter;
class TReportRows;

// Draws a report's pages on a PDF: a standard report prints one record per page, a table
// report as many records per page as its body has rows, with the header and footer showing
// the first record of their page. Coordinates are PDF points.
class TReportRenderer {
public:
    // `columnTexts`: the texts of the view's columns, in the order of the rows' fields.
    TReportRenderer(const TReport& report, const QStringList& columnTexts);

    // The page size and document properties of the report's PDF.
    void SetUpWriter(QPdfWriter& writer) const;
    // Draws one page from the current record of `rows` (which must hold one) and moves past
    // the records it printed.
    void DrawPage(QPainter& painter, TReportRows& rows) const;

private:
    enum class TKind { Caption, Value, Text, Picture, Rating, FixedPicture, Shape };
    struct TPrintItem {
        TKind Kind;
        QRectF Bounds;
        int FieldType = 0;
        int Column = -1;
        bool Header = false;
        QFont Font;
        QColor FontColor, Color, LineColor;
        bool Fill = false;
        int PictureAttrs = 0;
        QImage Picture; // fixed pictures, decoded once
        QString Caption;
    };
    enum class TRow { Record, Filler };
    struct TPanel {
        QList<TPrintItem> Items;
    };

    void AddItem(const TReportItem& item, const QImage& picture);
    void DrawPanel(QPainter& painter, const TPanel& panel, QPointF origin, const TReportRows* rows, TRow row,
        bool firstRow) const;
    void DrawItem(QPainter& painter, const TPrintItem& item, const TReportRows* rows) const;

    TReport fReport;
    QStringList fColumns;
    QList<QImage> fRatings; // flattened once, so that the PDF holds each once
    TPanel fBody, fHeader, fFooter;
};
