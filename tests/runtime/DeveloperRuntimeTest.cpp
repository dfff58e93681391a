/*
 * Starts a form runtime with the developer settings written to the registry, then checks what it
 * leaves behind. When the developer user name matches the Windows user name exactly, the runtime
 * writes the script prelude followed by the action script to script.js, and IsSimpleDatabase
 * answers false for app.res and app.db. A name that differs only in case writes no script and
 * leaves both files answering true.
 */
#include "ErrorDisplay.h"
#include "FormFixture.h"
#include "FormRuntime.h"
#include "Registry.h"
#include "ScriptFiles.h"
#include "SkinManager.h"
#include "UForm.h"
#include "UMain.h"
#include "USimpleBase.h"
#include "UserName.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// A runtime on a CUSTOMERS form whose action script sets READY, started with the developer
// user name given; the developer folder is a folder of the test.
struct TDeveloperRuntime {
    explicit TDeveloperRuntime(const QString& developerUserName)
    {
        // The key is deleted before and after each run, so settings from other runs cannot change
        // the outcome.
        TRegistry().DeleteKey("Software\\Zidoruvi");
        TRegistryIniFile settings("Software\\Zidoruvi");
        settings.WriteString("Settings", "DevUserName", developerUserName);
        settings.WriteString("Settings", "DevFolder", Folder.Path());
        App.SetForm("CUSTOMERS", { { "JS_ACTION", Script } });
        const int form = App.FormId("CUSTOMERS");
        Window = StartFormRuntime(App, Skins, Errors);
        Window->ShowObject(form, TDesignObjectType::Form, false);
        // Waits until the action script has set READY, so the form has run before any test looks
        // at the folder.
        EXPECT_TRUE(WaitUntil([&] { return Window->GlobalVars.Value("READY") == "1"; }));
    }
    ~TDeveloperRuntime() { TRegistry().DeleteKey("Software\\Zidoruvi"); }

    // Ends the runtime, as its connections close.
    void Close() { Window.reset(); }

    const QString Script = "action.setGlobalVar(\"READY\", \"1\");";
    TTestDir Folder;
    TFormFixture App { { { "CUSTOMERS", { { "NAME", 1 } } } } };
    TSkinManager Skins;
    TErrorDisplay Errors;
    std::unique_ptr<TfrmMain> Window;
};

} // namespace

TEST(DeveloperRuntime, TheDeveloperGetsTheScriptCopyAndPlainFiles)
{
    TDeveloperRuntime runtime(GetWindowsUserName());
    QFile copy(runtime.Folder.Path("script.js"));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(copy.readAll());
    EXPECT_TRUE(text.startsWith(ScriptPrelude()));
    EXPECT_TRUE(text.endsWith(runtime.Script));
    // The runtime is ended first, since the database files are checked only once its connections
    // have closed.
    runtime.Close();
    EXPECT_FALSE(IsSimpleDatabase(runtime.App.Dir.Path("app.res")));
    EXPECT_FALSE(IsSimpleDatabase(runtime.App.Dir.Path("app.db")));
}

TEST(DeveloperRuntime, ANameThatIsNotOursDoesNothing)
{
    TDeveloperRuntime runtime(GetWindowsUserName().toUpper());
    // Guards the case test: if upper-casing changed nothing, the name would match and the test
    // would prove nothing.
    ASSERT_NE(GetWindowsUserName().toUpper(), GetWindowsUserName());
    EXPECT_FALSE(QFile::exists(runtime.Folder.Path("script.js")));
    runtime.Close();
    EXPECT_TRUE(IsSimpleDatabase(runtime.App.Dir.Path("app.res")));
    EXPECT_TRUE(IsSimpleDatabase(runtime.App.Dir.Path("app.db")));
}
