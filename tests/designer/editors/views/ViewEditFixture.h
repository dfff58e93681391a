#pragma once

#include "DesignFiles.h"
#include "ErrorDisplay.h"
#include "TestSupport.h"
#include "UViewEdit.h"

#include <gtest/gtest.h>
#include <memory>

// A design with the form "Clients" (fields NAME and CITY) and a view made from it as the
// creation dialog makes one, and the view's editor shown as the main window shows it.
class ViewEditTest : public ::testing::Test {
protected:
    ViewEditTest();
    ~ViewEditTest() override;

    TfrmViewEdit& Open(int id);
    TfrmViewEdit& Open() { return Open(viewId); }
    void CloseEditor() { editor.reset(); }

    // Ticks or unticks a field of the table window, as a click on its check box does.
    void Check(int item, bool checked);
    QVariant Value(const QString& column, int id = -1); // of the view's row
    int AddView(const QString& caption, const QString& source);

    TTestDir dir;
    TDesignConnection design;
    TErrorDisplay errors;
    int formId = 0;
    int viewId = 0;
    int refreshes = 0;
    std::function<void()> lentSave;
    std::unique_ptr<TfrmViewEdit> editor;
};
