#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Starts a program with its arguments, not waiting for it; false when it cannot start.
using TProgramStarter = std::function<bool(const QString& program, const QStringList& arguments)>;
bool RunCommandLine(const QString& program, const QStringList& arguments);

// The program of a desktop entry's text: the first word of the Exec line of its
// [Desktop Entry] group (quoted or not), looked up on the PATH when it has no folder; empty
// when there is none or it cannot be found.
QString ProgramOfDesktopEntry(const QString& entryText);

// The full path of the desktop's default application for PDF files, or an empty text.
QString FindPDFReader();

// The arguments that open `file` at `page` (from 1; 0: no page) in a reader, by its program
// name; a reader whose page argument is not known gets the file alone.
QStringList PdfReaderArguments(const QString& reader, const QString& file, int page);

// Ends every running instance of the default PDF reader.
void CloseRunningReaders();

// Opens a PDF file at a page with the default reader, or with the desktop's default program
// (without page) when there is no reader; a reader that fails to start is not reported.
void OpenPDF(const QString& file, int page, bool closeRunningReaders, const TProgramStarter& start = RunCommandLine);
