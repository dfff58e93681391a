// The designer program.
#include "Application.h"
#include "ErrorDisplay.h"
#include "FormEditorKind.h"
#include "InterfaceLocale.h"
#include "LocalTime.h"
#include "ProgramFolders.h"
#include "QStatEditorKind.h"
#include "ReportEditorKind.h"
#include "StartupLanguage.h"
#include "ULang.h"
#include "ULangTranslator.h"
#include "ULangWidgets.h"
#include "UMain.h"
#include "USplash.h"
#include "VersionSwitch.h"
#include "ViewEditorKind.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <unistd.h>

namespace {

// The arguments after the program's name, decoded from the local 8-bit encoding.
QStringList ArgumentsOf(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

} // namespace

int main(int argc, char** argv)
{
    PinLocalTimeZone();
    const QStringList arguments = ArgumentsOf(argc, argv);
    // A version switch is answered without any window: only a core application is made, and its
    // code ends the program.
    if (IsVersionSwitch(arguments)) {
        QCoreApplication app(argc, argv);
        return HandleVersionSwitch(arguments, ProgramFolder());
    }

    // Qt reads this attribute only when it is set before the application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); // the action editor's browser
    // Applies only when the variable is unset or empty, so a value the user gave is kept.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1"); // the browser's sandbox does not start as root
    TApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Zidoruvi"));
    InstallWidgetTranslation(Language);
    const QString language
        = StartupLanguageWithFile(QFileInfo(app.applicationFilePath()).baseName(), ProgramDataPath("Langs"));
    Language.SetFileName(LanguageFileName(language));
    ApplyInterfaceLocale(Language);
    TLanguageTranslator buttons; // the language file's button texts come before Qt's
    app.installTranslator(&buttons);

    // The splash is painted and pending events are processed before the main window is built, so
    // it is visible during the loading.
    TfrmSplash splash;
    splash.show();
    splash.repaint();
    app.processEvents();

    const QString design = DesignArgument(arguments);
    TErrorDisplay errors;
    TfrmMain frmMain(&splash, design, errors);
    RegisterFormEditor(frmMain);
    RegisterQStatEditor(frmMain);
    RegisterViewEditor(frmMain);
    RegisterReportEditor(frmMain);
    // The display gets its parent only once the main window exists; while the window is closing,
    // errors are not shown.
    errors.SetParent(&frmMain);
    errors.Silent = [&frmMain] { return frmMain.Closing(); };
    app.SetErrorDisplay(&errors);
    frmMain.show();
    const int code = app.exec();
    // frmMain and errors, declared after app, are destroyed before it, so the application must
    // stop pointing at the display first.
    app.SetErrorDisplay(nullptr);
    return code;
}
