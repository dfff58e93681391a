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
    // Checks the header's names for a new table, made at the first row; a table the database
    // has (letter case aside) must have as many columns. Raises EConvertError at line 1.
    TTableLoader(TSqliteFile& db, const QString& table, const QStringList& columns);

    void Add(QByteArrayView line, int number);
    void Finish();

private:
    QByteArray CreateSql(int width) const;
    void Create(int width, int line);
    void Widen(int width, int line);
    void PrepareInsert(int line);

    TSqliteFile& fDb;
    QString fTable;
    QStringList fColumns;
    bool fPending = false; // a new table, not made yet
    bool fMayNarrow = false; // its rows may be narrower than its header for now
    int fWidth = 0; // the columns the table has
    int fBound = 0; // the parameters holding a piece of the last line; the others hold ""
    TStatementPtr fInsert { nullptr, sqlite3_finalize };
};
