// Starts a program that runs the runtime's main window on an application database of 50
// forms in five categories (its data file already made, as at every start but the first) until it is ready, and
// one that shows an empty main window of the same toolkit until it is painted; both end there.
// The runtime's 500 ms start-up delay is a wait, not work: the figure and the ratio leave it
// out. Offscreen.
#include "ApplicationFixture.h"
#include "Connection.h"
#include "Application.h"
#include "ErrorDisplay.h"
#include "LocalTime.h"
#include "ULang.h"
#include "UMain.h"
#include "SkinManager.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int Forms = 50;
constexpr int FieldsPerForm = 12;
constexpr int Runs = 11;

QList<TFormDef> Design()
{
    QList<TFormDef> forms;
    for (int f = 0; f < Forms; ++f) {
        TFormDef form { QStringLiteral("TABLE_%1").arg(f), {} };
        for (int i = 0; i < FieldsPerForm; ++i)
            form.Fields.append({ QStringLiteral("FIELD_%1").arg(i), 1 + i % 11, i == 0 });
        forms.append(form);
    }
    return forms;
}

void RunEventsUntil(const std::function<bool()>& done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The child programs, started like the runtime program: one runs the runtime's start on a
// design until it is ready, the other shows an empty window until it is painted.
int RuntimeChild(int argc, char** argv, const QString& design)
{
    TApplication app(argc, argv);
    const QString tempSkin = QFileInfo(design).dir().filePath("default.asz");
    TSkinManager skins;
    TErrorDisplay errors;
    TfrmMain main(nullptr, { design }, skins, tempSkin, errors);
    main.TimerInit->setInterval(0);
    main.show();
    RunEventsUntil([&] { return main.LoggedIn(); });
    main.close();
    return 0;
}

int EmptyChild(int argc, char** argv)
{
    class TPainted : public QMainWindow {
    public:
        bool Painted = false;

    protected:
        void paintEvent(QPaintEvent* event) override
        {
            QMainWindow::paintEvent(event);
            Painted = true;
        }
    };
    QApplication app(argc, argv);
    TPainted window;
    window.resize(1119, 705);
    window.show();
    RunEventsUntil([&] { return window.Painted; });
    return 0;
}

// Milliseconds the program took from its start to its end.
double RunChild(const QStringList& arguments)
{
    QElapsedTimer clock;
    clock.start();
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (!child.waitForFinished(60000) || child.exitCode() != 0)
        std::printf("child %s failed\n", qPrintable(arguments.join(' ')));
    return clock.nsecsElapsed() / 1e6;
}

double Median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    PinLocalTimeZone();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 3 && qstrcmp(argv[1], "--runtime") == 0)
        return RuntimeChild(argc, argv, QString::fromLocal8Bit(argv[2]));
    if (argc == 2 && qstrcmp(argv[1], "--empty") == 0)
        return EmptyChild(argc, argv);

    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    qputenv("ZIDO_REGISTRY_DIR", dir.filePath("registry").toLocal8Bit());
    const QString design = dir.filePath("app.res");
    WriteApplicationDatabase(design, Design());
    {
        zdb::TConnection connection; // five categories of ten forms: the ribbon shows them all
        connection.SetDataSource(design);
        connection.Open();
        for (int f = 0; f < Forms; ++f)
            connection.Execute("UPDATE T_FORM SET CATEGORY=:C WHERE TABLE_NAME=:T",
                { { "C", QStringLiteral("Category %1").arg(f % 5) }, { "T", QStringLiteral("TABLE_%1").arg(f) } });
    }
    RunChild({ "--runtime", design }); // makes the data file

    QList<double> runtime, empty;
    for (int run = 0; run < Runs; ++run) {
        empty << RunChild({ "--empty" });
        runtime << RunChild({ "--runtime", design });
    }
    const double r = Median(runtime), e = Median(empty);
    std::printf("runtime program start to ready, %d forms: %.1f ms\n", Forms, r);
    std::printf("empty window program start to its first paint: %.1f ms\n", e);
    std::printf("ratio start: %.3f (target < 3)\n", r / e);
    return 0;
}
