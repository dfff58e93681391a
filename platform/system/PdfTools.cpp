/*
 * Finds the desktop's default PDF reader and opens files in it at a page. xdg-mime gives the
 * desktop id, which is located among the application entries and parsed for the Exec program,
 * resolved on the PATH. Page arguments come from a table of known readers, matched by the
 * program's file name. OpenPDF can first end running readers, and starts the reader through a
 * replaceable starter or falls back to the desktop's default opener.
 */
#include "PdfTools.h"

#include "Processes.h"
#include "Shell.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

// The first word of a desktop entry's Exec value; inside double quotes a backslash escapes the
// next character.
QString FirstExecWord(const QString& exec)
{
    const QString text = exec.trimmed();
    // An unquoted command ends at the first space, with no escapes.
    if (!text.startsWith(QLatin1Char('"')))
        return text.section(QLatin1Char(' '), 0, 0);
    QString word;
    // Starts after the opening quote.
    for (int i = 1; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\\') && i + 1 < text.size())
            word += text[++i];
        else if (text[i] == QLatin1Char('"'))
            return word;
        else
            word += text[i];
    }
    return QString(); // no closing quote
}

struct TReaderPage {
    const char* Program;
    const char* Option; // the option before the page number; empty: the page follows the file
};

// Readers listed with an empty option take the page as a separate argument after the file.
const TReaderPage kReaderPages[] = {
    { "evince", "--page-index=" }, { "atril", "--page-index=" }, { "xreader", "--page-index=" },
    { "okular", "--page=" }, { "zathura", "--page=" }, { "qpdfview", "" }, { "mupdf", "" }, { "xpdf", "" },
};

} // namespace

bool RunCommandLine(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}

QString ProgramOfDesktopEntry(const QString& entryText)
{
    // Only Exec lines inside the [Desktop Entry] group count; each group header switches the flag.
    bool inEntry = false;
    for (const QString& rawLine : entryText.split(QLatin1Char('\n'))) {
        const QString line = rawLine.trimmed();
        if (line.startsWith(QLatin1Char('[')))
            inEntry = line == QLatin1String("[Desktop Entry]");
        else if (inEntry && line.startsWith(QLatin1String("Exec="))) {
            const QString program = FirstExecWord(line.mid(5));
            // A program given with a folder is returned as written, without checking that it
            // exists.
            if (program.isEmpty() || program.contains(QLatin1Char('/')))
                return program;
            // Empty when the program is not on the PATH.
            return QStandardPaths::findExecutable(program);
        }
    }
    return QString();
}

QString FindPDFReader()
{
    QStringList lines;
    // The first output line is the desktop id; no output or a failed run gives an empty id.
    RunCaptured(QString(), QStringLiteral("xdg-mime"), { "query", "default", "application/pdf" }, &lines);
    const QString id = lines.value(0).trimmed();
    if (id.isEmpty())
        return QString();
    const QString entry = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, id);
    QFile file(entry);
    if (entry.isEmpty() || !file.open(QIODevice::ReadOnly))
        return QString();
    return ProgramOfDesktopEntry(QString::fromUtf8(file.readAll()));
}

QStringList PdfReaderArguments(const QString& reader, const QString& file, int page)
{
    const QString name = QFileInfo(reader).fileName();
    // A page of 0 or less, or an unknown reader, gives the file alone.
    if (page > 0)
        for (const TReaderPage& known : kReaderPages) {
            if (name != QLatin1String(known.Program))
                continue;
            // Okular at page 3 gets "--page=3" then the file; mupdf gets the file then "3".
            if (*known.Option == 0)
                return { file, QString::number(page) };
            return { QLatin1String(known.Option) + QString::number(page), file };
        }
    return { file };
}

void CloseRunningReaders()
{
    const QString reader = FindPDFReader();
    if (!reader.isEmpty())
        KillProcessesByName(reader);
}

void OpenPDF(const QString& file, int page, bool closeRunningReaders, const TProgramStarter& start)
{
    if (closeRunningReaders)
        CloseRunningReaders();
    // Looked up again after closing, so closing and opening each find the reader themselves.
    const QString reader = FindPDFReader();
    if (reader.isEmpty())
        ShellOpen(file);
    else
        start(reader, PdfReaderArguments(reader, file, page));
}
