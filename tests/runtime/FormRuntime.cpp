/*
 * Closes the fixture's design connection before building the window from app.res and default.asz
 * in the fixture directory; if the login never comes, the expectation fails but the window is
 * still returned.
 */
#include "FormRuntime.h"

#include "FormActions.h"
#include "UForm.h"
#include "UMain.h"

#include <gtest/gtest.h>

std::unique_ptr<TfrmMain> StartFormRuntime(TFormFixture& app, TSkinManager& skins, TErrorDisplay& errors)
{
    app.Design.Close();
    auto window = std::make_unique<TfrmMain>(
        nullptr, QStringList { app.Dir.Path("app.res") }, skins, app.Dir.Path("default.asz"), errors);
    RegisterFormWindows(*window);
    ConnectDataSetActions(*window);
    window->show();
    EXPECT_TRUE(WaitUntil([&] { return window->LoggedIn(); }));
    return window;
}
