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

    // The symbol of each of a view's `columns`: that of the field it reads (a total: of the
    // field it applies its function to). `infos` and `sql` are the view's prepared columns and
    // text (PrepareSQL).
    QStringList ColumnSymbols(const QList<TFieldInfo>& infos, const QString& sql, int columns) const;
    // Gives each field of a view's rows its column's symbol, and the currency display to the
    // columns of an amount: a Currency column, and a sum, mean, least or greatest, first or last
    // of a Currency field.
    void Apply(zdb::TDataSet& rows, const QList<TFieldInfo>& infos, const QString& sql) const;

private:
    struct TColumn {
        QString Symbol;
        bool Amount = false;
    };
    QList<TColumn> Columns(const QList<TFieldInfo>& infos, const QString& sql, int columns) const;

    QHash<QString, QString> fSymbols; // by "TABLE.COLUMN" in capitals
};
