#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <memory>

// The formats of the import, in the order of the dialog's list.
enum class TImportFormat { Text, Csv };

// The text of a file to import: UTF-8 or UTF-16 after a byte-order mark, UTF-8 when the
// bytes are valid UTF-8 holding multi-byte sequences, else Windows-1252.
QString DecodeImportText(const QByteArray& bytes);

// The text of an import file, decoded a piece at a time (its encoding as DecodeImportText
// finds it, from a first reading of the file). "msgCannotRead" when it cannot be read.
class TImportFileText {
public:
    explicit TImportFileText(const QString& fileName);
    bool AtEnd() const { return fFile.atEnd(); }
    void ReadMore(QString& text); // appends the next piece
    qint64 Position() const { return fFile.pos(); }
    qint64 Size() const { return fFile.size(); }

private:
    [[noreturn]] void Fail() const;

    QFile fFile;
    QByteArray fPiece;
    std::unique_ptr<QStringDecoder> fDecoder; // none: Windows-1252
};

// Reads the records of an import text one by one. Text splits lines at tabs; CSV at ";" with
// standard quoting (quotes removed, "" a quote, ";" and line breaks kept inside quotes). An
// empty part between two separators counts, a separator at the end of a line adds no part,
// and an empty line is a record without parts. Lines end with CR LF, LF or CR.
class TImportReader {
public:
    // The longest record read from a file, in characters; a longer one is refused
    // ("msgRecordTooLong", naming its line).
    static constexpr qsizetype kMaxRecordLength = 200000000;

    TImportReader(const QString& text, TImportFormat format);
    // Reads the file as it goes; a record longer than `maxRecordLength` characters is refused.
    TImportReader(TImportFileText& file, TImportFormat format, qsizetype maxRecordLength = kMaxRecordLength);
    bool Next(QStringList& parts); // false at the end
    int Line() const { return fRecordLine; } // the line where the last record began, from 1
    // How far it has read, of Size(): characters of a text, bytes of a file.
    qint64 Position() const;
    qint64 Size() const;

private:
    bool More() const { return fFile && !fFile->AtEnd(); }
    bool FindRecordEnd(); // false at the end of the text
    [[noreturn]] void RaiseTooLong() const;
    QString& NewPart(QStringList& parts); // the next part of the record, empty
    void SkipLineEnd();
    void CountLines(qsizetype from, qsizetype to);
    void ReadTextLine(QStringList& parts);
    void ReadCsvRecord(QStringList& parts);

    QString fText;
    TImportFormat fFormat;
    TImportFileText* fFile = nullptr;
    qsizetype fCount = 0; // parts of the record read so far
    qsizetype fAt = 0;
    qsizetype fEnd = 0; // of the record being read
    qsizetype fMaxRecordLength = kMaxRecordLength;
    int fLine = 1;
    int fRecordLine = 0;
};

// The column names of an import text: its first line's parts, when a second line follows.
QStringList ReadImportHeader(TImportReader& reader);
