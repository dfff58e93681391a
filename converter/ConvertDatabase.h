#pragma once

#include <QString>
#include <stdexcept>

// A failure of the run, with the file and the line (from 1; 0 for the whole file) it was met at.
class EConvertError : public std::runtime_error {
public:
    EConvertError(const QString& file, int line, const QString& message);
    QString Text() const; // "<file>(<line>): <message>" or "<file>: <message>"

private:
    QString fFile;
    int fLine;
    QString fMessage;
};

// Loads every entry of `folder` into the plain SQLite file `database`, one table per file named
// after it, every column TEXT, values converted from Windows-1252 to UTF-8 as they stand. The
// dumps are read a piece at a time; a load that lasts shows its progress on standard error.
// One connection and one transaction: on failure nothing of the run stays. With `replace` the
// database is built under a temporary name beside it and takes the old one's place at success,
// with the old one's mode; a new file gets the user's default mode. Every run first removes the
// temporary files that killed runs left beside the database (RemoveLeftovers).
void BuildDatabase(const QString& folder, const QString& database, bool replace);
