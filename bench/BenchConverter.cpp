// The staged converter against the sqlite3 shell's ".import" (tabs mode) of the same files into
// tables of the same columns, both writing a file on the same disk (best of three runs each);
// its peak memory loading ten times the rows; and short lines under a wide header against the
// same lines under a narrow one. Prints the figures and their ratios.
#include "BenchOptions.h"
#include "BenchTiming.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

const char* const kColumns[] = { "PK", "CAPTION", "NOTE", "FLAG", "AMOUNT", "CREATED" };

void WriteFile(const QString& name, const QByteArray& bytes)
{
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        std::exit(1);
}

// `files` dumps of `rows` rows each, as the build writes them (every value ends with a TAB).
void WriteDumps(const QString& folder, int files, int rows)
{
    QDir().mkpath(folder);
    for (int f = 0; f < files; ++f) {
        QFile file(folder + QStringLiteral("/T_%1.dbtext").arg(f));
        if (!file.open(QIODevice::WriteOnly))
            std::exit(1);
        QByteArray text;
        for (const char* column : kColumns)
            text += QByteArray(column) + '\t';
        text += "\r\n";
        for (int i = 0; i < rows; ++i) {
            text += QByteArray::number(i) + "\tCaption " + QByteArray::number(i)
                + "\tO'Neil \xe9t\xe9\\nline two\t" + (i % 2 ? "1" : "0") + '\t'
                + QByteArray::number(i * 1.25, 'f', 2) + "\t2026-12-15 10:00:00\t\r\n";
            if (text.size() > (1 << 24)) {
                file.write(text);
                text.clear();
            }
        }
        file.write(text);
    }
}

// A dump of 60,000 lines of three values under a header of `columns` columns.
void WriteShortLines(const QString& folder, int columns, int lines)
{
    QDir().mkpath(folder);
    QByteArray text;
    for (int j = 0; j < columns; ++j)
        text += "COLUMN_" + QByteArray::number(j) + '\t';
    text += "\r\n";
    for (int i = 0; i < lines; ++i)
        text += QByteArray::number(i) + "\tshort\tline\r\n";
    WriteFile(folder + "/T_WIDE.dbtext", text);
}

struct TRun {
    double Seconds = 0;
    long PeakKB = 0;
};

// The peak resident memory of a running process ("VmHWM" of its status), 0 once it has ended.
long PeakKB(pid_t pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// Runs the program in `folder` (standard input from `input` when given, standard error into
// `errors`, else nowhere) and waits for it: its time and its peak resident memory, read while
// it runs (a spawned child's own count starts from its parent's).
TRun Run(const QString& program, const QStringList& arguments, const QString& folder,
    const QString& input = QString(), const QString& errors = "/dev/null")
{
    QList<QByteArray> args { QFile::encodeName(program) };
    for (const QString& argument : arguments)
        args << argument.toUtf8();
    std::vector<char*> argv;
    for (QByteArray& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray dir = QFile::encodeName(folder);
    posix_spawn_file_actions_addchdir_np(&actions, dir.constData());
    const QByteArray in = QFile::encodeName(input);
    if (!input.isEmpty())
        posix_spawn_file_actions_addopen(&actions, 0, in.constData(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0); // the closing line
    const QByteArray err = QFile::encodeName(errors);
    posix_spawn_file_actions_addopen(&actions, 2, err.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "%s cannot start\n", qPrintable(program));
        std::exit(1);
    }
    posix_spawn_file_actions_destroy(&actions);
    TRun run;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        run.PeakKB = std::max(run.PeakKB, PeakKB(pid));
        usleep(5000);
    }
    run.Seconds = timer.nsecsElapsed() / 1e9;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed (%d)\n", qPrintable(program), status);
        std::exit(1);
    }
    return run;
}

int LineCount(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? int(file.readAll().count('\n')) : 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const TBenchOptions options(argc, argv);
    QTemporaryDir dir;
    const QString folder = dir.path();
    const QString converter = QCoreApplication::applicationDirPath() + "/../stage/Zuvurazi";

    // A million rows in four dumps, loaded by the converter and by the shell.
    constexpr int kFiles = 4;
    const int kRowsPerFile = options.Size(250000, 5000);
    WriteDumps(folder + "/data", kFiles, kRowsPerFile);
    const double ours = Best([&] { Run(converter, { "data", "app.res", "/F" }, folder); });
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
    WriteFile(folder + "/import.sql", script);
    const double shell = Best([&] {
        QFile::remove(folder + "/shell.db");
        Run("sqlite3", { "shell.db" }, folder, folder + "/import.sql");
    });
    QDir(folder + "/data").removeRecursively();

    // Peak memory: ten times the rows.
    const int memoryRows = options.Size(300000, 10000);
    WriteDumps(folder + "/small", 1, memoryRows);
    const TRun small = Run(converter, { "small", "small.res", "/F" }, folder);
    QDir(folder + "/small").removeRecursively();
    QFile::remove(folder + "/small.res");
    WriteDumps(folder + "/large", 1, 10 * memoryRows);
    const TRun large = Run(converter, { "large", "large.res", "/F" }, folder, {}, folder + "/progress.txt");
    QDir(folder + "/large").removeRecursively();
    QFile::remove(folder + "/large.res");

    // Short lines under a wide header and under a narrow one.
    const int shortLines = options.Size(60000, 2000);
    WriteShortLines(folder + "/wide", 2000, shortLines);
    WriteShortLines(folder + "/narrow", 10, shortLines);
    const double wide = Best([&] { Run(converter, { "wide", "wide.res", "/F" }, folder); });
    const double narrow = Best([&] { Run(converter, { "narrow", "narrow.res", "/F" }, folder); });

    std::printf("rows: %d\n", kFiles * kRowsPerFile);
    std::printf("converter: %.3f s\n", ours);
    std::printf("sqlite3 .import: %.3f s\n", shell);
    std::printf("peak memory, %d rows: %ld KB\n", memoryRows, small.PeakKB);
    std::printf("peak memory, %d rows: %ld KB (%.3f s, %d progress lines)\n", 10 * memoryRows, large.PeakKB,
        large.Seconds, LineCount(folder + "/progress.txt"));
    std::printf("%d short lines, 2,000 columns: %.3f s\n", shortLines, wide);
    std::printf("%d short lines, 10 columns: %.3f s\n", shortLines, narrow);
    std::printf("ratio converter: %.2f (target < 1.5)\n", ours / shell);
    std::printf("ratio converter_memory: %.2f (target < 1.3)\n", double(large.PeakKB) / double(small.PeakKB));
    std::printf("ratio converter_wide: %.2f (target < 1.5)\n", wide / narrow);
    return 0;
}
