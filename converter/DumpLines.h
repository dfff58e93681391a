#pragma once

#include <QByteArray>
#include <QByteArrayView>

class QFile;
class TLoadProgress;

// The lines of a dump read a piece at a time, turned from Windows-1252 into UTF-8 on the way: a
// CR, an LF or both together end a line. Memory holds one piece and the longest line.
class TDumpLines {
public:
    TDumpLines(QFile& file, TLoadProgress& progress);

    // The next line without its end, valid until the next call; false after the last one.
    // Raises EConvertError when the file cannot be read.
    bool Next(QByteArrayView& line);
    int Number() const { return fNumber; } // of the line last given, from 1

private:
    void Fill();

    QFile& fFile;
    TLoadProgress& fProgress;
    QByteArray fRaw;
    QByteArray fText; // UTF-8, the unread part from fStart
    qsizetype fStart = 0;
    qsizetype fScanned = 0; // where the search for the line's end goes on
    bool fSkipLF = false; // the last line ended with a CR
    bool fEnd = false;
    int fNumber = 0;
};
