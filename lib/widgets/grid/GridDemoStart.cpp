/*
 * Starts and ends the grid demo. Before the application exists, it pins the local time zone and,
 * when `--export` is given and no platform is set, picks Qt's offscreen platform. It then loads
 * the English language file from the program data. Failures are printed to standard error with
 * exit code 1.
 */
#include "GridDemoStart.h"

#include "LocalTime.h"
#include "ProgramFolders.h"
#include "ULang.h"

#include <QByteArray>
#include <cstdio>

void PrepareGridDemo(int argc, char** argv)
{
    PinLocalTimeZone();
    // Reads raw argv because no QApplication exists yet. An explicitly set QT_QPA_PLATFORM is left
    // as it is.
    for (int i = 1; i < argc; ++i)
        if (QByteArray(argv[i]) == "--export" && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen"); // an export needs no screen
}

void LoadDemoLanguage()
{
    Language.SetFileName(ProgramDataPath(QStringLiteral("Langs/English.lng")));
}

int DemoFail(const QString& message)
{
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    return 1;
}
