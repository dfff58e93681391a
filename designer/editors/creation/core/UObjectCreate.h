#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace zdb {
class TConnection;
}

// Inserts a row with these column values (names without brackets) into a table of the design;
// returns the new row's key.
qint64 InsertRow(zdb::TConnection& connection, const QString& table, const QVariantMap& values);

// What every creation dialog of a design object does with the design database: the
// categories it offers, the length rule of caption and category, the order and the key of
// the new row, and the refusal of a caption that the kind's table already holds.
class TObjectCreation {
public:
    // `kind`: a TDesignObjectType (the table T_FORM, T_VIEW, T_REPORT or T_QSTAT).
    TObjectCreation(zdb::TConnection& design, int kind)
        : fDesign(design)
        , fKind(kind)
    {
    }

    // The distinct non-empty categories of the four object tables, ordered; `defaultCategory`
    // is added (in order) when it is not among them and not empty.
    QStringList Categories(const QString& defaultCategory) const;

    // Caption and category must each be longer than one character: otherwise EZidoError with
    // `captionError` or `categoryError`.
    static void CheckLengths(const QString& caption, const QString& category, const QString& captionError,
        const QString& categoryError);

    // The table's largest NORDER plus 1; 1 for an empty table.
    int NextOrder() const;

    // Inserts a row with CREATED now, the next NORDER, the caption, the category and the other
    // `columns`; returns its key. A caption the table already holds throws EZidoError with
    // `alreadyExist`; any other database error goes through as it is.
    int Insert(const QString& caption, const QString& category, const QVariantMap& columns,
        const QString& alreadyExist);

private:
    zdb::TConnection& fDesign;
    int fKind;
};
