#pragma once

#include "DesignFiles.h"
#include "TestSupport.h"
#include "UFormEdit.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <string>

// A form of a fresh design file, and its editor shown as the main window shows it.
class FormEditTest : public ::testing::Test {
protected:
    FormEditTest();

    // A field row written straight into the design (every column the editor writes).
    struct TRow {
        QString Name;
        int Type = 1;
        int Left = 0, Top = 0, Width = 100, Height = 39;
        QVariant ParentTab = 0;
        int NOrder = 0;
        int TabOrder = 0;
    };
    int AddRow(const TRow& row);

    TfrmFormEdit& Open();
    // The labels typed, one per question; the questions asked with the text offered.
    void Type(const QStringList& labels);
    QStringList Asked;
    // The messages of the errors the editor's commands raised.
    QStringList Errors;

    // Every field row, one line of column=value each (without UPDATED), by key.
    std::string Rows();
    QVariant Value(const QString& sql) { return connection.Scalar(sql); }
    int CountRows(const QString& where);
    TControlField* Control(const QString& name) const;
    void Frame(TControlField* control); // as a click on it does

    TTestDir dir;
    TDesignConnection connection;
    int formId = 0;
    std::unique_ptr<TfrmFormEdit> editor;
    QStringList fLabels;
};
