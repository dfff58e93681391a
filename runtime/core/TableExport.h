#pragma once

#include "Connection.h"
#include "TableTransfer.h"

#include <QString>
#include <QStringList>
#include <functional>

class QSaveFile;

// The formats of the export, in the order of the dialog's list.
enum class TExportFormat { Text, Csv, Excel, Database };

// The file extension of a format, without its dot: txt, csv, xls, sqlite.
QString ExportExtension(TExportFormat format);

// A value as one field of a text line: line breaks (and, for text, tabs) become blanks; a CSV
// value is quoted with its quotes doubled and keeps its line breaks; the separator follows
// unless it is the last field.
QString FormatExportValue(const QString& value, TExportFormat format, bool last);

// The file of one table: the file name itself, or for several tables the name with "_" and
// the table before its extension (out.csv: out_CLIENTS.csv).
QString ExportTarget(const QString& fileName, const QString& table, int tableCount);

// Writes tables of the data database to files. Text, CSV and the spreadsheet page are
// Windows-1252, one file per table, written as the records are read; the database copy is one
// plain SQLite file holding the tables given. Every file is written under a temporary name
// beside its target, synced, and renamed when whole; the data and design files (`openFiles`)
// are refused as targets.
class TTableExport {
public:
    TTableExport(zdb::TConnection& data, const QStringList& openFiles);

    std::function<void(int done, int count)> OnTable; // before each table (once for the copy)
    TExportEvents Events; // the phases of the current table (of the whole copy)

    // The files written. Every error ends the export, and a stop (EExportStopped) too: the file
    // being written is dropped and its target stays as it was; the files of earlier tables stay.
    QStringList Export(const QStringList& tables, const QString& fileName, TExportFormat format);
    // Characters of the last text or CSV export that Windows-1252 lacks (written as "?").
    qsizetype Unmapped() const { return fUnmapped; }

private:
    void ExportText(const QString& table, const QString& target, TExportFormat format);
    void ExportExcel(const QString& table, const QString& target);
    qint64 CountRecords(const QString& table);
    void Commit(QSaveFile& file);
    std::function<void(int percent)> RecordsProgress() const;

    zdb::TConnection& fData;
    QStringList fOpenFiles;
    qsizetype fUnmapped = 0;
};
