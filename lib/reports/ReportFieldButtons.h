#pragma once

#include <QList>
#include <QString>

class TDBEngine;

// A column of a report's view, offered as a button that adds it to the report.
struct TReportFieldButton {
    QString Alias;    // the table alias
    QString Field;    // the field name
    QString TypeName; // a FieldTypeNames entry
    QString Caption;  // the column's caption
    QString Hint() const { return Alias + QLatin1Char('.') + Field; } // FIELD of the item it adds
    bool operator==(const TReportFieldButton&) const = default;
};

// The columns of a view's query document, left to right; none for an empty document. A
// document that cannot be read raises its error.
QList<TReportFieldButton> ReportFieldButtons(const QString& querySource, TDBEngine& engine);
