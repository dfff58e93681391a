// build_demo [--targets NAME[,NAME...]] DESIGN [OUTDIR]: builds the design as the build window
// does, in the designer's language (by default the Windows target alone; no installer, nothing
// started), printing the log.
// NAME is a target (Windows, PHP, Jsc, Android, Linux, Mac), whatever the design selects. Exit
// code 0 when the build succeeded, 1 otherwise; without OUTDIR the design's own output folders,
// with it OUTDIR itself for one target, OUTDIR/<NAME> for each of several.
#include "ApplicationBuilder.h"
#include "Connection.h"
#include "DesignFile.h"
#include "LocalTime.h"
#include "ProgramFolders.h"
#include "StartupLanguage.h"
#include "UJetConnection.h"
#include "ULang.h"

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

// "Linux,jsc": the named targets in the order given; empty when a name is not a target.
QList<TParamGroup> ParseTargets(const QString& names)
{
    QList<TParamGroup> targets;
    for (const QString& name : names.split(u',', Qt::SkipEmptyParts)) {
        int found = -1;
        for (int g = int(TParamGroup::Windows); g <= int(TParamGroup::Mac); ++g)
            if (name.trimmed().compare(QLatin1String(ParamGroupNames[size_t(g)]), Qt::CaseInsensitive) == 0)
                found = g;
        if (found < 0)
            return {};
        if (!targets.contains(TParamGroup(found)))
            targets << TParamGroup(found);
    }
    return targets;
}

QList<QList<TParamGroup>> Singles(const QList<TParamGroup>& targets)
{
    QList<QList<TParamGroup>> runs;
    for (TParamGroup group : targets)
        runs.append({ group });
    return runs;
}

} // namespace

int main(int argc, char** argv)
{
    PinLocalTimeZone();
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    QList<TParamGroup> targets { TParamGroup::Windows };
    if (arguments.size() > 1 && arguments[0] == QLatin1String("--targets")) {
        targets = ParseTargets(arguments[1]);
        arguments = arguments.mid(2);
    }
    if (targets.isEmpty() || arguments.isEmpty() || arguments.size() > 2) {
        std::fprintf(stderr, "usage: build_demo [--targets NAME[,NAME...]] DESIGN [OUTDIR]\n");
        return 1;
    }
    // the language the designer starts in, whose texts its Build writes into the program
    Language.SetFileName(
        LanguageFileName(StartupLanguageWithFile(QStringLiteral("Zidoruvi"), ProgramDataPath("Langs"))));
    TBuildOptions options;
    options.DesignFile = QFileInfo(arguments[0]).absoluteFilePath();
    options.Developer = ReadDeveloperSettings();
    const QString outDir = arguments.size() > 1 ? QFileInfo(arguments[1]).absoluteFilePath() : QString();
    options.WithSetup = false;
    try {
        zdb::TConnection design;
        InstallJetFileHandlers(design, options.Developer);
        OpenDesign(design, options.DesignFile);
        TConsoleLog log;
        bool failed = false;
        // Several targets into OUTDIR: one run each, in a folder of its own.
        const bool apart = !outDir.isEmpty() && targets.size() > 1;
        for (const QList<TParamGroup>& run :
            apart ? Singles(targets) : QList<QList<TParamGroup>> { targets }) {
            options.OnlyTargets = run;
            options.OutputFolder
                = apart ? outDir + '/' + QString::fromLatin1(ParamGroupNames[size_t(run.first())]) : outDir;
            TApplicationBuilder builder(design, log, options);
            builder.Run();
            failed = failed || builder.BuildFailed() || builder.Cancelled();
        }
        return failed ? 1 : 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", qPrintable(ExceptionMessage(e)));
        return 1;
    }
}
