#pragma once

#include "DesignFiles.h"
#include "TestSupport.h"
#include "UAction.h"

#include <QVariant>
#include <gtest/gtest.h>
#include <memory>

// An action editor on the staged package, over a fresh design with one form.
class ActionEditorTest : public ::testing::Test {
protected:
    ActionEditorTest();
    ~ActionEditorTest() override;

    // Builds the page with the workspace and waits until it shows.
    bool Load(const QString& xml);
    // What a script gives in the page.
    QVariant Eval(const QString& script);

    TTestDir dir;
    TDesignConnection connection;
    int formId = 0;
    QList<TActionControl> controls;
    std::unique_ptr<TfrmAction> editor;
};

// Waits until the editor's page shows its workspace.
bool WaitForProject(TfrmAction& editor);
// What a script gives in a page.
QVariant EvalIn(TfrmAction& editor, const QString& script);
