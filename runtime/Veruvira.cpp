// The runtime program: runs one application built by the designer.
#include "Application.h"
#include "ErrorDisplay.h"
#include "FormActions.h"
#include "LazyIcon.h"
#include "LocalTime.h"
#include "ProgramLanguage.h"
#include "ProgramResources.h"
#include "ProgramSkin.h"
#include "RuntimeResources.h"
#include "SkinManager.h"
#include "TempFolder.h"
#include "UForm.h"
#include "UMain.h"
#include "UQStat.h"
#include "UReport.h"
#include "USplash.h"
#include "UView.h"

#include <QIcon>
#include <QPixmap>

int main(int argc, char** argv)
{
    PinLocalTimeZone();
    TApplication app(argc, argv);
    QStringList arguments = app.arguments();
    // This drops the program path, so arguments holds only the user's arguments. Whether it is
    // empty decides where the skin comes from.
    arguments.removeFirst();

    zres::TResources resources;
    // On failure, resources stays default-constructed, so every later value lookup returns empty
    // data.
    try {
        resources = zres::OwnResources();
    } catch (const std::exception&) {
        // a damaged table: the program runs with its own texts, look and picture
    }
    // The translator is held until main returns, so translations stay loaded for the whole run.
    const std::unique_ptr<QTranslator> buttons = StartProgramLanguage(resources);
    if (const QByteArray icon = resources.value("MAINICON"); !icon.isEmpty())
        app.setWindowIcon(LazyIcon([icon] {
            QPixmap picture;
            picture.loadFromData(icon);
            return QIcon(picture);
        }));
    const QString tempSkinFile = GetTempDirectory() + "default.asz";
    // The skin resource is written to the temporary file before StartProgramSkin reads the skin
    // from it.
    WriteSkinResource(resources, tempSkinFile);
    TSkinManager skins; // the whole program
    StartProgramSkin(skins, tempSkinFile, !arguments.isEmpty());

    TfrmSplash splash(FindSplashResource(resources));
    splash.show();
    // repaint and processEvents draw the splash before TfrmMain's construction, which may take a
    // while.
    splash.repaint();
    app.processEvents();

    TErrorDisplay errors;
    TfrmMain frmMain(&splash, arguments, skins, tempSkinFile, errors);
    app.SetErrorDisplay(&errors);
    RegisterFormWindows(frmMain);
    RegisterQStatWindows(frmMain);
    RegisterReportWindows(frmMain);
    RegisterViewWindows(frmMain);
    ConnectDataSetActions(frmMain);
    // The queued connection defers exit until the event loop runs. An exit requested before
    // app.exec would otherwise be lost.
    QObject::connect(&frmMain, &TfrmMain::Terminated, &app, [](int code) { QCoreApplication::exit(code); },
        Qt::QueuedConnection);
    frmMain.show();
    const int code = app.exec();
    // errors is destroyed when main returns, so the application's pointer to it is cleared first.
    app.SetErrorDisplay(nullptr);
    return code;
}
