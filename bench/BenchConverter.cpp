// Loads table dumps of a million rows in all with the staged converter and with the sqlite3
// shell's ".import" (tabs mode) of the same files into tables of the same columns, one run each.
// Prints the times and their ratio.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int kFiles = 4;
constexpr int kRowsPerFile = 250000;
const char* const kColumns[] = { "PK", "CAPTION", "NOTE", "FLAG", "AMOUNT", "CREATED" };

void WriteDumps(const QString& folder)
{
    QDir().mkpath(folder);
    for (int f = 0; f < kFiles; ++f) {
        QFile file(folder + QStringLiteral("/T_%1.dbtext").arg(f));
        if (!file.open(QIODevice::WriteOnly))
            std::exit(1);
        QByteArray text;
        for (const char* column : kColumns)
            text += QByteArray(column) + '\t';
        text += "\r\n";
        for (int i = 0; i < kRowsPerFile; ++i)
            text += QByteArray::number(i) + "\tCaption " + QByteArray::number(i)
                + "\tO'Neil \xe9t\xe9\\nline two\t" + (i % 2 ? "1" : "0") + '\t'
                + QByteArray::number(i * 1.25, 'f', 2) + "\t2026-12-15 10:00:00\t\r\n";
        file.write(text);
    }
}

double Run(
    const QString& program, const QStringList& arguments, const QString& folder, const QByteArray& input)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(-1);
    const double seconds = timer.elapsed() / 1000.0;
    if (process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed (%d)\n", qPrintable(program), process.exitCode());
        std::exit(1);
    }
    return seconds;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString folder = dir.path();
    WriteDumps(folder + "/data");

    const QString converter = QCoreApplication::applicationDirPath() + "/../stage/Zuvurazi";
    const double ours = Run(converter, { "data", "app.res", "/F" }, folder, {});

    // The same columns, and one more for the empty field after each line's last TAB.
    QByteArray script = ".mode tabs\n";
    for (int f = 0; f < kFiles; ++f) {
        QByteArray columns;
        for (const char* column : kColumns)
            columns += QByteArray(column) + " TEXT, ";
        script += "CREATE TABLE T_" + QByteArray::number(f) + " (" + columns + "REST TEXT);\n";
        script += ".import --skip 1 data/T_" + QByteArray::number(f) + ".dbtext T_" + QByteArray::number(f)
            + "\n";
    }
    const double shell = Run("sqlite3", { "shell.db" }, folder, script);

    std::printf("rows: %d\n", kFiles * kRowsPerFile);
    std::printf("converter: %.3f s\n", ours);
    std::printf("sqlite3 .import: %.3f s\n", shell);
    std::printf("ratio converter: %.2f (target < 1.5)\n", ours / shell);
    return 0;
}
