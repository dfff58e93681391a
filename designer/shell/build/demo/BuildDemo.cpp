// build_demo DESIGN [OUTDIR]: builds the design's native program as the build window does
// (the Windows target alone, no installer, nothing started), printing the log. Exit code 0
// when the build succeeded, 1 otherwise; without OUTDIR the design's own output folder.
#include "ApplicationBuilder.h"
#include "Connection.h"
#include "DesignFile.h"
#include "LocalTime.h"
#include "ProgramFolders.h"
#include "UJetConnection.h"
#include "ULang.h"
#include "UserName.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

namespace {

class TConsoleLog : public TBuildLog {
public:
    void Log(TLogKind kind, const QString& text) override
    {
        const char* prefix = kind == TLogKind::Error ? "error: "
            : kind == TLogKind::Warning              ? "warning: "
                                                     : "";
        std::printf("%s%s\n", text.isEmpty() ? "" : prefix, qPrintable(text));
        std::fflush(stdout);
    }
};

} // namespace

int main(int argc, char** argv)
{
    PinLocalTimeZone();
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.isEmpty() || arguments.size() > 2) {
        std::fprintf(stderr, "usage: build_demo DESIGN [OUTDIR]\n");
        return 1;
    }
    Language.SetFileName(ProgramDataPath("Langs/English.lng"));
    TBuildOptions options;
    options.DesignFile = QFileInfo(arguments[0]).absoluteFilePath();
    options.Developer = TDeveloperSettings { QString(), GetWindowsUserName() };
    if (arguments.size() > 1)
        options.OutputFolder = QFileInfo(arguments[1]).absoluteFilePath();
    options.OnlyWindows = true;
    options.WithSetup = false;
    try {
        zdb::TConnection design;
        InstallJetFileHandlers(design, options.Developer);
        OpenDesign(design, options.DesignFile);
        TConsoleLog log;
        TApplicationBuilder builder(design, log, options);
        builder.Run();
        return builder.BuildFailed() || builder.Cancelled() ? 1 : 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", qPrintable(ExceptionMessage(e)));
        return 1;
    }
}
