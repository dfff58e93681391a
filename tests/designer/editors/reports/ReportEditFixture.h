#pragma once

#include "DesignFiles.h"
#include "ReportModel.h"
#include "TestSupport.h"
#include "UReportEdit.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

// A report on a view of a fresh design file, and its editor shown as the main window shows it.
class ReportEditTest : public ::testing::Test {
protected:
    ReportEditTest();

    // An item row written through the model's save (the report's other rows are kept).
    void AddItems(const QList<TReportItem>& items);
    static TReportItem Row(TReportSection section, int order, TDesignFieldType type, const QString& name);

    TfrmReportEdit& Open();
    // The labels typed, one per question; an empty list cancels.
    QStringList Labels;
    // The messages of the errors the editor's commands raised.
    QStringList Errors;

    // "section:order:name" of each item row, in the table's order.
    QStringList StoredOrder();
    TControlField* Item(TReportSection section, const QString& name) const;
    void Frame(TControlField* item); // as a click on it does

    TTestDir dir;
    TDesignConnection design;
    int viewId = 0, reportId = 0;
    std::unique_ptr<TfrmReportEdit> editor;
};
