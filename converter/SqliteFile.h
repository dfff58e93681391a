#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <sqlite3.h>

using TStatementPtr = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

// The converter's one connection to its output file. Every failure raises EConvertError
// naming the dump being loaded (or the database) and the line.
class TSqliteFile {
public:
    explicit TSqliteFile(const QString& fileName);
    ~TSqliteFile();
    TSqliteFile(const TSqliteFile&) = delete;
    TSqliteFile& operator=(const TSqliteFile&) = delete;

    void Execute(const QByteArray& sql, int line = 0);
    TStatementPtr Prepare(const QByteArray& sql, int line = 0);
    // The first column of the first row.
    int ScalarInt(const QByteArray& sql);
    [[noreturn]] void Fail(int line) const;
    sqlite3* Handle() const { return fDb; }

    QString Current; // the dump being loaded

private:
    QString fFileName;
    sqlite3* fDb = nullptr;
};

// A name in double quotes, the quotes inside doubled.
QByteArray QuotedName(const QString& name);
