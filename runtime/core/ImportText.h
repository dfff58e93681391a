#pragma once

#include "TWord.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The formats of the import, in the order of the dialog's list.
enum class TImportFormat { Text, Csv };

// The text of a file to import: UTF-8 or UTF-16 after a byte-order mark, UTF-8 when the
// bytes are valid UTF-8 holding multi-byte sequences, else Windows-1252.
QString DecodeImportText(const QByteArray& bytes);

// Reads the records of an import text one by one. Text splits lines at tabs; CSV at ";" with
// standard quoting (quotes removed, "" a quote, ";" and line breaks kept inside quotes). An
// empty part between two separators counts, a separator at the end of a line adds no part,
// and an empty line is a record without parts. Lines end with CR LF, LF or CR.
class TImportReader {
public:
    TImportReader(const QString& text, TImportFormat format);
    bool Next(QStringList& parts); // false at the end
    int Line() const { return fRecordLine; } // the line where the last record began, from 1
    qsizetype Position() const { return fAt; }
    qsizetype Size() const { return fText.size(); }

private:
    bool AtLineEnd() const;
    void SkipLineEnd();
    void ReadTextLine(QStringList& parts);
    void ReadCsvRecord(QStringList& parts);

    QString fText;
    TImportFormat fFormat;
    TToken fToken;
    qsizetype fAt = 0;
    int fLine = 1;
    int fRecordLine = 0;
};

// The column names of a file: its first line's parts, when a second line follows.
QStringList ReadImportHeader(const QString& text, TImportFormat format);
