// Starts the built sample as a process (the runtime program with its resources and splash, built
// by build_demo from the staged English sample with its login switched off, its data file
// beside it and already made, as at every start but the first) until its main window has
// painted ready, against bench_start_reference (the runtime's Qt modules and picture formats
// loaded, a window with a line of text painted) until its first paint, and an empty window
// program of the toolkit alone; offscreen, in turns, each the shortest of its runs. Each program
// tells its time from its start (a probe preloaded into the sample does it for the sample) and
// ends there.
#include "BenchOptions.h"
#include "Connection.h"
#include "LocalTime.h"
#include "PaintedWindow.h"
#include "UApplication.h"
#include "UJetConnection.h"
#include "UParamKeys.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

// The empty program: a main window of the runtime's size, ended once painted.
int EmptyChild(int argc, char** argv)
{
    QApplication app(argc, argv);
    TPaintedWindow window;
    window.resize(1119, 705);
    window.show();
    return app.exec();
}

// Milliseconds from the start of the program to its paint, as it tells them.
double RunChild(const QString& program, const QStringList& arguments, QProcessEnvironment environment)
{
    QProcess child;
    environment.insert("ZIDO_BENCH_START", QString::number(MonotonicNs()));
    child.setProcessEnvironment(environment);
    child.start(program, arguments);
    bool read = false;
    const double ms
        = child.waitForFinished(60000) && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0
        ? child.readAllStandardOutput().trimmed().split('\n').last().toDouble(&read)
        : 0;
    if (!read || ms < 0)
        std::printf("%s %s failed: %s\n", qPrintable(program), qPrintable(arguments.join(' ')),
            child.readAllStandardError().constData());
    return ms;
}

// The built sample's program, in `folder`: the staged sample without its login, built by
// build_demo, with the sample's data file beside it.
QString BuildSample(const QString& folder)
{
    const QString stage = QStringLiteral(ZIDO_STAGE_DIR);
    const QString design = folder + "/Sample.rivo";
    QFile::copy(stage + "/Samples/English/Sample.rivo", design);
    {
        zdb::TConnection connection;
        InstallJetFileHandlers(connection, {});
        connection.SetDataSource(design);
        connection.Open();
        TdmApplication(connection).SetParamInt(TParamGroup::Security, ParamKey::ACTIVE, 0);
    }
    QProcess build;
    build.start(stage + "/build_demo", { design, folder + "/app" });
    if (!build.waitForFinished(120000) || build.exitCode() != 0) {
        std::printf("build_demo failed:\n%s\n", build.readAllStandardOutput().constData());
        return QString();
    }
    const QStringList designs = QDir(folder + "/app").entryList({ "*.res" }, QDir::Files);
    if (designs.size() != 1)
        return QString();
    const QString program = folder + "/app/" + QFileInfo(designs[0]).completeBaseName();
    QFile::copy(stage + "/Samples/English/Sample.db", program + ".db");
    return program;
}

} // namespace

int main(int argc, char** argv)
{
    PinLocalTimeZone();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 2 && qstrcmp(argv[1], "--empty") == 0)
        return EmptyChild(argc, argv);

    QCoreApplication app(argc, argv);
    const TBenchOptions options(argc, argv);
    const int runs = options.Size(11, 2);
    QTemporaryDir dir;
    qputenv("ZIDO_REGISTRY_DIR", dir.filePath("registry").toLocal8Bit());
    const QString sample = BuildSample(dir.path());
    if (sample.isEmpty())
        return 1;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // the private temporary folders of the programs ended at their paint stay in ours
    environment.insert("TMPDIR", dir.path());
    QProcessEnvironment probed = environment;
    probed.insert("LD_PRELOAD", QStringLiteral(ZIDO_START_PROBE));
    RunChild(sample, {}, probed); // makes the data file in step with the design

    double r = 1e9, q = 1e9, e = 1e9;
    for (int run = 0; run < runs; ++run) {
        e = std::min(e, RunChild(QCoreApplication::applicationFilePath(), { "--empty" }, environment));
        q = std::min(q, RunChild(QStringLiteral(ZIDO_START_REFERENCE), {}, environment));
        r = std::min(r, RunChild(sample, {}, probed));
    }
    std::printf("built sample program, start to its main window painted ready: %.1f ms\n", r);
    std::printf("program of the same Qt modules and picture formats, start to its first paint: %.1f ms\n", q);
    std::printf("empty window program, start to its first paint: %.1f ms\n", e);
    std::printf("info start_empty: %.3f\n", r / e);
    std::printf("ratio start: %.3f (target < 1.5)\n", r / q);
    return 0;
}
