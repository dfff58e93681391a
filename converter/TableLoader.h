#pragma once

#include "SqliteFile.h"

#include <QByteArrayView>
#include <QStringList>

// Writes a dump's lines as rows of its table, every value as the text between TABs; a line
// short of the header's columns gives empty texts for the missing ones, pieces past the last
// column are dropped. A table the run creates keeps its rows only as wide as their lines
// while it loads and takes the header's width at Finish (its columns read an empty text where
// a row is shorter), so a wide header over short lines costs what the lines hold.
class TTableLoader {
public:
    // Creates the table with `columns` unless the database has `table` (letter case aside),
    // which must have as many columns. Raises EConvertError at line 1.
    TTableLoader(TSqliteFile& db, const QString& table, const QStringList& columns);

    void Add(QByteArrayView line, int number);
    void Finish();

private:
    bool SetWidth(int width, int line);
    void PrepareInsert(int line);
    QByteArray CreateSql(int width) const;

    TSqliteFile& fDb;
    QString fTable;
    QStringList fColumns;
    bool fFresh = false; // created here and without a row yet
    bool fNarrow = false; // narrower than its header for now
    int fWidth = 0; // the columns the table has
    int fBound = 0; // the parameters holding a piece of the last line; the others hold ""
    TStatementPtr fInsert { nullptr, sqlite3_finalize };
};
