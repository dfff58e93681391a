#pragma once

#include "ViewSQL.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace zdb {
class TConnection;
class TDataSet;
} // namespace zdb

// The symbols of the forms' Currency fields (zdb::FieldCurrencySymbol), by table and column, so
// that a view's grid and a report show an amount as its form does.
class TCurrencySymbols {
public:
    TCurrencySymbols() = default;
    explicit TCurrencySymbols(zdb::TConnection& design);

    // The symbol of a form's column; the system's for a column of no Currency field.
    QString Of(const QString& table, const QString& column) const;
    // The symbol of each of a view's `columns`: that of the field it reads (a total: of the
    // field it applies its function to). `infos` and `sql` are the view's prepared columns and
    // text (PrepareSQL).
    QStringList ColumnSymbols(const QList<TFieldInfo>& infos, const QString& sql, int columns) const;
    // Gives each field of a view's rows its column's symbol, and the currency display to its
    // Currency columns.
    void Apply(zdb::TDataSet& rows, const QList<TFieldInfo>& infos, const QString& sql) const;

private:
    QHash<QString, QString> fSymbols; // by "TABLE.COLUMN" in capitals
};
