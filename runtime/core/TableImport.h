#pragma once

#include "Connection.h"
#include "FormDesign.h"
#include "ImportText.h"

#include <QString>
#include <QStringList>
#include <functional>

// Which field of the table each column of the file goes to (empty: not imported). Columns
// are told apart by their position, so two columns of one name map on their own.
class TImportMapping {
public:
    TImportMapping() = default;
    explicit TImportMapping(const QStringList& columns);

    const QStringList& Columns() const { return fColumns; }
    const QStringList& Targets() const { return fTargets; }
    void SetTarget(int column, const QString& field);
    void Clear();
    // By name: a column whose name in capitals is a field's name, but "ID"; a later field
    // overrides an earlier match.
    void Auto(const QStringList& fields);
    // By position: column i to field i, "ID" included.
    void Linear(const QStringList& fields);

private:
    QStringList fColumns;
    QStringList fTargets;
};

// The fields the manual mapping offers: the table's fields in order but "ID".
QStringList MappableFields(const QStringList& fields);

// A column that no record may leave empty, with the caption that the refusal names.
struct TRequiredColumn {
    QString Name, Caption;
};
// The required fields of a form, as its post checks them.
QList<TRequiredColumn> RequiredColumns(const TFormDesign& form);

// Adds the records of a text or CSV file to a table of the data database, in one transaction
// with the emptying: any failure rolls back and leaves the table as it was, and its message
// names the line, the field and the cause ("line 3, QTY: ..."). An empty part of a line, or
// one the line lacks, is stored as null. A mapping without a column is refused.
class TTableImport {
public:
    explicit TTableImport(zdb::TConnection& data);

    std::function<void(int percent)> OnProgress;
    // The users form's password column (UserPasswordColumn) when `table` is its table: values
    // imported into it are stored as StoredUserPassword gives them.
    QString PasswordColumn;
    // Columns that a record leaving them empty stops the import at ("msgRequired").
    QList<TRequiredColumn> Required;

    // The number of records added.
    qint64 Import(const QString& fileName, TImportFormat format, const QString& table, const TImportMapping& mapping,
        bool clearTable);

private:
    zdb::TConnection& fData;
};

// The column names of an import file (ReadImportHeader).
QStringList ReadImportFileHeader(const QString& fileName, TImportFormat format);
