// One main for every test program: an offscreen QApplication, so widget tests can
// click, type and grab, then GoogleTest. It knows the staged run tree and the source tree
// of the build (ZIDO_STAGE_DIR, ZIDO_SOURCE_DIR). The registry stand-in is pointed at a private
// folder, and the user's data folder too, so no test reads or writes the user's real settings
// or desktop files.
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("ZIDO_STAGE_DIR"))
        qputenv("ZIDO_STAGE_DIR", ZIDO_BUILD_STAGE_DIR);
    if (qEnvironmentVariableIsEmpty("ZIDO_SOURCE_DIR"))
        qputenv("ZIDO_SOURCE_DIR", ZIDO_BUILD_SOURCE_DIR);
    QTemporaryDir registry;
    if (!registry.isValid())
        return 1;
    qputenv("ZIDO_REGISTRY_DIR", registry.path().toLocal8Bit());
    QTemporaryDir userData; // the desktop files of the file type
    if (!userData.isValid())
        return 1;
    qputenv("XDG_DATA_HOME", userData.path().toLocal8Bit());
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); // the action editor's browser
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1"); // the browser's sandbox does not start as root
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
